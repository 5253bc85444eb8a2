#!/usr/bin/env bash
# Installs the Debian packages that are missing (apt-get update only when one is), then
# configures and builds Tellora in build/ (or $TELLORA_BUILD_DIR). Safe to run again:
# nothing is reinstalled and the build is incremental.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${TELLORA_BUILD_DIR:-$here/build}
build_type=${TELLORA_BUILD_TYPE:-Release}

missing=()
while read -r pkg; do
    [[ -z "$pkg" || "$pkg" == \#* ]] && continue
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$pkg")
    fi
done < "$here/scripts/packages.txt"

if ((${#missing[@]})); then
    echo "Installing missing packages: ${missing[*]}"
    sudo=""
    if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
    $sudo apt-get -o DPkg::Lock::Timeout=600 update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends "${missing[@]}"
fi

extra=()
if [[ "${TELLORA_SANITIZE:-0}" == 1 ]]; then
    extra+=(-DTELLORA_SANITIZE=ON)
    build_type=Debug
fi
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE="$build_type" "${extra[@]}"
cmake --build "$build" --parallel "$(nproc)"
