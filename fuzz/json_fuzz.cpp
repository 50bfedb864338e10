// libFuzzer target: JSON text straight into a record, into the parsed value tree and from it.
#include "base/serde/json_value.h"
#include "fuzz/fuzz_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vantrell;
  const std::string_view text = fuzz::as_text(data, size);
  fuzz::read_and_write_back(Format::Json, text);
  if (auto tree = JsonValue::parse(text)) {
    (void)from_json_value<fuzz::Record>(*tree);
    (void)to_json(*tree, true);
  }
  return 0;
}
