# Thin driver over the CMake presets.
#   make          build the tool and the tests
#   make test     build and run every test
#   make demo     build and write the report of the bundled sample model
#   make sample   regenerate examples/sample.m3 from its generator
#   make bench    Release build, then times the tool on generated models
#   make verify-floats  checks the float text of all 2^32 bit patterns
# WERROR=1 turns warnings into errors. PRESET=debug builds and tests with
# assertions live; PRESET=asan does so under the sanitizers (make test-asan).

PRESET ?= dev
BUILD_DIR := build/$(PRESET)
CMAKE_FLAGS := $(if $(WERROR),-DQUORBEL_WERROR=ON,)
DEMO_REPORT := build/sample.html

.PHONY: all configure test demo sample clean bench bench-models verify-floats

all: configure
	cmake --build --preset $(PRESET)

configure:
	cmake --preset $(PRESET) $(CMAKE_FLAGS) >/dev/null

test: all
	ctest --preset $(PRESET)

demo: all
	$(BUILD_DIR)/Quorbel examples/sample.m3 $(DEMO_REPORT)
	@echo "Report of examples/sample.m3 written to $(DEMO_REPORT)"

sample: all
	$(BUILD_DIR)/tools/make_sample_model examples/sample.m3

clean:
	rm -rf build

# Benchmark models are generated once and kept under build/bench; a model
# named KIND-MIB.m3 is of that kind and size.
BENCH_DIR := build/bench
RELEASE_DIR := build/release
BENCH_COMPARED := $(BENCH_DIR)/mixed-64.m3 $(BENCH_DIR)/floats-32.m3 $(BENCH_DIR)/integers-32.m3
BENCH_MEMORY := $(BENCH_DIR)/mixed-1024.m3 $(BENCH_DIR)/vec3-512.m3

bench:
	cmake --preset release >/dev/null
	cmake --build --preset release -j6 --target Quorbel quorbel_iostream_baseline make_bench_model bench_run
	@$(MAKE) --no-print-directory bench-models
	$(RELEASE_DIR)/bench/bench_run $(RELEASE_DIR)/Quorbel $(RELEASE_DIR)/bench/quorbel_iostream_baseline \
	  $(BENCH_DIR)/scratch $(BENCH_COMPARED) $(addprefix memory:,$(BENCH_MEMORY))

bench-models: $(BENCH_COMPARED) $(BENCH_MEMORY)

$(BENCH_DIR)/%.m3: $(RELEASE_DIR)/tools/make_bench_model
	@mkdir -p $(BENCH_DIR)
	$< $(word 1,$(subst -, ,$*)) $(word 2,$(subst -, ,$*)) 1 $@

verify-floats:
	cmake --preset release >/dev/null
	cmake --build --preset release -j6 --target verify_floats
	$(RELEASE_DIR)/tools/verify_floats

# make screenshot: check the sample's report in headless Chromium and keep
# pictures of it for the README.
.PHONY: screenshot
screenshot: all
	node tests/browser/report_in_browser.mjs --quorbel $(BUILD_DIR)/Quorbel \
	  --hostile-tool $(BUILD_DIR)/tools/make_hostile_model --sample examples/sample.m3 \
	  --work $(BUILD_DIR)/browser --screenshots docs

# Installing and packaging use a Release build of the tool alone, in build/dist.
#   make install  installs it under PREFIX (or CMAKE_INSTALL_PREFIX; default
#                 /usr/local), below DESTDIR if that is set
#   make package  builds the Debian package build/dist/quorbel_VERSION_ARCH.deb
DIST_DIR := build/dist
PREFIX ?= $(or $(CMAKE_INSTALL_PREFIX),/usr/local)

.PHONY: dist install package

dist:
	cmake --preset release -B $(DIST_DIR) -DQUORBEL_TESTS=OFF $(CMAKE_FLAGS) >/dev/null
	cmake --build $(DIST_DIR)

install: dist
	DESTDIR="$(DESTDIR)" cmake --install $(DIST_DIR) --prefix "$(PREFIX)"

package: dist
	cd $(DIST_DIR) && cpack

# Hostile input:
#   make test-asan      build and run every test under ASan and UBSan
#   make fuzz           build the fuzz target (clang) and run it FUZZ_SECONDS seconds
#   make memcheck       run the tool under valgrind on the sample and cut copies of it
#   make fuzz-coverage  the lines of src/ that the fuzz corpus reaches
FUZZ_SECONDS ?= 60

.PHONY: test-asan fuzz memcheck fuzz-coverage

test-asan:
	$(MAKE) test PRESET=asan

fuzz:
	cmake --preset fuzz $(CMAKE_FLAGS) >/dev/null
	cmake --build --preset fuzz
	fuzz/run build/fuzz $(FUZZ_SECONDS)

memcheck: all
	tools/memcheck $(BUILD_DIR)/Quorbel examples/sample.m3 build/memcheck

fuzz-coverage:
	cmake --preset fuzz-coverage $(CMAKE_FLAGS) >/dev/null
	cmake --build --preset fuzz-coverage
	fuzz/coverage build/fuzz-coverage fuzz/corpus build/fuzz/corpus
