#!/usr/bin/env bash
# One entry for people and CI:
#   tools/dev.sh run    install what building and running lack, build, start the program
#   tools/dev.sh test   install what testing lacks too, build, run every test headless
#   tools/dev.sh hardening   the tests again under AddressSanitizer and UndefinedBehaviorSanitizer,
#                            the threaded code's tests under ThreadSanitizer, and a short run of
#                            every fuzz target (CI runs it after `test`)
# Works as root or as a user who may use sudo, on Debian 12.
set -euo pipefail
cd "$(dirname "$0")/.."

# What building and running the program need (configure refuses to go on without the -dev ones).
run_packages=(
  cmake make g++ pkg-config
  qt6-base-dev libjpeg-dev libgif-dev libpng-dev zlib1g-dev  # toolkit and picture libraries
  qt6-translations-l10n                      # the toolkit's own dialogs in the window's language
  libfontconfig-dev                          # the installed fonts the form's faces map to
  libharfbuzz-dev                            # vertical text shaping under the toolkit
  libzip-dev                                 # project files
  qt6-tools-dev qt6-l10n-tools               # translations (CMake's LinguistTools, lrelease, lupdate)
  libwebp-dev libheif-dev                    # WebP, HEIC and AVIF pictures
  fonts-noto-cjk fonts-comic-neue            # Chinese text and the title font
)
# And what testing, measuring, fuzzing and checking need besides.
test_packages=(
  "${run_packages[@]}"
  webp libheif-examples libavif-bin          # tests/fixtures/files/make_{modern,upright}.sh
  libgtest-dev libbenchmark-dev              # tests and benchmarks
  clang libclang-rt-dev clang-format         # fuzzers, code layout
  valgrind                                   # leak check of a whole run
  desktop-file-utils appstream man-db        # checks of the installed tree
  shared-mime-info libglib2.0-bin            # the project file type as desktops see it
  dpkg-dev file lintian                      # the Debian package: shlibdeps, its checks
  imagemagick netpbm python3-pil libjpeg-turbo-progs  # tests/fixtures/files/make_classic.sh
  tesseract-ocr tesseract-ocr-chi-sim tesseract-ocr-eng  # reading titles back off the sheet
)

# Installs those of the packages named that are not installed yet.
install_missing() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

build() {
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build build -j "$(nproc)"
}

case "${1:-}" in
  run)
    install_missing "${run_packages[@]}"
    # Without the tests and benchmarks, which need packages of the test set.
    build -DMAREVISK_TESTS=OFF -DMAREVISK_BENCH=OFF
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
      echo "No display here: marevisk is a desktop program and needs a graphical session"
      echo "(X11 or Wayland). It is built at build/bin/marevisk; start it from a desktop."
      exit 1
    fi
    exec build/bin/marevisk
    ;;
  test)
    install_missing "${test_packages[@]}"
    # Every source file keeps the project's layout (.clang-format).
    git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
    # Benchmarks are built too, so they cannot fall behind the code.
    build -DMAREVISK_TESTS=ON -DMAREVISK_BENCH=ON
    export QT_QPA_PLATFORM=offscreen
    ctest --test-dir build --output-on-failure -j "$(nproc)"
    ;;
  hardening)
    install_missing "${test_packages[@]}"
    # Line tables are all a sanitizer's report needs; full debug information would double the
    # time these builds take.
    cmake -S . -B build-fuzz -DMAREVISK_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
      -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" >/dev/null
    cmake --build build-fuzz -j "$(nproc)"
    fuzz/run.sh build-fuzz "${FUZZ_SECONDS:-12}"
    # The threaded code and its tests under ThreadSanitizer.
    cmake -S . -B build-threads -DMAREVISK_THREADS=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build-threads -j "$(nproc)"
    ctest --test-dir build-threads --output-on-failure -j "$(nproc)"
    # Unoptimised but for the libraries' pixel loops (CMakeLists.txt): quick to compile, and the
    # tests run in about half the time they take wholly unoptimised.
    cmake -S . -B build-asan -DMAREVISK_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_C_FLAGS_DEBUG="-g1" -DCMAKE_CXX_FLAGS_DEBUG="-g1" >/dev/null
    cmake --build build-asan -j "$(nproc)"
    export QT_QPA_PLATFORM=offscreen
    export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    # The installed tree and the package are checked by the test run; here only the code runs.
    ctest --test-dir build-asan --output-on-failure -j "$(nproc)" -LE install
    ;;
  *)
    echo "usage: tools/dev.sh run|test|hardening" >&2
    exit 2
    ;;
esac
