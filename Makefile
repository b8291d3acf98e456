# The two commands of the README: `make run` and `make test`. Both install what is missing first.
SHELL := /bin/bash

# Debian packages the project builds and tests with.
PACKAGES := cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev \
            qt6-base-dev qt6-translations-l10n libsdl2-dev fonts-dejavu-core poppler-utils \
            xvfb xdotool x11-utils x11-xserver-utils clang-14 libclang-rt-14-dev aspell aspell-ru fortunes-ru \
            wamerican manpages-ru libhunspell-dev hunspell-ru hunspell-en-us \
            desktop-file-utils appstream adwaita-icon-theme qt6-svg-dev \
            at-spi2-core python3-pyatspi dbus-daemon qt6ct dpkg-dev lintian imagemagick

.PHONY: deps build run test bench ksr layout fuzz soak install uninstall deb clean format

PREFIX ?= /usr/local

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

# Into $(PREFIX) (default /usr/local), under $(DESTDIR) when given.
install: build
	DESTDIR="$(DESTDIR)" cmake --install build --prefix $(PREFIX)

# What `make install` put in place, under the same $(DESTDIR); the folders it made go too, those
# that were there before stay.
uninstall:
	DESTDIR="$(DESTDIR)" bash app/uninstall.sh build

# build/velaris2_<version>_<arch>.deb: what `make install` installs, with prefix /usr (CPack).
deb: build
	cmake --build build --target package

# The benchmarks are built too, not run: a change that breaks them shows here, not at `make bench`.
test: deps
	cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELARIS_SANITIZE=ON -DVELARIS_GUI=ON \
	    -DVELARIS_BENCH=ON
	cmake --build build-test
	cd build-test && ctest --output-on-failure
	bash fuzz/run.sh 3

bench: deps
	bash bench/run.sh

# Keystrokes the popup saves on a UTF-8 text: `make ksr TEXT=<file> [DICT=<word file>]`; the
# default dictionary is the starter one with its starter frequencies.
DICT ?= build-bench/shared-data/словари/Русский.txt
ksr: deps
	@[ -n "$(TEXT)" ] || { echo "Укажите текст: make ksr TEXT=<файл> [DICT=<файл слов>]"; exit 2; }
	cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELARIS_BENCH=ON \
	    -DVELARIS_TESTS=OFF -DVELARIS_GUI=ON >/dev/null
	ninja -C build-bench ksr velaris_starter_dictionary
	./build-bench/bin/ksr "$(TEXT)" "$(DICT)"

# Words typed on the wrong keyboard layout put right, and words changed by mistake, on a UTF-8
# text: `make layout TEXT=<file> [DICT=<word file>]`.
layout: deps
	@[ -n "$(TEXT)" ] || { echo "Укажите текст: make layout TEXT=<файл> [DICT=<файл слов>]"; exit 2; }
	cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELARIS_BENCH=ON \
	    -DVELARIS_TESTS=OFF -DVELARIS_GUI=ON >/dev/null
	ninja -C build-bench layout velaris_starter_dictionary
	./build-bench/bin/layout "$(TEXT)" "$(DICT)"

# Every fuzz target for a minute, after its committed corpus.
fuzz: deps
	bash fuzz/run.sh 60

# A long typing session (100 000 keystrokes) on a Release build.
soak: deps
	cmake -S . -B build-soak -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELARIS_GUI=ON
	cmake --build build-soak --target soak
	QT_QPA_PLATFORM=offscreen bash tests/soak/run_soak.sh build-soak/bin/soak 100000 build-soak/soak-data

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build build-test build-bench build-fuzz build-soak
