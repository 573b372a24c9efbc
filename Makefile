# Thin driver over the CMake presets. Each preset builds in build/PRESET.
#   make          build the tool alone (build/release; a C++20 compiler and CMake)
#   make demo     build the tool and write the report of the bundled sample model
#   make test     build and run every test (PRESET=dev; or clang, libcxx, asan)
#   make sample   regenerate examples/sample.m3 from its generator
#   make bench    Release build, then times the tool on generated models
#                 (make bench-build: the build alone, micro-benchmarks included)
#   make bench-viewer  times the viewer page beside the page before its rewrite
#   make verify-floats  checks the float text of all 2^32 bit patterns
#   make windows  cross-build build/windows/Quorbel.exe with mingw-w64
#   make dist     the Linux and the Windows release archives, in build/dist
#   make viewer   the report viewer page, build/viewer/index.html (Node.js, npm)
#   make wasm     the page's converter, build/viewer/quorbel.wasm, and the one with the
#                 field map that the page embeds (clang 14, WASI)
# WERROR=1 turns warnings into errors. PRESET=debug builds and tests with
# assertions live; PRESET=asan does so under the sanitizers (make test-asan).
# Targets that need more than a compiler and CMake check for it first
# (tools/install-deps). Ninja builds where it is installed, Make elsewhere.

PRESET ?= dev
CMAKE_FLAGS := $(if $(WERROR),-DQUORBEL_WERROR=ON,)
DEMO_REPORT := build/sample.html
RELEASE_DIR := build/release
export CMAKE_BUILD_PARALLEL_LEVEL ?= $(shell nproc 2>/dev/null || echo 2)

