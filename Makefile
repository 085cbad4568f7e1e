# make run [FILES="a.csv b.parquet"]  builds and starts Tessary
# make test                           builds and runs every test
# Both first run scripts/setup.sh, which installs what is missing.
BUILD ?= build
JOBS ?= $(shell nproc)
# Tests run fewer at once than the build: the automation runs picture real windows on a clock.
TEST_JOBS ?= $(shell n=$$(nproc); echo $$(( n < 8 ? n : 8 )))
FILES ?=

.PHONY: setup configure build run test sanitize fuzz fuzz-build bench format format-check clean

setup:
	@scripts/setup.sh

# Set-up and CMake run once for a build folder; afterwards CMake reconfigures by itself when a
# CMakeLists.txt changes, and a changed setup.sh runs again.
$(BUILD)/.setup-done: scripts/setup.sh
	@scripts/setup.sh
	@mkdir -p $(BUILD) && touch $@

$(BUILD)/build.ninja: $(BUILD)/.setup-done
	@cmake -S . -B $(BUILD) -G Ninja -DTESSARY_WERROR=ON >/dev/null

configure: $(BUILD)/build.ninja

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/bin/tessary $(FILES)

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(TEST_JOBS)

# The whole suite again in a debug build under AddressSanitizer, LeakSanitizer and UBSan (slower;
# not in CI). Each program carries the sanitizers' options and suppressions (cmake/sanitize/), so
# an error or a leak fails the test, in the programs the tests start too.
sanitize: setup
	@cmake -S . -B $(BUILD)-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
		-DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer" >/dev/null
	@cmake --build $(BUILD)-asan -j $(JOBS)
	@ctest --test-dir $(BUILD)-asan --output-on-failure -j $(TEST_JOBS)

# Every reader of outside bytes under libFuzzer with AddressSanitizer and UBSan, SECONDS each
# (clang comes from fuzz/setup.sh). Findings go to fuzz/crashes/<target>/. CI only builds them
# (fuzz-build), so that they keep building.
SECONDS ?= 60
FUZZ_JOBS ?= 6
fuzz:
	@fuzz/run.sh $(SECONDS) $(BUILD)-fuzz $(FUZZ_JOBS)

fuzz-build:
	@fuzz/build.sh $(BUILD)-fuzz $(JOBS)

bench: build
	@echo "benchmarks are in $(BUILD)/bench/"

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

format-check:
	@git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

clean:
	rm -rf $(BUILD)
