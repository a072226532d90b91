#!/usr/bin/env bash
# Installs what building, running and testing Tintmesh need on a Debian machine, and only
# what is missing: quick when everything is there. Usage: scripts/setup.sh run|test|release
#
# Supported: Debian 12 (bookworm) and later releases that keep its package names. Packages
# are installed with apt-get, as root or through sudo; a user who is neither root nor has
# sudo is told what to install. Afterwards every tool the command needs is checked, and a
# missing one stops the command with the name of the package that brings it.
set -euo pipefail

purpose="${1:-test}"

# The packages of each command. Wine's X11 driver loads the X libraries listed here at run
# time (the Wine packages only recommend them); fontconfig's fc-list finds Liberation Sans,
# which the Wine prefix draws Arial with. zlib inflates PNG images' pixels: its static library
# for both Windows builds (libz-mingw-w64-dev) and for the native one (zlib1g-dev).
run_packages=(cmake make g++-mingw-w64-x86-64 libz-mingw-w64-dev wine64
              libxrender1 libxrandr2 libxi6 libxcursor1 libxcomposite1 libxinerama1
              libxfixes3 libxxf86vm1 fonts-liberation fontconfig xvfb)
release_packages=(cmake make g++-mingw-w64-i686 libz-mingw-w64-dev python3)
# locales holds the locale sources an end-to-end test compiles a Japanese locale from, for Wine
# in code page 932; ccache keeps the compiled objects for the next run on the same machine.
test_packages=("${run_packages[@]}" g++ g++-mingw-w64-i686 zlib1g-dev python3 libgtest-dev clang
               xdotool imagemagick locales ccache)
# The release itself is tested under Debian's 32-bit Wine, with the X libraries its X11 driver
# loads, where the kernel runs 32-bit programs (scripts/can-run-32bit.sh).
release_wine_packages=(wine32:i386 libxrender1:i386 libxrandr2:i386 libxi6:i386 libxcursor1:i386
                       libxcomposite1:i386 libxinerama1:i386 libxfixes3:i386 libxxf86vm1:i386)
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
runs_32bit=false
if [ "$purpose" = test ] && "$here/can-run-32bit.sh"; then runs_32bit=true; fi

case "$purpose" in
  run) packages=("${run_packages[@]}") ;;
  release) packages=("${release_packages[@]}") ;;
  test) packages=("${test_packages[@]}") ;;
  *) echo "usage: scripts/setup.sh run|test|release" >&2; exit 2 ;;
esac

installed() {  # package
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep "install ok installed" >/dev/null
}

# The major version of the clang that is installed, or else of the one apt would install.
clang_major() {
  if command -v clang >/dev/null; then
    clang --version | sed -n 's/.*clang version \([0-9][0-9]*\).*/\1/p' | head -n 1
  else
    apt-cache depends clang 2>/dev/null | sed -n 's/^ *Depends: clang-\([0-9][0-9]*\)$/\1/p' | head -n 1
  fi
}

# The fuzzer needs the clang runtime (libFuzzer and the sanitizers) of the same version.
clang_runtime_package() {
  local major
  major="$(clang_major)"
  if [ -n "$major" ]; then echo "libclang-rt-$major-dev"; else echo "libclang-rt-dev"; fi
}

if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
  echo "setup: this is not a Debian system (no dpkg or apt-get); install by hand the" \
       "equivalents of these Debian packages: ${packages[*]}" >&2
  exit 1
fi

missing=()
for p in "${packages[@]}"; do installed "$p" || missing+=("$p"); done
add_i386=false
if $runs_32bit; then
  for p in "${release_wine_packages[@]}"; do installed "$p" || missing+=("$p"); done
  dpkg --print-foreign-architectures | grep -qx i386 || add_i386=true
fi
if [ "$purpose" = test ] && installed clang; then
  rt="$(clang_runtime_package)"
  installed "$rt" || missing+=("$rt")
fi

