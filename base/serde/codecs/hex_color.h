#pragma once
// HexColor: one theme colour, four channels from 0 to 1, stored as "#RRGGBB" or "#RRGGBBAA".
//
// Reading never fails on a badly written colour: a text that is not a colour gives the
// all-zero (fully transparent) colour. Only a value that is not text is an error ("a
// string"; binary data must hold UTF-8). Including this header makes every HexColor field
// use these rules.
#include <string>
#include <string_view>

#include "base/serde/codec.h"

namespace vantrell {

struct HexColor {
  float r = 0;
  float g = 0;
  float b = 0;
  float a = 0;

  friend bool operator==(const HexColor&, const HexColor&) = default;
};

// An optional "#", then 3, 4, 6 or 8 hexadecimal digits (rgb, rgba, rrggbb, rrggbbaa; a single
// digit d stands for d x 17; no alpha digits means opaque). Anything else, a character
// outside ASCII included, gives the all-zero colour.
HexColor parse_hex_color(std::string_view text);
// "#RRGGBB" in upper case, then "AA" only when alpha is not 255. Each channel is multiplied
// by 255, rounded half away from zero and clamped to 0..255; NaN gives 0.
std::string hex_color_to_string(const HexColor& color);

namespace serde {

class HexColorText final : public TypedCodec<HexColor> {
 public:
  Status read_typed(Deserializer& de, const Token& t, HexColor& out) const override;
  void write_typed(Serializer& s, const HexColor& v) const override;
};

}  // namespace serde

const serde::Codec& serde_codec(const HexColor*);

}  // namespace vantrell
