#!/usr/bin/env bash
# End to end: the script is kept when the program ends and comes back at the next start.
#   e2e_session.sh /path/to/tellora
# 1. Opens a script, moves it, marks a stretch, presses Esc; a start without a file then
#    holds the same script, marker and place (its own session, written at its Esc, is the
#    same as the first one's).
# 2. Edits the script in Edit Text, waits five seconds and kills the program (SIGKILL):
#    the next start holds the edit.
# 3. SIGTERM ends the program with status 0 and keeps the script too.
set -euo pipefail

E2E_TOOLS="xdotool python3"
source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"

write_script 400 'Line %d of the speech.'

# Prints one field of a session file as JSON.
field() {
    python3 -c 'import json, sys; print(json.dumps(json.load(open(sys.argv[1]))[sys.argv[2]]))' "$1" "$2"
}

focus() { focus_window; sleep 0.3; }

# --- 1. Esc keeps script, marker and place ------------------------------------------
start_program_or_fail "$script"
focus
key Next Next Next
key F5 # marking: the caret is at the first line shown in the copy
key shift+Right shift+Right shift+Right shift+Right
key alt+m
key Escape
wait_exit || fail "the program did not end"
[[ $status -eq 0 ]] || fail "Esc: exit status $status"
[[ -f $session ]] || fail "no session kept at $session"
cp "$session" "$work/first.json"
[[ $(field "$work/first.json" markers) != "[]" ]] || fail "the marker was not kept: $(cat "$session")"
[[ $(field "$work/first.json" readingCharacter) -gt 0 ]] || fail "the place was not kept"

start_program_or_fail
sleep 1
focus
key Escape
wait_exit || fail "the program did not end"
for name in text markers colours readingCharacter speed directionUp; do
    [[ "$(field "$work/first.json" $name)" == "$(field "$session" $name)" ]] \
        || fail "$name did not come back: $(field "$work/first.json" $name | head -c 200) != $(field "$session" $name | head -c 200)"
done

# --- 2. SIGKILL five seconds after an edit -------------------------------------------
start_program_or_fail
focus
key F2
key Tab Tab Tab Tab ctrl+Home # Open, Save, Cancel, Done, then the text
xdotool type --delay 20 "EDITED "
sleep 0.2
key alt+d
sleep 5
kill -KILL "$pid"
wait "$pid" 2>/dev/null || true
pid=

start_program_or_fail
sleep 1
# --- 3. SIGTERM ends it politely, and what it writes then holds the edit again --------
kill -TERM "$pid"
wait_exit || fail "the program did not end"
[[ $status -eq 0 ]] || fail "SIGTERM: exit status $status"
[[ $(field "$session" text) == '"EDITED Line 1 of the speech.'* ]] \
    || fail "the edit did not come back: $(field "$session" text | head -c 100)"
[[ "$(field "$session" markers)" == "$(field "$work/first.json" markers)" ]] || fail "the marker was lost"
echo "PASS: Esc, SIGKILL and SIGTERM keep the script, its marker and place"
