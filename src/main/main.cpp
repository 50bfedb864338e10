// Program entry. The terminal takes no command-line options.
#include <cstdio>

int main() {
  std::printf("Vantrell %s\n", VANTRELL_VERSION);
  return 0;
}
