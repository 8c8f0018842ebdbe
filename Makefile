# Orvane — two commands do all set-up on a fresh Debian 12 machine:
#   make run    install dependencies, build, start the desktop side (headless without a display)
#   make test   install dependencies, build, run every test, then the checks below
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
# Compiler warnings fail the build (WERROR=OFF to build anyway with another compiler).
WERROR ?= ON

.PHONY: deps configure build run test lint sanitize bench fuzz clean format format-check package package-check package-test

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_WERROR=$(WERROR) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@scripts/run-desktop $(BUILD_DIR)/orvane

# The test suite first, then each check in turn; a failing step stops the run.
test: format-check build
	@scripts/run-tests $(BUILD_DIR)
	@$(MAKE) --no-print-directory lint
	@$(MAKE) --no-print-directory sanitize
	@$(MAKE) --no-print-directory package-test

# The Debian package (build-package/orvane_<version>-1_<arch>.deb): a Release build
# in a folder of its own with dpkg-buildflags' hardening, packed by CPack, then
# checked: lintian, desktop-file-validate, appstreamcli validate --no-net and
# systemd-analyze verify --user (scripts/check-package).
PKG_BUILD = build-package
package: deps
	@JOBS=$(JOBS) WERROR=$(WERROR) scripts/build-package $(PKG_BUILD)
	@$(MAKE) --no-print-directory package-check
package-check:
	@scripts/check-package $(PKG_BUILD)
# Installs the package on this machine with dpkg, uses it as a throwaway user (the
# headless desktop, the windowed one, the user service) and removes it again. Needs
# root, as CI has; elsewhere it says so and skips.
package-test: package
	@tests/package/package-test.sh $(PKG_BUILD)

# The views keep to their feature folders (app/ui/README.md), then qmllint over the
# QML module; any breach or warning fails.
lint: build
	@scripts/check-ui-layout
	@scripts/run-qmllint $(BUILD_DIR)

# The suites that do not drive the views ("core"), built with AddressSanitizer and
# UndefinedBehaviorSanitizer and run under a private Xvfb. The UI and end-to-end
# suites start the whole program and would double the time CI takes on two cores.
# intercept_tls_get_addr=0: this toolchain's LeakSanitizer crashes in its own thread
# walk on the dynamic TLS of dlopen'ed image plug-ins; with it off, leaks are still
# found, only pointers kept solely in such TLS go unscanned.
# Any report fails the run, except those scripts/ubsan.supp and scripts/lsan.supp name
# (with why); only the null check recovers, so that its one Qt report can be suppressed. Warnings are
# left to the main build (-Werror there).
SAN_BUILD = build-asan
SAN_FLAGS = -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined -fsanitize-recover=null
SAN_SUITES = test_model test_link test_mjpeg test_giphy test_actions test_store test_check test_host
sanitize: deps
	@cmake -S . -B $(SAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="$(SAN_FLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$(SAN_FLAGS)" -DCMAKE_SHARED_LINKER_FLAGS="$(SAN_FLAGS)" \
	  -DORVANE_BUILD_BENCH=OFF -DORVANE_WERROR=OFF >/dev/null
	@cmake --build $(SAN_BUILD) -j $(JOBS) --target $(SAN_SUITES)
	@ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:suppressions=$(CURDIR)/scripts/ubsan.supp \
	  scripts/run-tests $(SAN_BUILD) -L core

bench: build
	@scripts/run-bench $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR) $(PKG_BUILD)

# The C++ sources follow .clang-format: `make format` rewrites them, `make format-check`
# lists what differs and fails.
format: deps
	@git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format -i
format-check: deps
	@git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
	@echo "format-check: every C++ file follows .clang-format"

