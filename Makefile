# Front door of the project: every command installs what is missing first.
BUILD ?= build
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc)

.PHONY: deps configure build run test assets clean format

deps:
	@bash scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/soldelle

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# Redraws the coin pictures in assets/ (they are committed; the build only embeds them).
assets: deps
	cmake -S . -B $(BUILD)-tools -DSOLDELLE_TOOLS=ON -DBUILD_TESTING=OFF
	cmake --build $(BUILD)-tools -j $(JOBS) --target assets

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD)
