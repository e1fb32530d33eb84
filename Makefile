# The front door. `make play` and `make test` each set up what is missing first.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps configure build test play bench check clean sanitize sanitize-ci valgrind fuzz web serve-web \
  test-web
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
	@tools/test.sh $(BUILD_DIR) $(JOBS)

# The game alone: a player waits for no test program or benchmark to compile.
play: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target escort
	$(BUILD_DIR)/escort play

check: build
	$(BUILD_DIR)/escort check

bench: build
	@tools/bench.sh $(BUILD_DIR)

# The web build (build-web/) played in headless Chromium by touch, saved, kept offline
# (tests/web/; docs/web-page.md). The native game beside it says where its bot steers.
test-web: build web
	@tools/web-test-deps.sh
	@tools/test-web.sh $(JOBS)

# The whole suite under AddressSanitizer and UBSan (line tables only for debug information:
# the reports keep file and line, the build is quicker). No benchmarks in that tree.
SANITIZE_CONFIGURE = cmake --preset sanitize -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1 \
  -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
sanitize: deps
	$(SANITIZE_CONFIGURE)
	cmake --build build-sanitize -j $(JOBS)
	ctest --test-dir build-sanitize --output-on-failure -j $(JOBS)

# What CI runs under the sanitizers: every test program but the drawing's (render: pixels of
# GL frames, the slowest to build and to run under ASan, and the GL drivers' own code).
SPACE := $(subst ,, )
SANITIZE_CI_AREAS = $(filter-out render,$(sort $(notdir $(patsubst %/,%,$(dir $(wildcard tests/*/*.cpp))))))
sanitize-ci: deps
	$(SANITIZE_CONFIGURE)
	cmake --build build-sanitize -j $(JOBS) --target escort $(addsuffix _tests,$(SANITIZE_CI_AREAS))
	ctest --test-dir build-sanitize --output-on-failure -j $(JOBS) -L '^($(subst $(SPACE),|,$(SANITIZE_CI_AREAS)))$$'

# valgrind memcheck over one whole level of each type (tools/valgrind.sh says what it finds).
valgrind: build
	@tools/valgrind.sh $(BUILD_DIR)

# The scene/template loader and the input-script reader fuzzed under ASan and UBSan for
# FUZZ_SECONDS each, seeded with every file under assets/. New crashing inputs land in
# build-fuzz/findings/; keep each in tests/data/fuzz/ once fixed.
fuzz: deps
	@tools/fuzz.sh $(FUZZ_SECONDS) $(JOBS)

# The game as a browser page in build-web/ (docs/web.md): the set-up first installs emscripten
# and builds the libraries from Debian's sources once, into a cache outside the checkout.
WEB_DIR ?= build-web
web:
	@prefix=$$(tools/web-deps.sh $(JOBS) | tail -n 1) && \
	  NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	    -DESCORT_WEB_PREFIX=$$prefix > $(WEB_DIR)-configure.log 2>&1 || { cat $(WEB_DIR)-configure.log; exit 1; }
	@NODE_PATH=/usr/share/nodejs cmake --build $(WEB_DIR) -j $(JOBS)
	@python3 tools/stamp-web.py $(WEB_DIR)

# Serves build-web/ on 127.0.0.1:PORT; HOST=0.0.0.0 serves it to a phone on the same network.
HOST ?= 127.0.0.1
PORT ?= 8080
serve-web:
	@test -f $(WEB_DIR)/index.html || { echo "no $(WEB_DIR)/index.html: run make web first" >&2; exit 1; }
	@python3 tools/serve-web.py --root $(WEB_DIR) --host $(HOST) --port $(PORT)

clean:
	rm -rf $(BUILD_DIR) build-debug build-sanitize build-fuzz $(WEB_DIR) $(WEB_DIR)-configure.log
