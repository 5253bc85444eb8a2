#!/usr/bin/env bash
# Set up, build and run every test. Window tests use Qt's offscreen platform; the
# end-to-end test starts its own Xvfb server, so no display is needed.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$here/scripts/setup.sh"
cd "${TELLORA_BUILD_DIR:-$here/build}"
export QT_QPA_PLATFORM=offscreen
if [[ "${TELLORA_SANITIZE:-0}" == 1 ]]; then
    export LSAN_OPTIONS="suppressions=$here/scripts/lsan.supp:print_suppressions=0"
fi
ctest --output-on-failure --parallel "$(nproc)" --timeout 300