if [ ${#missing[@]} -gt 0 ] || { [ "$purpose" = test ] && ! installed clang; }; then
  sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null; then
      sudo=(sudo)
    else
      want=("${missing[@]}")
      [ "$purpose" = test ] && ! installed clang && want+=("$(clang_runtime_package)")
      echo "setup: these Debian packages are missing: ${want[*]}" >&2
      echo "setup: there is no sudo here and you are not root; as root, run:" >&2
      arch=""
      $add_i386 && arch="dpkg --add-architecture i386 && "
      echo "  ${arch}apt-get update && apt-get install --no-install-recommends ${want[*]}" >&2
      exit 1
    fi
  fi
  # Packages of the i386 architecture are found only once dpkg takes it, before the update.
  if $add_i386; then "${sudo[@]}" dpkg --add-architecture i386; fi
  "${sudo[@]}" apt-get update -qq
  if [ "$purpose" = test ] && ! installed clang; then
    rt="$(clang_runtime_package)"
    installed "$rt" || missing+=("$rt")
  fi
  echo "installing: ${missing[*]}"
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
fi

# Every tool the command runs, with the package that brings it.
tools=(cmake:cmake make:make x86_64-w64-mingw32-g++:g++-mingw-w64-x86-64
       x86_64-w64-mingw32-windres:binutils-mingw-w64-x86-64 /usr/lib/wine/wine64:wine64
       /usr/lib/wine/wineserver:libwine fc-list:fontconfig Xvfb:xvfb)
case "$purpose" in
  release) tools=(cmake:cmake make:make i686-w64-mingw32-g++:g++-mingw-w64-i686
                  i686-w64-mingw32-windres:binutils-mingw-w64-i686
                  i686-w64-mingw32-objdump:binutils-mingw-w64-i686
                  i686-w64-mingw32-strip:binutils-mingw-w64-i686 python3:python3) ;;
  test) tools+=(g++:g++ i686-w64-mingw32-g++:g++-mingw-w64-i686
                i686-w64-mingw32-objdump:binutils-mingw-w64-i686
                i686-w64-mingw32-strip:binutils-mingw-w64-i686
                python3:python3 clang++:clang xdotool:xdotool import:imagemagick
                convert:imagemagick ccache:ccache)
        if $runs_32bit; then tools+=(/usr/lib/wine/wine:wine32:i386); fi ;;
esac
# The static zlib of each build the command makes, with the package that brings it.
zlibs=(/usr/x86_64-w64-mingw32/lib/libz.a:libz-mingw-w64-dev)
case "$purpose" in
  release) zlibs=(/usr/i686-w64-mingw32/lib/libz.a:libz-mingw-w64-dev) ;;
  test) zlibs+=(/usr/i686-w64-mingw32/lib/libz.a:libz-mingw-w64-dev /usr/include/zlib.h:zlib1g-dev) ;;
esac
status=0
for entry in "${zlibs[@]}"; do
  file="${entry%%:*}" package="${entry#*:}"
  if [ ! -f "$file" ]; then
    echo "setup: $file is missing (install the Debian package $package)" >&2
    status=1
  fi
done
for entry in "${tools[@]}"; do
  tool="${entry%%:*}" package="${entry#*:}"  # a package may name its architecture (wine32:i386)
  if ! command -v "$tool" >/dev/null; then
    echo "setup: $tool is missing (install the Debian package $package)" >&2
    status=1
  fi
done
if [ "$purpose" != release ] && ! fc-list 2>/dev/null | grep 'LiberationSans-Regular' >/dev/null; then
  echo "setup: the font Liberation Sans is missing (install the Debian package fonts-liberation)" >&2
  status=1
fi
if [ "$purpose" = test ]; then
  if [ ! -f /usr/include/gtest/gtest.h ]; then
    echo "setup: GoogleTest is missing (install the Debian package libgtest-dev)" >&2
    status=1
  fi
  fuzzer="$(clang++ -print-file-name=libclang_rt.fuzzer-x86_64.a 2>/dev/null || true)"
  if [ ! -f "$fuzzer" ]; then
    echo "setup: the clang runtime with libFuzzer is missing (install the Debian package" \
         "$(clang_runtime_package))" >&2
    status=1
  fi
fi
exit $status