# A build directory keeps the generator it was first configured with.
generator = $(or $(shell sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' build/$(1)/CMakeCache.txt 2>/dev/null),$(if $(shell command -v ninja),Ninja,Unix Makefiles))
configure = cmake --preset $(1) -G "$(call generator,$(1))" $(CMAKE_FLAGS) >/dev/null
build = cmake --build --preset $(1)
# ctest shows no reason for a skipped test; each gives its own in the log,
# on a line of its own that starts with "SKIPPED: " (or "* SKIPPED: ").
skip_reasons = grep -hE '^(\* )?SKIPPED: ' build/$(1)/Testing/Temporary/LastTest.log 2>/dev/null | sort -u >&2 || true

.PHONY: all demo test sample clean bench bench-models verify-floats windows

all:
	$(call configure,release)
	$(call build,release)

demo: all
	$(RELEASE_DIR)/Quorbel examples/sample.m3 $(DEMO_REPORT)
	@echo "Report of examples/sample.m3 written to $(DEMO_REPORT)"

# The browser tests need the viewer's npm packages, installed again whenever
# the lock file is newer, and the viewer page; where Node.js or npm is missing
# neither is made and those tests report themselves skipped. VIEWER_PAGE is the
# page that the benchmark and the pictures use.
VIEWER_PACKAGES := viewer/node_modules/.package-lock.json
VIEWER_PAGE ?= build/viewer/index.html
BROWSER_READY := $(and $(shell command -v node),$(shell command -v npm))

$(VIEWER_PACKAGES): viewer/package-lock.json
	cd viewer && npm ci --no-audit --no-fund
	@touch $@

.PHONY: viewer
test: $(if $(BROWSER_READY),$(VIEWER_PACKAGES) viewer)

test:
	@tools/install-deps tests $(if $(filter clang libcxx,$(PRESET)),clang) $(if $(filter libcxx,$(PRESET)),libcxx)
	@# The converter where its toolchain is installed (the viewer's build has made it already
	@# where that ran); its test says why it skipped elsewhere.
	$(if $(BROWSER_READY),,@if tools/install-deps wasm 2>/dev/null; then $(MAKE) --no-print-directory wasm; fi)
	$(call configure,$(PRESET))
	$(call build,$(PRESET))
	ctest --preset $(PRESET); status=$$?; $(call skip_reasons,$(PRESET)); exit $$status

sample:
	$(call configure,tools)
	$(call build,tools) --target make_sample_model
	build/tools/tools/make_sample_model examples/sample.m3

clean:
	rm -rf build

# Benchmark models are generated once and kept under build/bench/models; a
# model named KIND-MIB.m3 is of that kind and size.
BENCH_BUILD := build/bench
BENCH_DIR := $(BENCH_BUILD)/models
BENCH_COMPARED := $(BENCH_DIR)/mixed-64.m3 $(BENCH_DIR)/floats-32.m3 $(BENCH_DIR)/integers-32.m3
BENCH_MEMORY := $(BENCH_DIR)/mixed-1024.m3 $(BENCH_DIR)/vec3-512.m3

.PHONY: bench-build
bench-build:
	@tools/install-deps bench
	$(call configure,bench)
	$(call build,bench)

bench: bench-build
	@$(MAKE) --no-print-directory bench-models
	$(BENCH_BUILD)/bench/bench_run $(BENCH_BUILD)/Quorbel $(BENCH_BUILD)/bench/quorbel_iostream_baseline \
	  $(BENCH_DIR)/scratch $(BENCH_COMPARED) $(addprefix memory:,$(BENCH_MEMORY))

bench-models: $(BENCH_COMPARED) $(BENCH_MEMORY)

# make bench-wasm: the page's converter beside the tool on the mixed 64 MiB
# model, under Node.js (a row marked ! had a report that differs from the
# tool's), then in the viewer page in headless Chromium, with its memory.
.PHONY: bench-wasm
bench-wasm: bench-build viewer $(BENCH_DIR)/mixed-64.m3
	node bench/wasm_bench.mjs $(BENCH_BUILD)/Quorbel build/viewer/quorbel.wasm $(BENCH_DIR)/scratch 7 \
	  $(BENCH_DIR)/mixed-64.m3
	node viewer/bench/bench_convert.mjs --page build/viewer/index.html --quorbel $(BENCH_BUILD)/Quorbel \
	  --runs 5 $(BENCH_DIR)/mixed-64.m3

# make bench-viewer: the viewer page beside the page as it was before its
# rewrite (main at 061545a, built into build/bench/viewer-before with the
# converter of this build), on reports of 200 MB, 1 GB, 5 GB and 38 GB
# written into build/bench/viewer and deleted after each.
VIEWER_BEFORE := $(BENCH_BUILD)/viewer-before
VIEWER_BEFORE_COMMIT := 061545a

.PHONY: bench-viewer
bench-viewer: bench-build $(VIEWER_PACKAGES) viewer $(VIEWER_BEFORE)/index.html
	node viewer/bench/bench_viewer.mjs --page $(VIEWER_PAGE) --before-page $(VIEWER_BEFORE)/index.html \
	  --quorbel $(BENCH_BUILD)/Quorbel --bench-tool $(BENCH_BUILD)/tools/make_bench_model --work $(BENCH_BUILD)/viewer
	node viewer/bench/bench_select.mjs --page $(VIEWER_PAGE) --quorbel $(BENCH_BUILD)/Quorbel \
	  --bench-tool $(BENCH_BUILD)/tools/make_bench_model --work $(BENCH_BUILD)/viewer
	node viewer/bench/bench_compare.mjs --page $(VIEWER_PAGE) --quorbel $(BENCH_BUILD)/Quorbel \
	  --bench-tool $(BENCH_BUILD)/tools/make_bench_model --work $(BENCH_BUILD)/viewer

$(VIEWER_BEFORE)/index.html:
	rm -rf $(VIEWER_BEFORE) && mkdir -p $(VIEWER_BEFORE)/source
	git archive $(VIEWER_BEFORE_COMMIT) viewer | tar -x -C $(VIEWER_BEFORE)/source
	cd $(VIEWER_BEFORE)/source/viewer && npm ci --no-audit --no-fund
	if [ -f build/viewer/quorbel.wasm ]; then cp build/viewer/quorbel.wasm $(VIEWER_BEFORE)/; fi
	node $(VIEWER_BEFORE)/source/viewer/build.mjs $(VIEWER_BEFORE)

$(BENCH_DIR)/%.m3: $(BENCH_BUILD)/tools/make_bench_model
	@mkdir -p $(BENCH_DIR)
	$< $(word 1,$(subst -, ,$*)) $(word 2,$(subst -, ,$*)) 1 $@

verify-floats:
	$(call configure,tools)
	$(call build,tools) --target verify_floats
	build/tools/tools/verify_floats

windows:
	@tools/install-deps windows
	$(call configure,windows)
	$(call build,windows)

.PHONY: wasm
wasm:
	@tools/install-deps wasm
	$(call configure,wasm)
	$(call build,wasm)

# make screenshot: check the sample's report in headless Chromium and keep
# pictures of it, of the viewer showing it, of a model dropped on the
# viewer, and of a field selected with its bytes beside it, for the README.
.PHONY: screenshot
screenshot: $(VIEWER_PACKAGES) viewer
	$(call configure,tools)
	$(call build,tools)
	node viewer/screenshots.mjs --page $(VIEWER_PAGE) --quorbel build/tools/Quorbel \
	  --model examples/sample.m3 --work build/tools/browser --find TimeLength --out docs
	node tests/browser/report_in_browser.mjs --quorbel build/tools/Quorbel \
	  --hostile-tool build/tools/tools/make_hostile_model --sample examples/sample.m3 \
	  --work build/tools/browser --screenshots docs
	node viewer/screenshot_model.mjs --page $(VIEWER_PAGE) --model examples/sample.m3 --out docs
	node viewer/screenshot_compare.mjs --page $(VIEWER_PAGE) --compare-tool build/tools/tools/make_compare_models \
	  --work build/tools/browser/compare --out docs

# The viewer: npm ci when viewer/node_modules is missing or older than the
# lock file, then type-check and bundle into one page. The page embeds the converter, built first where its toolchain is installed;
# a page built without it says so when given a model.
viewer: $(VIEWER_PACKAGES)
	@if tools/install-deps wasm 2>/dev/null; then $(MAKE) --no-print-directory wasm; fi
	node viewer/build.mjs build/viewer

# Installing and packaging use the Release build of the tool, build/release.
#   make install  installs it under PREFIX (or CMAKE_INSTALL_PREFIX; default
#                 /usr/local), below DESTDIR if that is set
#   make package  builds the Debian package build/dist/quorbel_VERSION_ARCH.deb
#   make dist     build/dist/quorbel-VERSION-linux-x86_64.tar.gz (linked
#                 statically) and build/dist/quorbel-VERSION-windows-x86_64.zip
DIST_DIR := build/dist
PREFIX ?= $(or $(CMAKE_INSTALL_PREFIX),/usr/local)

.PHONY: install package dist installable

# `sudo make install` after `make`: root installs what the tree's owner built
# rather than build as root in their tree.
ROOT_IN_OTHERS_TREE := $(shell [ "$$(id -u)" = 0 ] && [ "$$(stat -c %u .)" != 0 ] && echo yes)

install: $(if $(ROOT_IN_OTHERS_TREE),installable,all)
	DESTDIR="$(DESTDIR)" cmake --install $(RELEASE_DIR) --prefix "$(PREFIX)"
	$(if $(ROOT_IN_OTHERS_TREE),chown --reference=. $(RELEASE_DIR)/install_manifest.txt)

installable:
	@[ -f $(RELEASE_DIR)/Quorbel ] && [ -f $(RELEASE_DIR)/man/Quorbel.1.gz ] || \
	  { echo "Nothing built to install: run make first, as the owner of this tree." >&2; exit 1; }

package: all
	@tools/install-deps packaging
	cd $(RELEASE_DIR) && cpack -B $(CURDIR)/$(DIST_DIR)

dist: wasm viewer
	@tools/install-deps windows packaging
	$(call configure,static)
	$(call build,static)
	$(call configure,windows)
	$(call build,windows)
	tools/make-dist build/static/Quorbel build/windows/Quorbel.exe $(VIEWER_PAGE) $(DIST_DIR)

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
	@tools/install-deps fuzz
	$(call configure,fuzz)
	$(call build,fuzz)
	fuzz/run build/fuzz $(FUZZ_SECONDS)

memcheck: all
	@tools/install-deps memcheck
	tools/memcheck $(RELEASE_DIR)/Quorbel examples/sample.m3 build/memcheck

fuzz-coverage:
	@tools/install-deps fuzz coverage
	$(call configure,fuzz-coverage)
	$(call build,fuzz-coverage)
	fuzz/coverage build/fuzz-coverage fuzz/corpus build/fuzz/corpus

# make format        apply .clang-format to every C++ file of the tree
# make format-check  fail if any C++ file is not formatted so (CI runs it)
CXX_SOURCES = $(shell git ls-files '*.cpp' '*.h')

.PHONY: format format-check

format:
	@tools/install-deps format
	clang-format -i $(CXX_SOURCES)

format-check:
	@tools/install-deps format
	@clang-format --dry-run --Werror $(CXX_SOURCES) && echo "format-check: $(words $(CXX_SOURCES)) files as .clang-format says"
