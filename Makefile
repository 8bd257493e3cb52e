# Sorvaly: set-up, build, play and test in one command each (see README.md).
#   make play    install what is missing, build, generate the data, start the game
#   make test    the same set-up, then every test, then the tests again under ASan + UBSan, then every
#                fuzz target for FUZZ_TEST_SECONDS (when clang is there)
#   make bench   build and run every benchmark (BENCH lines at the end)
#   make fuzz    build the fuzz targets with clang and run each for FUZZ_SECONDS
#   make package build, then the Debian package (sorvaly_<version>_<arch>.deb in the build folder)

BUILD        ?= build
SAN_BUILD    ?= build-asan
FUZZ_BUILD   ?= build-fuzz
JOBS         ?= $(shell nproc)
FUZZ_SECONDS ?= 60
# How long `make test` runs each fuzz target.
FUZZ_TEST_SECONDS ?= 20
# Set WERROR=1 to make compiler warnings errors (CI does); WERROR=0 turns it off again. Unset, each
# build keeps what it was configured with.
WERROR       ?=
WERROR_FLAG   = $(if $(WERROR),-DSORVALY_WERROR=$(WERROR))
# Set SANITIZE=0 to skip the sanitizer pass of `make test`.
SANITIZE     ?= 1

# Let ccache share objects between checkouts in different folders (CI clones afresh each time).
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1

.PHONY: all deps build play test test-sanitize bench fuzz test-fuzz package clean

all: build

deps:
	@scripts/deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(WERROR_FLAG)
	cmake --build $(BUILD) -j$(JOBS)

play: build
	$(BUILD)/bin/sorvaly

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)
	@if [ "$(SANITIZE)" = 1 ]; then $(MAKE) --no-print-directory test-sanitize; fi
	@if [ "$(SANITIZE)" = 1 ]; then $(MAKE) --no-print-directory test-fuzz; fi

# Every test once more, the end-to-end games included, built with AddressSanitizer and
# UndefinedBehaviorSanitizer, on the data the first build generated (the checks of that data are left to
# the first pass). SDL's dummy video driver keeps Mesa's EGL, and with it the only third-party leaks,
# out of the process; the tests that start the game on a virtual X server name the desktop libraries'
# leaks in tests/lsan-third-party.supp, never the game's own. The OpenGL engine is switched off here
# (SORVALY_NO_GL=1): the dummy driver can make no GL context, and on X the Mesa driver it loads leaks from a
# module already unloaded when the leaks are counted, which no suppression can name. Its own tests, which
# the first pass runs on Mesa, are left out.
test-sanitize: build
	cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DSORVALY_SANITIZE=ON -DSORVALY_BENCH=OFF \
	  -DSORVALY_PREBUILT_DATA=$(CURDIR)/$(BUILD)/share/sorvaly $(WERROR_FLAG)
	cmake --build $(SAN_BUILD) -j$(JOBS)
	SDL_VIDEODRIVER=dummy SORVALY_NO_GL=1 ctest --test-dir $(SAN_BUILD) --output-on-failure -j$(JOBS) -LE 'assets|install' \
	  -E 'Trivex|FullBoard\.BothEngines|TheGLEngineRuns'

# Every fuzz target for FUZZ_TEST_SECONDS, from its seeds, so that a reader that starts crashing fails
# the tests. Needs clang (libFuzzer); without it the step says so and passes.
test-fuzz:
	@if command -v clang++ >/dev/null 2>&1; then \
	  $(MAKE) --no-print-directory fuzz FUZZ_SECONDS=$(FUZZ_TEST_SECONDS); \
	else echo "clang++ is missing: the fuzz targets were not run"; fi

bench: build
	@scripts/run-bench.sh $(BUILD)/bench

fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSORVALY_FUZZ=ON \
	  -DSORVALY_SANITIZE=ON -DSORVALY_TESTS=OFF -DSORVALY_BENCH=OFF -DSORVALY_ASSETS=OFF $(WERROR_FLAG)
	cmake --build $(FUZZ_BUILD) -j$(JOBS) --target fuzz_targets
	@scripts/run-fuzz.sh $(FUZZ_BUILD)/fuzz $(FUZZ_SECONDS)

package: build
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(FUZZ_BUILD)
