#!/usr/bin/env bash
# End to end: a script named on the command line that cannot be opened leaves the kept one.
#   e2e_session_named.sh /path/to/tellora
# 1. A run keeps "yesterday's speech" (Esc).
# 2. A start naming a file that is not there says it could not be opened; SIGTERM while
#    that box stands ends the program, and the session still holds yesterday's speech.
# 3. Again, the box answered and the program ended with Esc: the same.
set -euo pipefail

E2E_TOOLS="xdotool python3"
source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"

write_script 3 "Line %d of yesterday's speech."
missing=$work/no-such-script.txt

text() { python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["text"])' "$session"; }

start_program_or_fail "$script"
focus_window
sleep 0.3
key Escape
wait_exit || fail "the program did not end"
kept=$(text)
[[ $kept == "Line 1 of yesterday's speech."* ]] || fail "the script was not kept: $kept"

# --- 2. SIGTERM while the failure is told --------------------------------------------
start_program_or_fail "$missing"
wait_window '^Open Script$' 10 >/dev/null || fail "no word that $missing could not be opened"
kill -TERM "$pid"
wait_exit || fail "SIGTERM did not end the program"
[[ $status -eq 0 ]] || fail "SIGTERM: exit status $status"
[[ $(text) == "$kept" ]] || fail "SIGTERM: the kept script was replaced by: $(text | head -c 200)"

# --- 3. The failure answered, then Esc -----------------------------------------------
start_program_or_fail "$missing"
box=$(wait_window '^Open Script$' 10) || fail "no word that $missing could not be opened"
focus_window "$box"
key Return
wait_window_gone '^Open Script$' || fail "the box did not go"
focus_window
sleep 0.3
key Escape
wait_exit || fail "Esc did not end the program"
[[ $(text) == "$kept" ]] || fail "Esc: the kept script was replaced by: $(text | head -c 200)"
echo "PASS: a named script that cannot be opened leaves the kept one"
