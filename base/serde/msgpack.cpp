// MessagePack reader and writer (msgpuck).
#include <fmt/format.h>
#include <msgpuck.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/serde/content.h"
#include "base/serde/serde.h"

namespace vantrell::serde {

namespace {

constexpr std::size_t kDepthBudget = 1024;

std::string marker_name(unsigned char m) {
  if (m <= 0x7f) return fmt::format("FixPos({})", m);
  if (m >= 0xe0) return fmt::format("FixNeg({})", static_cast<int>(static_cast<signed char>(m)));
  if (m >= 0x80 && m <= 0x8f) return fmt::format("FixMap({})", m & 0x0f);
  if (m >= 0x90 && m <= 0x9f) return fmt::format("FixArray({})", m & 0x0f);
  if (m >= 0xa0 && m <= 0xbf) return fmt::format("FixStr({})", m & 0x1f);
  switch (m) {
    case 0xc0: return "Null";
    case 0xc1: return "Reserved";
    case 0xc2: return "False";
    case 0xc3: return "True";
    case 0xc4: return "Bin8";
    case 0xc5: return "Bin16";
    case 0xc6: return "Bin32";
    case 0xc7: return "Ext8";
    case 0xc8: return "Ext16";
    case 0xc9: return "Ext32";
    case 0xca: return "F32";
    case 0xcb: return "F64";
    case 0xcc: return "U8";
    case 0xcd: return "U16";
    case 0xce: return "U32";
    case 0xcf: return "U64";
    case 0xd0: return "I8";
    case 0xd1: return "I16";
    case 0xd2: return "I32";
    case 0xd3: return "I64";
    case 0xd4: return "FixExt1";
    case 0xd5: return "FixExt2";
    case 0xd6: return "FixExt4";
    case 0xd7: return "FixExt8";
    case 0xd8: return "FixExt16";
    case 0xd9: return "Str8";
    case 0xda: return "Str16";
    case 0xdb: return "Str32";
    case 0xdc: return "Array16";
    case 0xdd: return "Array32";
    case 0xde: return "Map16";
    default: return "Map32";
  }
}

class MsgPackReader final : public Deserializer {
 public:
  explicit MsgPackReader(std::string_view in) : in_(in) {}
  Road road() const override { return Road::MessagePack; }

  std::expected<Token, SerdeError> next(const TypeDesc*) override {
    if (!stack_.empty()) {
      if (stack_.back() == 0) {
        stack_.pop_back();
        ++budget_;
        return Token::end();
      }
      --stack_.back();
    }
    if (pos_ >= in_.size()) {
      return std::unexpected(SerdeError("IO error while reading marker: failed to fill whole buffer", SerdeError::Kind::Eof));
    }
    auto m = static_cast<unsigned char>(in_[pos_++]);
    marker_ = m;
    if (m <= 0x7f) return Token::uint(m, 8);
    if (m >= 0xe0) return Token::sint(static_cast<signed char>(m), 8);
    if (m <= 0x8f) return open(true, m & 0x0f);
    if (m <= 0x9f) return open(false, m & 0x0f);
    if (m <= 0xbf) return text(m & 0x1f, false);
    switch (m) {
      case 0xc0: return Token::unit();
      case 0xc1: return std::unexpected(SerdeError("wrong msgpack marker Reserved", SerdeError::Kind::Syntax));
      case 0xc2: return Token::boolean(false);
      case 0xc3: return Token::boolean(true);
      case 0xc4: return sized(1, true);
      case 0xc5: return sized(2, true);
      case 0xc6: return sized(4, true);
      case 0xca: {
        auto b = data(4);
        if (!b) return std::unexpected(b.error());
        std::uint32_t u = be(*b, 4);
        float f;
        std::memcpy(&f, &u, 4);
        return Token::floating(f, 32);
      }
      case 0xcb: {
        auto b = data(8);
        if (!b) return std::unexpected(b.error());
        std::uint64_t u = be(*b, 8);
        double f;
        std::memcpy(&f, &u, 8);
        return Token::floating(f, 64);
      }
      case 0xcc:
      case 0xcd:
      case 0xce:
      case 0xcf: {
        std::size_t n = std::size_t{1} << (m - 0xcc);
        auto b = data(n);
        if (!b) return std::unexpected(b.error());
        return Token::uint(be(*b, n), static_cast<std::uint8_t>(n * 8));
      }
      case 0xd0:
      case 0xd1:
      case 0xd2:
      case 0xd3: {
        std::size_t n = std::size_t{1} << (m - 0xd0);
        auto b = data(n);
        if (!b) return std::unexpected(b.error());
        std::uint64_t u = be(*b, n);
        std::int64_t v;
        switch (n) {
          case 1: v = static_cast<std::int8_t>(u); break;
          case 2: v = static_cast<std::int16_t>(u); break;
          case 4: v = static_cast<std::int32_t>(u); break;
          default: v = static_cast<std::int64_t>(u);
        }
        return Token::sint(v, static_cast<std::uint8_t>(n * 8));
      }
      case 0xd9: return sized(1, false);
      case 0xda: return sized(2, false);
      case 0xdb: return sized(4, false);
      case 0xdc:
      case 0xdd:
      case 0xde:
      case 0xdf: {
        std::size_t n = (m == 0xdc || m == 0xde) ? 2 : 4;
        auto b = data(n);
        if (!b) return std::unexpected(b.error());
        return open(m >= 0xde, be(*b, n));
      }
      default: {
        // Extension values: skip their bytes and refuse them.
        return std::unexpected(SerdeError::invalid_type("extension value", "a value"));
      }
    }
  }

