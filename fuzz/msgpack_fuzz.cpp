// libFuzzer target: MessagePack bytes into a record and a kept-whole value.
#include "fuzz/fuzz_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vantrell;
  fuzz::read_and_write_back(Format::MessagePack, fuzz::as_text(data, size));
  return 0;
}
