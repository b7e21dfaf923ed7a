#!/usr/bin/env bash
# Installs what the web build needs and builds its libraries once per machine.
#   scripts/web_deps.sh build   emscripten and the libraries (./run.sh --web)
#   scripts/web_deps.sh test    also Chromium for the browser tests
# Prints the folder holding the built libraries (include/, lib/) on its last line.
#
# The libraries (zlib, libpng, freetype, SDL2, SDL2_ttf, SDL2_mixer, SDL2_image)
# are built from Debian's own source packages, fetched with apt-get source
# through a private apt configuration: the machine's apt set-up is never touched.
# They land in a cache outside the clone, keyed by the versions the desktop build
# uses, so later runs (and CI on the same machine) reuse them.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
mode=${1:-build}

packages=(emscripten nodejs dpkg-dev cmake ninja-build make python3 nlohmann-json3-dev fonts-dejavu-core
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev libfreetype-dev libpng-dev zlib1g-dev)
[ "$mode" = test ] && packages+=(chromium)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" != 0 ]; then
    echo "Missing packages: ${missing[*]}" >&2
    echo "Install them with:  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}" >&2
  log=$(mktemp)
  if ! { flock /tmp/hb-apt.lock apt-get update -qq &&
         DEBIAN_FRONTEND=noninteractive flock /tmp/hb-apt.lock apt-get install -y -qq "${missing[@]}"; } >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    exit 1
  fi
  rm -f "$log"
fi

# Each library: Debian source package, the binary package whose version it must match.
sources=(zlib:zlib1g-dev libpng1.6:libpng-dev freetype:libfreetype-dev libsdl2:libsdl2-dev
  libsdl2-ttf:libsdl2-ttf-dev libsdl2-mixer:libsdl2-mixer-dev libsdl2-image:libsdl2-image-dev)
version_of() { dpkg-query -W -f='${Version}' "$1"; }

keytext="emscripten $(version_of emscripten)"
for s in "${sources[@]}"; do keytext+=" ${s%%:*}=$(version_of "${s#*:}")"; done
keytext+=" recipe $(sha256sum "$0" | cut -c1-16)"
key=$(printf '%s' "$keytext" | sha256sum | cut -c1-16)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/heartbox-web
prefix=$cache/$key
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

jobs=${HB_JOBS:-$(nproc 2>/dev/null || echo 2)}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rm -rf "$prefix"
mkdir -p "$prefix/include" "$prefix/lib" "$prefix/share/cmake"
log=$work/build.log
echo "Building the web libraries into $prefix (once per machine; the log: a failure prints it)" >&2
fail() {
  echo "web libraries: $1 failed; its log:" >&2
  tail -n 60 "$log" >&2
  exit 1
}

# A private apt set-up that lists Debian's source packages from the same archive
# the machine uses.
apt_dir=$work/apt
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial"
found_src=0
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  grep -q 'deb.debian.org\|debian' "$f" || continue
  sed 's/^Types:.*/Types: deb-src/' "$f" >"$apt_dir/sources.list.d/$(basename "$f")"
  found_src=1
done
if [ -f /etc/apt/sources.list ] && grep -q '^deb ' /etc/apt/sources.list; then
  grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' >"$apt_dir/sources.list.d/main.list"
  found_src=1
fi
if [ $found_src = 0 ]; then
  echo "deb-src http://deb.debian.org/debian bookworm main" >"$apt_dir/sources.list.d/main.list"
fi
apt_opts=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt_dir/sources.list.d"
  -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache::Archives="$work/archives" -o APT::Sandbox::User=root)
mkdir -p "$work/archives/partial"
apt-get "${apt_opts[@]}" update -qq >>"$log" 2>&1 || fail "apt-get update of the source lists"

src=$work/src
mkdir -p "$src"
for s in "${sources[@]}"; do
  name=${s%%:*}
  want=$(version_of "${s#*:}")
  (cd "$src" && { apt-get "${apt_opts[@]}" source -qq --download-only "$name=$want" ||
                  apt-get "${apt_opts[@]}" source -qq --download-only "$name"; }) >>"$log" 2>&1 ||
    fail "apt-get source $name"
done
(cd "$src" && for d in *.dsc; do dpkg-source --no-check -x "$d" >>"$log" 2>&1 || exit 1; done) ||
  fail "unpacking the sources"
dir_of() { find "$src" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -n 1; }

cmake_lib() {  # folder, then options
  local from=$1
  shift
  emcmake cmake -S "$from" -B "$from/build-web" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >>"$log" 2>&1 &&
    ninja -C "$from/build-web" -j"$jobs" install >>"$log" 2>&1
}

# zlib's CMake wants a Windows resource file Debian's tarball lacks; its configure works.
z=$(dir_of zlib)
(cd "$z" && emconfigure ./configure --static --prefix="$prefix" && emmake make -j"$jobs" install) >>"$log" 2>&1 ||
  fail zlib
cmake_lib "$(dir_of libpng1.6)" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" ||
  fail libpng
cmake_lib "$(dir_of freetype)" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON \
  -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" ||
  fail freetype
cmake_lib "$(dir_of libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF || fail SDL2
cmake_lib "$(dir_of libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
  -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2" || fail SDL2_ttf
# The game's sounds are made in code: no codec is needed.
cmake_lib "$(dir_of libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF \
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
  -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON || fail SDL2_mixer
cmake_lib "$(dir_of libsdl2-image)" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF \
  -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF \
  -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF \
  -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF || fail SDL2_image

# Header-only JSON and the font, from the machine's own packages.
cp -r /usr/include/nlohmann "$prefix/include/"
cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
mkdir -p "$prefix/fonts"
cp /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "$prefix/fonts/"
printf '%s\n' "$keytext" >"$prefix/versions.txt"
touch "$prefix/.complete"
# Builds for versions no longer in use, and broken attempts, go.
for d in "$cache"/*/; do
  [ "${d%/}" = "$prefix" ] || rm -rf "${d%/}"
done
echo "$prefix"
