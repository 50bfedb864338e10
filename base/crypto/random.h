#pragma once
// Random bytes from the operating system's entropy source.
#include <cstdint>
#include <span>

namespace vantrell {

// Fills `out` from the OS entropy source; panics when the source is unavailable.
void random_bytes(std::span<std::uint8_t> out);
std::uint64_t random_u64();

}  // namespace vantrell
