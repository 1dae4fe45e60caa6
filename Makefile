# Entry points: `make run` and `make test` (see README.md); `make lint` runs the linters (clang-tidy among them),
# `make format` lays out the C++, `make tidy` runs clang-tidy alone.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
# `make fuzz`: seconds each fuzzing target runs, how many run at a time, and
# the cases each of the page's properties draws.
FUZZ_SECONDS ?= 600
FUZZ_JOBS ?= 2
FUZZ_PAGE_RUNS ?= 100000

.PHONY: all deps configure build run lint format tidy test test-native test-panel test-browser test-fuzz fuzz bench bundle clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) > /dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@$(BUILD_DIR)/quillbrook

lint: deps
	@BUILD_DIR=$(BUILD_DIR) JOBS=$(JOBS) scripts/lint

format:
	@git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format -i

tidy: configure
	@BUILD_DIR=$(BUILD_DIR) JOBS=$(JOBS) scripts/tidy

test: lint build
	@$(MAKE) --no-print-directory test-native test-panel test-browser test-fuzz

test-native:
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS) --timeout 300

test-panel:
	@node --test tests/panel/

test-browser:
	@if [ -d tests/browser ]; then QB_BUILD_DIR=$(abspath $(BUILD_DIR)) node --test --test-concurrency=1 tests/browser/; fi

# The fuzzing targets over their corpora for a second each (scripts/fuzz --check).
test-fuzz:
	@JOBS=$(JOBS) scripts/fuzz --check

# The fuzzing targets, each for FUZZ_SECONDS, FUZZ_JOBS at a time (scripts/fuzz),
# then the page's properties over FUZZ_PAGE_RUNS cases each.
fuzz: deps
	@JOBS=$(JOBS) scripts/fuzz --seconds $(FUZZ_SECONDS) --jobs $(FUZZ_JOBS)
	@QB_FUZZ_RUNS=$(FUZZ_PAGE_RUNS) node --test --test-concurrency=$(FUZZ_JOBS) tests/panel/fuzz-*.test.js

bundle: build
	@cmake --build $(BUILD_DIR) --target bundle

bench: build
	@scripts/install-deps --bench
	@scripts/run-benchmarks $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR)