  SerdeError unit_expected(const Token&) override {
    return SerdeError(fmt::format("wrong msgpack marker {}", marker_name(marker_)));
  }

  // An array longer than its reader takes: the count the reader took.
  SerdeError excess_elements(std::optional<std::size_t>, std::size_t taken) override {
    return SerdeError(fmt::format("array had incorrect length, expected {}", taken));
  }
  // Bytes behind the last field a record or tuple takes are not looked at.
  bool ignores_excess_bytes() const override { return true; }

 private:
  std::expected<std::string_view, SerdeError> data(std::size_t n) {
    if (in_.size() - pos_ < n) {
      return std::unexpected(SerdeError("IO error while reading data: failed to fill whole buffer", SerdeError::Kind::Eof));
    }
    std::string_view r = in_.substr(pos_, n);
    pos_ += n;
    return r;
  }
  static std::uint64_t be(std::string_view b, std::size_t n) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < n; ++i) v = v << 8 | static_cast<unsigned char>(b[i]);
    return v;
  }
  std::expected<Token, SerdeError> sized(std::size_t header, bool bin) {
    auto b = data(header);
    if (!b) return std::unexpected(b.error());
    return text(be(*b, header), bin);
  }
  std::expected<Token, SerdeError> text(std::uint64_t n, bool bin) {
    if (in_.size() - pos_ < n) {
      pos_ = in_.size();
      return std::unexpected(SerdeError("IO error while reading data: unexpected end of file", SerdeError::Kind::Eof));
    }
    std::string_view s = in_.substr(pos_, n);
    pos_ += n;
    return bin ? Token::bytes(s) : Token::str(s);
  }
  std::expected<Token, SerdeError> open(bool map, std::uint64_t n) {
    if (budget_ <= 1) return std::unexpected(SerdeError("depth limit exceeded"));
    --budget_;
    stack_.push_back(map ? n * 2 : n);
    // The declared count is not trusted: the reader reserves from it only within a cap.
    return map ? Token::map(n) : Token::seq(n);
  }

  std::string_view in_;
  std::size_t pos_ = 0;
  std::size_t budget_ = kDepthBudget;
  std::vector<std::uint64_t> stack_;  // tokens left in each open container
  unsigned char marker_ = 0;
};

class MsgPackWriter final : public Serializer {
 public:
  bool human_readable() const override { return false; }
  std::string take() { return std::move(out_); }

