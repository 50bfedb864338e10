#include "base/crypto/random.h"

#include "base/error/panic.h"

#include <cerrno>
#include <cstdlib>

#if defined(__linux__)
#include <sys/random.h>
#elif defined(__APPLE__)
#include <sys/random.h>
#include <unistd.h>
#endif

namespace vantrell {

void random_bytes(std::span<std::uint8_t> out) {
  std::uint8_t* p = out.data();
  std::size_t left = out.size();
  while (left > 0) {
#if defined(__linux__)
    ssize_t n = getrandom(p, left, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      panic("OS entropy source unavailable");
    }
    p += n;
    left -= static_cast<std::size_t>(n);
#else
    // getentropy serves at most 256 bytes a call.
    std::size_t chunk = left < 256 ? left : 256;
    if (getentropy(p, chunk) != 0) panic("OS entropy source unavailable");
    p += chunk;
    left -= chunk;
#endif
  }
}

std::uint64_t random_u64() {
  std::uint8_t b[8];
  random_bytes(b);
  std::uint64_t v = 0;
  for (std::uint8_t x : b) v = v << 8 | x;
  return v;
}

}  // namespace vantrell
