#!/usr/bin/env bash
# End to end: a long script named on the command line, at a large font, gives a window at
# once and is shown in it.
#   e2e_large.sh /path/to/tellora
# A 1.25 MB script at 48 points: laid out before the window showed, at the width the
# script box has then, this took far longer than any test can wait. Checks that the
# window comes, that End then moves the script, and that Esc ends the program.
set -euo pipefail

E2E_TOOLS="xdotool import cmp"
source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"

mkdir -p "$(dirname "$conf")"
printf '[General]\nFontSize=48\n' >"$conf"

write_script 15000 'The presenter reads this line of the long script aloud, at an even pace, to the end. %d'

start_program_or_fail "$script"

# The script is in place once End moves what the window shows.
focus_window
import -window root "$work/before.ppm"
press_until_changed "$work/before.ppm" 120 End || fail "the script never moved to its end"

xdotool key --clearmodifiers Escape
wait_exit || fail "Esc did not end the program"
echo "PASS: the window came at once and the long script was shown"