# Builds the fuzz targets with clang and runs each for FUZZ_SECONDS (default 60).
# The libraries are instrumented too (fuzzer-no-link), so coverage guides inputs into
# the code under test. Each document target (wire, store) first runs once over generated
# documents near its 1 MiB -max_len (deep, wide, long), then fuzzes from committed and
# generated seeds of at most a few hundred KB: -max_len lets inputs grow to message size,
# while a corpus of mebibyte inputs would cut a minute to a few hundred executions (see
# fuzz/make-seeds). The MJPEG body target fuzzes from its committed seeds only, and so
# does the HTTP head target (the stream server's request head, the link port's front
# door and its /deck router), with inputs of at most 20 KiB (the door reads 16 KiB) and
# the words of fuzz/http_heads.dict; the plugin manifest target too, with inputs up to
# the 256 KiB a manifest may have.
FUZZ_SECONDS ?= 60
FUZZ_BUILD = build-fuzz
FUZZ_OPTS = -max_len=1048576 -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix=$(FUZZ_BUILD)/
fuzz: deps
	@cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address" \
	  -DORVANE_BUILD_TESTS=OFF -DORVANE_BUILD_BENCH=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_wire_messages fuzz_server_dispatch fuzz_store_document fuzz_mjpeg_body \
	  fuzz_http_heads fuzz_plugin_manifest
	@rm -rf $(FUZZ_BUILD)/seeds && fuzz/make-seeds $(FUZZ_BUILD)/seeds
	@mkdir -p $(FUZZ_BUILD)/corpus/wire $(FUZZ_BUILD)/corpus/store $(FUZZ_BUILD)/corpus/mjpeg $(FUZZ_BUILD)/corpus/http \
	  $(FUZZ_BUILD)/corpus/plugin
	@# New inputs go to the first folder; the committed and generated seeds are read only.
	$(FUZZ_BUILD)/fuzz/fuzz_wire_messages $(FUZZ_OPTS) -runs=0 $(FUZZ_BUILD)/seeds/wire-large
	$(FUZZ_BUILD)/fuzz/fuzz_wire_messages $(FUZZ_OPTS) -max_total_time=$(FUZZ_SECONDS) \
	  $(FUZZ_BUILD)/corpus/wire fuzz/corpus/wire $(FUZZ_BUILD)/seeds/wire
	$(FUZZ_BUILD)/fuzz/fuzz_server_dispatch $(FUZZ_OPTS) -runs=0 $(FUZZ_BUILD)/seeds/wire-large
	$(FUZZ_BUILD)/fuzz/fuzz_server_dispatch $(FUZZ_OPTS) -max_total_time=$(FUZZ_SECONDS) \
	  $(FUZZ_BUILD)/corpus/wire fuzz/corpus/wire $(FUZZ_BUILD)/seeds/wire
	$(FUZZ_BUILD)/fuzz/fuzz_store_document $(FUZZ_OPTS) -runs=0 $(FUZZ_BUILD)/seeds/store-large
	$(FUZZ_BUILD)/fuzz/fuzz_store_document $(FUZZ_OPTS) -max_total_time=$(FUZZ_SECONDS) \
	  $(FUZZ_BUILD)/corpus/store fuzz/corpus/store $(FUZZ_BUILD)/seeds/store
	$(FUZZ_BUILD)/fuzz/fuzz_mjpeg_body $(FUZZ_OPTS) -max_total_time=$(FUZZ_SECONDS) \
	  $(FUZZ_BUILD)/corpus/mjpeg fuzz/corpus/mjpeg
	$(FUZZ_BUILD)/fuzz/fuzz_http_heads $(FUZZ_OPTS) -max_len=20480 -dict=fuzz/http_heads.dict \
	  -max_total_time=$(FUZZ_SECONDS) $(FUZZ_BUILD)/corpus/http fuzz/corpus/http
	$(FUZZ_BUILD)/fuzz/fuzz_plugin_manifest $(FUZZ_OPTS) -max_len=262144 -max_total_time=$(FUZZ_SECONDS) \
	  $(FUZZ_BUILD)/corpus/plugin fuzz/corpus/plugin
