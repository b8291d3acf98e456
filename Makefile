# The two commands of the README: `make run` and `make test`. Both install what is missing first.
SHELL := /bin/bash

# Debian packages the project builds and tests with.
PACKAGES := cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev \
            qt6-base-dev qt6-translations-l10n libsdl2-dev fonts-dejavu-core poppler-utils \
            xvfb xdotool x11-utils

.PHONY: deps build run test bench fuzz clean format

deps:
	@missing=$$(for p in $(PACKAGES); do \
	    dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; \
	  done); \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" -ne 0 ]; then \
	    echo "Не хватает пакетов. Установите их командой:"; \
	    echo "  sudo apt-get install -y" $$missing; \
	    exit 1; \
	  fi; \
	  echo "Устанавливаю:" $$missing; \
	  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	fi

build: deps
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELARIS_TESTS=OFF -DVELARIS_GUI=ON
	cmake --build build

run: build
	bash data/dictionary/make_starter.sh build/bin
	./build/bin/velaris2

test: deps
	cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELARIS_SANITIZE=ON -DVELARIS_GUI=ON
	cmake --build build-test
	cd build-test && ctest --output-on-failure

bench: deps
	bash bench/run.sh

# Two minutes of clang's libFuzzer on the core's file formats and text rules.
fuzz: deps
	CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELARIS_FUZZ=ON \
	    -DVELARIS_TESTS=OFF -DVELARIS_GUI=OFF
	cmake --build build-fuzz --target core_fuzz
	mkdir -p build-fuzz/corpus
	./build-fuzz/bin/core_fuzz -max_total_time=120 -max_len=4096 build-fuzz/corpus

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build build-test build-bench build-fuzz
