#!/usr/bin/env bash
# Set up, build and run every test. Window tests use Qt's offscreen platform; the
# end-to-end test starts its own Xvfb server, so no display is needed.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$here/scripts/setup.sh"
cd "${TELLORA_BUILD_DIR:-$here/build}"
export QT_QPA_PLATFORM=offscreen
ctest --output-on-failure --parallel "$(nproc)" --timeout 300
