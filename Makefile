# make run    install what is missing, build (Release) and start the terminal (under
#             xvfb-run when there is no display)
# make test   install what is missing, build every test the way the terminal ships (optimised),
#             with stack variables filled with a pattern, and run them
# make test-sanitize  the same suite built with AddressSanitizer and UndefinedBehaviorSanitizer
#             (not yet in CI: see docs/ARCHITECTURE.md, Test builds)
# make bench  build (Release) and run the benchmarks
# make fuzz   build the format readers' fuzz targets with clang (installed when missing) and
#             run each for FUZZ_TIME seconds; not part of make test
JOBS ?= $(shell nproc)
TEST_DIR ?= build/test
SANITIZE_DIR ?= build/sanitize
RELEASE_DIR ?= build/release
CMAKE_FLAGS ?=
FUZZ_DIR ?= build/fuzz
FUZZ_TIME ?= 20

.PHONY: run test test-sanitize bench fuzz setup build-test build-sanitize build-release clean format

setup:
	@scripts/setup

# The test build: the release optimisation, plus every automatic variable that is read before
# it is written holding the same pattern on every run (VANTRELL_CHECKS=pattern).
$(TEST_DIR)/build.ninja: | setup
	cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTRELL_CHECKS=pattern \
	  -DVANTRELL_WERROR=ON $(CMAKE_FLAGS)

$(SANITIZE_DIR)/build.ninja: | setup
	cmake -S . -B $(SANITIZE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" \
	  -DVANTRELL_CHECKS=sanitize \
	  -DVANTRELL_BENCH=OFF -DVANTRELL_WERROR=ON $(CMAKE_FLAGS)

$(RELEASE_DIR)/build.ninja: | setup
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTRELL_TESTS=OFF $(CMAKE_FLAGS)

build-test: setup $(TEST_DIR)/build.ninja
	cmake --build $(TEST_DIR) -j $(JOBS)

build-sanitize: setup $(SANITIZE_DIR)/build.ninja
	cmake --build $(SANITIZE_DIR) -j $(JOBS)

build-release: setup $(RELEASE_DIR)/build.ninja
	cmake --build $(RELEASE_DIR) -j $(JOBS)

test: build-test
	scripts/run-tests $(TEST_DIR) $(JOBS)

# The first report of either sanitizer fails its test; leaks inside the system's graphics,
# font and desktop libraries are not ours (scripts/lsan-suppressions.txt).
test-sanitize: build-sanitize
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan-suppressions.txt:print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	scripts/run-tests $(SANITIZE_DIR) $(JOBS)

# Without a display (no DISPLAY or WAYLAND_DISPLAY) the terminal runs on a virtual X server.
run: build-release
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ] && command -v xvfb-run >/dev/null; then \
	  echo "No display: running under xvfb-run"; xvfb-run -a $(RELEASE_DIR)/src/main/vantrell; \
	else \
	  $(RELEASE_DIR)/src/main/vantrell; \
	fi

bench: build-release
	cmake --build $(RELEASE_DIR) --target run_benchmarks

fuzz:
	fuzz/run.sh $(FUZZ_DIR) $(FUZZ_TIME)

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build
