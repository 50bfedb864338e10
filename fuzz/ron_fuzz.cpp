// libFuzzer target: RON text into a record, a kept-whole value and the untyped RON tree.
#include "base/serde/ron/ron_parser.h"
#include "fuzz/fuzz_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vantrell;
  const std::string_view text = fuzz::as_text(data, size);
  fuzz::read_and_write_back(Format::Ron, text);
  (void)parse_ron(text);
  return 0;
}
