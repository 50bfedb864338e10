// libFuzzer target: YAML text into a record, a kept-whole value and the YAML node tree.
#include "base/serde/yaml/yaml_node.h"
#include "fuzz/fuzz_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vantrell;
  const std::string_view text = fuzz::as_text(data, size);
  fuzz::read_and_write_back(Format::Yaml, text);
  (void)parse_yaml(text);
  return 0;
}
