// libFuzzer target: YAML text through the entry the stores read it by (the empty-document
// check, then the engine, whose bracket-nesting check runs before libyaml sees the text) into
// a record and a kept-whole value, and written back. libyaml is never handed the text past
// that check here, as the program never hands it.
#include "base/serde/yaml/yaml_node.h"
#include "fuzz/fuzz_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vantrell;
  const std::string_view text = fuzz::as_text(data, size);
  if (yaml_without_document(text)) return 0;  // a store refuses it before reading
  fuzz::read_and_write_back(Format::Yaml, text);
  return 0;
}
