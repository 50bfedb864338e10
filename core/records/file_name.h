#pragma once
// Names that come from outside (a manifest, an imported bundle) and are about to become part
// of a path are checked first.
#include <string>
#include <string_view>

namespace vantrell::core::records {

// A plain file name: not empty, not "." or "..", no ".." anywhere, no "/" or "\", no ":"
// and no control characters.
bool is_plain_file_name(std::string_view name);

// At most `max` bytes of `text` for an error or a log line, cut at a character boundary and
// marked with "…" when shortened.
std::string capped_text(std::string_view text, std::size_t max = 256);

}  // namespace vantrell::core::records
