# Orvane — two commands do all set-up on a fresh Debian 12 machine:
#   make run    install dependencies, build, start the desktop side (headless without a display)
#   make test   install dependencies, build, run every test
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: deps configure build run test bench fuzz clean

deps:
	@scripts/install-deps

configure: deps
	@if [ ! -f $(BUILD_DIR)/build.ninja ]; then \
	  cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo; fi

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@scripts/run-desktop $(BUILD_DIR)/orvane

test: build
	@scripts/run-tests $(BUILD_DIR)

bench: build
	@scripts/run-bench $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR)

# Builds the fuzz targets with clang and runs each for FUZZ_SECONDS (default 60).
FUZZ_SECONDS ?= 60
fuzz: deps
	@cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DORVANE_BUILD_TESTS=OFF -DORVANE_BUILD_BENCH=OFF >/dev/null
	@cmake --build build-fuzz --target fuzz_wire_messages fuzz_server_dispatch
	@mkdir -p build-fuzz/corpus && cp -n fuzz/corpus/* build-fuzz/corpus/ 2>/dev/null || true
	@build-fuzz/fuzz/fuzz_wire_messages -max_total_time=$(FUZZ_SECONDS) build-fuzz/corpus
	@build-fuzz/fuzz/fuzz_server_dispatch -max_total_time=$(FUZZ_SECONDS) build-fuzz/corpus
