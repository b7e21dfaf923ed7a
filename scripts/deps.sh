#!/usr/bin/env bash
# Installs the Debian packages the build needs, when any is missing.
# Run by run.sh and test.sh; $1 is "play" or "test". Both paths can make the
# Debian package (cpack needs file and dpkg-shlibdeps for it); the test path
# also checks the package and its metadata with the validators.
set -euo pipefail

HB_PACKAGES=(g++ cmake ninja-build pkg-config libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libsdl2-image-dev libfontconfig-dev fonts-dejavu-core nlohmann-json3-dev file dpkg-dev)
if [ "${1:-play}" = test ]; then
  HB_PACKAGES+=(googletest libgtest-dev libbenchmark-dev lintian appstream desktop-file-utils)
fi

missing=()
for p in "${HB_PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" = 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    # apt's progress is kept out of the way; shown only when it fails.
    log=$(mktemp)
    if ! { apt-get update -qq && apt-get install -y -qq "${missing[@]}"; } >"$log" 2>&1; then
      cat "$log" >&2
      rm -f "$log"
      exit 1
    fi
    rm -f "$log"
  else
    echo "Missing packages: ${missing[*]}" >&2
    # A minimal Debian has no sudo: name it only where it exists.
    if command -v sudo >/dev/null 2>&1; then
      echo "Install them with:  sudo apt-get install -y ${missing[*]}" >&2
      echo "(or, as root: apt-get install -y ${missing[*]})" >&2
    else
      echo "Install them as root: apt-get install -y ${missing[*]}" >&2
    fi
    exit 1
  fi
fi
