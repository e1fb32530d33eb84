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

# The scene-file fuzzer under ASan and UBSan, seeded with every file under assets/. New
# crashing inputs land in build-fuzz/findings/; keep each in tests/data/fuzz/ once fixed.
fuzz: deps
	cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
	  -DCMAKE_CXX_COMPILER=clang++ -DESCORT_FUZZ=ON -DESCORT_WERROR=OFF
	cmake --build build-fuzz -j $(JOBS) --target scene_file_fuzz
	rm -rf build-fuzz/corpus && mkdir -p build-fuzz/corpus build-fuzz/findings
	find assets tests/data/fuzz -name '*.json' -exec cp {} build-fuzz/corpus/ \;
	ASAN_OPTIONS=detect_leaks=1 build-fuzz/scene_file_fuzz build-fuzz/corpus \
	  -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=2048 -artifact_prefix=build-fuzz/findings/

clean:
	rm -rf $(BUILD_DIR) build-debug build-sanitize build-fuzz