  void null() override { put(mp_encode_nil(buf_)); }
  void unit() override { put(mp_encode_nil(buf_)); }
  void boolean(bool v) override { put(mp_encode_bool(buf_, v)); }
  void integer(std::int64_t v, std::uint8_t) override {
    if (v >= 0) {
      put(mp_encode_uint(buf_, static_cast<std::uint64_t>(v)));
    } else {
      put(mp_encode_int(buf_, v));
    }
  }
  void unsigned_integer(std::uint64_t v, std::uint8_t) override { put(mp_encode_uint(buf_, v)); }
  void floating(double v, std::uint8_t width) override {
    if (width == 32) {
      put(mp_encode_float(buf_, static_cast<float>(v)));
    } else {
      put(mp_encode_double(buf_, v));
    }
  }
  void string(std::string_view v) override {
    put(mp_encode_strl(buf_, static_cast<std::uint32_t>(v.size())));
    out_.append(v);
  }
  void bytes(std::span<const std::byte> v) override {
    put(mp_encode_binl(buf_, static_cast<std::uint32_t>(v.size())));
    out_.append(reinterpret_cast<const char*>(v.data()), v.size());
  }
  void seq_begin(std::size_t n, SeqKind) override {
    put(mp_encode_array(buf_, static_cast<std::uint32_t>(n)));
    ++seq_depth_;
    if (sizing_depth_ == 0 && n > 2 * kSizingSample) {
      sizing_depth_ = seq_depth_;
      sizing_start_ = out_.size();
      sizing_total_ = n;
      sizing_seen_ = 0;
    }
  }
  void element() override {
    if (seq_depth_ != sizing_depth_ || sizing_seen_ > kSizingSample) return;
    if (sizing_seen_++ < kSizingSample) return;
    // The first elements of a long sequence tell how large the output will grow: reserve it
    // once rather than copy and fault a growing buffer over and over.
    const std::size_t per = (out_.size() - sizing_start_) / kSizingSample;
    const std::size_t estimate = per * (sizing_total_ - kSizingSample) / 8 * 9 + 64;
    out_.reserve(out_.size() + std::min<std::size_t>(estimate, std::size_t{256} << 20));
  }
  void seq_end() override {
    if (seq_depth_ == sizing_depth_) sizing_depth_ = 0;
    --seq_depth_;
  }
  void map_begin(std::size_t n) override { put(mp_encode_map(buf_, static_cast<std::uint32_t>(n))); }
  void key() override {}
  void value() override {}
  void map_end() override {}
  void struct_begin(const TypeDesc&, std::size_t n) override { map_begin(n); }
  void field(std::string_view name) override { string(name); }
  void struct_end() override {}
  void unit_variant(const TypeDesc&, std::size_t, std::string_view name) override { string(name); }
  void variant_begin(const TypeDesc&, std::size_t, std::string_view name, Shape) override {
    map_begin(1);
    string(name);
  }
  void variant_end() override {}

 private:
  // (A pointer and a length: appending an iterator pair takes std::string's slow general path.)
  void put(char* end) { out_.append(buf_, static_cast<std::size_t>(end - buf_)); }
  char buf_[16];
  std::string out_;
  // The output's size estimated from the first elements of the first long sequence.
  static constexpr std::size_t kSizingSample = 64;
  std::size_t seq_depth_ = 0;
  std::size_t sizing_depth_ = 0;  // the sequence being sampled; 0: none
  std::size_t sizing_start_ = 0;
  std::size_t sizing_total_ = 0;
  std::size_t sizing_seen_ = 0;
};

}  // namespace

Status read_msgpack(std::string_view bytes, const TypeDesc& desc, void* out) {
  // Bytes after the top-level value are not looked at.
  MsgPackReader reader(bytes);
  return read_value(desc, out, reader);
}

std::expected<std::string, SerdeError> write_msgpack(const TypeDesc& desc, const void* value) {
  MsgPackWriter w;
  write_value(desc, value, w);
  if (w.error()) return std::unexpected(*w.error());
  return w.take();
}

}  // namespace vantrell::serde
