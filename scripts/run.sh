#!/usr/bin/env bash
# Set up, build and start Tellora.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$here/scripts/setup.sh"
exec "${TELLORA_BUILD_DIR:-$here/build}/src/tellora" "$@"
