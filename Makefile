# The front door. `make play` and `make test` each set up what is missing first.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps configure build test play bench check clean sanitize fuzz
FUZZ_SECONDS ?= 300

all: build

deps:
	@tools/deps.sh

$(BUILD_DIR)/build.ninja: | deps
	cmake --preset release

configure: deps $(BUILD_DIR)/build.ninja

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

play: build
	$(BUILD_DIR)/escort play

check: build
	$(BUILD_DIR)/escort check

bench: build
	@tools/bench.sh $(BUILD_DIR)

sanitize: deps
	cmake --preset sanitize
	cmake --build build-sanitize -j $(JOBS)
	ctest --test-dir build-sanitize --output-on-failure -j $(JOBS)

# The scene/template loader and the input-script reader fuzzed under ASan and UBSan for
# FUZZ_SECONDS each, seeded with every file under assets/. New crashing inputs land in
# build-fuzz/findings/; keep each in tests/data/fuzz/ once fixed.
fuzz: deps
	@tools/fuzz.sh $(FUZZ_SECONDS) $(JOBS)

clean:
	rm -rf $(BUILD_DIR) build-debug build-sanitize build-fuzz
