# KALDIMO: `make run` builds the program and starts it, `make test` builds and
# runs the tests, `make deb` makes the Debian package build/kaldimo_*.deb.
# `make run FILE=model.kmr` opens a table, ARGS passes options before it
# (`make run ARGS=--mono`); JOBS is the number of parallel compilations.
BUILD ?= build
JOBS  ?= $(shell nproc 2>/dev/null || echo 2)
# What the build needs, and the tools that only some tests drive (those tests
# skip without them). As root `make` installs whatever is missing; as a user
# it stops only for a missing build package.
BUILD_PACKAGES = cmake make g++ clang libclang-rt-dev libncurses-dev libpng-dev libchafa-dev libglib2.0-dev libsixel-dev libgtest-dev libgmock-dev libgmp-dev libbenchmark-dev nlohmann-json3-dev dpkg-dev
TEST_TOOLS = tmux xvfb xterm kitty xdotool x11-apps fonts-dejavu-core
PACKAGES = $(BUILD_PACKAGES) $(TEST_TOOLS)
CMAKE_FLAGS ?=
ARGS ?=
FUZZ_SECONDS ?= 15
FUZZ_PARALLEL ?= 2

.PHONY: all build run test deps packages bench fuzz clean examples deb

all: build

deps:
	@missing=""; \
	for p in $(PACKAGES); do dpkg -s $$p >/dev/null 2>&1 || missing="$$missing $$p"; done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing:$$missing"; \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	  else \
	    needed=""; \
	    for p in $$missing; do case " $(TEST_TOOLS) " in *" $$p "*) ;; *) needed="$$needed $$p" ;; esac; done; \
	    if [ -n "$$needed" ]; then \
	      echo "Missing build dependencies. Install them with:"; \
	      echo "  sudo apt-get install $(PACKAGES)"; \
	      exit 1; \
	    fi; \
	    echo "Not installed:$$missing (the tests that use them are skipped)"; \
	  fi; \
	fi

# The packages make checks, on one line: the README's install line.
packages:
	@echo $(PACKAGES)

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# Only the program and its help file: the tests and kaldimo6 wait for `make test`.
run: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target kaldimo
	'$(abspath $(BUILD))/kaldimo' $(ARGS) $(FILE)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

deb: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target deb

examples: build
	cmake --build $(BUILD) --target examples

bench: deps
	cmake -S . -B $(BUILD)-bench -DCMAKE_BUILD_TYPE=Release -DKALDIMO_BENCH=ON -DKALDIMO_TESTS=OFF
	cmake --build $(BUILD)-bench -j $(JOBS)
	for b in $(BUILD)-bench/bench_* $(BUILD)-bench/bench6_*; do [ ! -x $$b ] || $$b; done

# The libFuzzer targets (clang) of both builds, each run FUZZ_SECONDS over its
# seed corpus, FUZZ_PARALLEL at a time.
fuzz: deps
	cmake -S . -B $(BUILD)-fuzz -DCMAKE_CXX_COMPILER=clang++ -DKALDIMO_FUZZ=ON -DKALDIMO_TESTS=OFF -DKALDIMO_REAL48=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD)-fuzz -j $(JOBS) --target fuzzers
	fuzz/run_all.sh $(BUILD)-fuzz $(FUZZ_SECONDS) $(FUZZ_PARALLEL)

clean:
	rm -rf $(BUILD) $(BUILD)-asan $(BUILD)-clang $(BUILD)-bench $(BUILD)-fuzz
