# Front door of the project: every command installs what is missing first.
BUILD ?= build
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc)
# What a target adds to the configure step: `test` asks for every target.
OPZIONI =
# What a target needs installed (scripts/install-deps.sh): the build's
# packages unless a target asks for more.
SERVE = build

.PHONY: deps configure build run test web screenshot orca orca-pagina install package check-package dist bench assets rese clean format windows test-windows

deps:
	@bash scripts/install-deps.sh $(SERVE)

configure: deps
	cmake -S . -B $(BUILD) $(OPZIONI) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Only the program: no test is configured, nothing beyond the build's
# packages is installed.
run: OPZIONI = -DBUILD_TESTING=OFF
run: build
	$(BUILD)/soldelle

# Every test: with the picture generator and the benchmark programs built,
# CTest also redraws assets/ and compares it byte for byte.
# The web page's tests in Chromium among them.
test: OPZIONI = -DBUILD_TESTING=ON -DSOLDELLE_TOOLS=ON -DSOLDELLE_BENCH=ON -DSOLDELLE_WEB=ON
test screenshot bench: SERVE = test
test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The drill as one web page: $(BUILD)/web/soldelle.html, which opens from
# file:// in any browser and needs nothing else; and $(BUILD)/web/sito/, the
# folder for a school's web server, installable and playable offline.
web screenshot: OPZIONI = -DSOLDELLE_WEB=ON
web: SERVE = web
web: configure
	cmake --build $(BUILD) -j $(JOBS) --target pagina

# The real program in a virtual X server, and the web page in Chromium,
# photographed for the README.
screenshot: build
	bash scripts/screenshot.sh $(BUILD)/soldelle docs/soldelle.png
	node tests/web/foto.mjs $(BUILD)/web/soldelle.html docs

# The window as Orca speaks it, to listen to: prints every phrase, and
# fails when one a learner must hear is missing.
orca: SERVE = orca
orca: build
	bash scripts/orca.sh $(BUILD)/soldelle

# The web page as Orca speaks it in Chromium and in Firefox, likewise (the
# browsers come with what the tests drive).
orca-pagina: OPZIONI = -DSOLDELLE_WEB=ON
orca-pagina: SERVE = test orca
orca-pagina: configure
	cmake --build $(BUILD) -j $(JOBS) --target pagina
	bash scripts/orca-pagina.sh $(BUILD)/web/soldelle.html chromium
	bash scripts/orca-pagina.sh $(BUILD)/web/soldelle.html firefox

# PREFIX=/some/where installs elsewhere than CMake's default prefix.
install: build
	cmake --install $(BUILD) $(if $(PREFIX),--prefix $(PREFIX))

# Debian's source and binary packages, made by dpkg-buildpackage from
# debian/ into $(BUILD)/pacchetti/; check-package also checks them (lintian,
# piuparts, autopkgtest: see CONTRIBUTING).
package check-package: SERVE = package
package: deps
	JOBS=$(JOBS) bash scripts/package.sh $(BUILD)
check-package: build
	JOBS=$(JOBS) bash scripts/check-package.sh $(BUILD)

# The release's files in $(BUILD)/dist/, the same bytes from any checkout
# of the commit: the Debian package, the Windows program and its installer,
# the web page, the site as a zip, and SHA256SUMS (scripts/dist.sh).
dist: SERVE = package web
dist: deps
	JOBS=$(JOBS) bash scripts/dist.sh $(BUILD)/dist

# Start-up, memory, pause, click and key figures, written to docs/performance.md.
bench: deps
	BENCH_BUILD=$(BUILD)-bench JOBS=$(JOBS) bash scripts/bench.sh
	BENCH_BUILD=$(BUILD)-bench JOBS=$(JOBS) bash scripts/bench-web.sh

# Redraws the coin pictures in assets/ (they are committed; the build only embeds them).
assets: SERVE = test
assets: deps
	cmake -S . -B $(BUILD)-tools -DSOLDELLE_TOOLS=ON -DBUILD_TESTING=OFF
	cmake --build $(BUILD)-tools -j $(JOBS) --target assets

# Writes the window's reference renderings in tests/rese/ anew, for when its
# look changes on purpose; review them before committing.
rese: build
	SOLDELLE_RESE_NUOVE=1 QT_QPA_PLATFORM=offscreen $(BUILD)/tests/tst_resa

# The Windows program and its installer, cross-built against a Qt for Windows
# built once from Debian's source into ~/.cache/soldelle (scripts/qt-windows.sh):
# $(WINDOWS)/soldelle.exe and $(WINDOWS)/Soldelle-<version>-win64.exe. The
# web page is the same on every system: the Linux build makes it.
WINDOWS ?= build/windows
windows:
	qt=$$(bash scripts/qt-windows.sh) && \
		cmake -S . -B $(WINDOWS) -DCMAKE_TOOLCHAIN_FILE=cmake/windows-toolchain.cmake \
		-DSOLDELLE_QT="$$qt" -DCMAKE_BUILD_TYPE=Release -DSOLDELLE_WEB=OFF $(CMAKE_FLAGS)
	cmake --build $(WINDOWS) -j $(JOBS)
	cd $(WINDOWS) && cpack

# The drill's tests, a game and the installer, all under wine.
test-windows: windows
	ctest --test-dir $(WINDOWS) --output-on-failure -j $(JOBS)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

# Every build folder the commands here and CI make: CI's sanitizer build is
# BUILD=$(BUILD)-asan, make dist's builds $(BUILD)/rilascio.
clean:
	rm -rf $(BUILD) $(BUILD)-tools $(BUILD)-bench $(BUILD)-asan
