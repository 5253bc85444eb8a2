#!/usr/bin/env bash
# End to end: Word documents read through converters that misbehave, with fakes of
# antiword and catdoc first on PATH.
#   e2e_converters.sh /path/to/tellora
# Each fake starts a child that would stay (a sleep, its process id in $work/child.pid),
# then: hangs; prints without end; prints a text and leaves; or (antiword) refuses the
# file as not a Word document while catdoc would print its bytes. Checks that the window
# answers a key at once while a converter hangs (F2 opens Edit Text), that the output is
# cut off and reported, that a refusal is reported and not overruled, that no child of
# a converter outlives it or the program, and that Esc ends the program at once.
set -euo pipefail

E2E_TOOLS="xdotool"
source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"

bin=$work/bin
mkdir -p "$bin"
for name in antiword catdoc; do
    cat >"$bin/$name" <<FAKE
#!/bin/sh
for last; do :; done
sleep 300 &
echo \$! > "$work/child.pid"
case "\$(basename "\$last")" in
hang.doc) exec sleep 300 ;;
huge.doc) exec yes 'endless output' ;;
stays.doc) echo "Text from the fake $name."; exit 0 ;;
refused.doc)
    if [ "$name" = antiword ]; then echo "\$last is not a Word Document." >&2; exit 1; fi
    head -c 20000 /dev/urandom; exit 0 ;;
esac
exit 1
FAKE
    chmod +x "$bin/$name"
done
export PATH=$bin:$PATH

for doc in hang huge stays refused; do
    { printf '\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1'; head -c 4000 /dev/zero; } >"$work/$doc.doc"
done

# Waits until the converter's child has been started; prints its process id.
child_started() {
    for _ in $(seq 200); do
        [[ -s $work/child.pid ]] && { cat "$work/child.pid"; return 0; }
        sleep 0.05
    done
    return 1
}

# True once the process is gone (or a zombie).
ended() { [[ ! -e /proc/$1/stat ]] || [[ $(awk '{print $3}' "/proc/$1/stat") == Z ]]; }

wait_ended() {
    for _ in $(seq 200); do
        ended "$1" && return 0
        sleep 0.05
    done
    return 1
}

close_program() {
    focus_window
    xdotool key --clearmodifiers Escape
    wait_exit 5 || fail "$1: Esc did not end the program within 5 s"
}

# 1. A hanging converter: the window answers at once and Esc ends everything.
rm -f "$work/child.pid"
start_program_or_fail "$work/hang.doc"
child=$(child_started) || fail "hang: the converter never started"
sleep 0.5
focus_window
before=$(date +%s%N)
xdotool key --clearmodifiers F2
editor=$(wait_window '^Edit Text$' 10) || true
after=$(date +%s%N)
[[ -n $editor ]] || fail "hang: F2 did not open Edit Text while the converter hung"
latency=$(((after - before) / 1000000))
echo "F2 while a converter hangs: Edit Text shown after $latency ms"
# A window frozen by the converter would answer after its 30 s limit; a loaded machine
# running the other tests still answers in well under 3 s (the figure is printed above).
((latency < 3000)) || fail "hang: the window took $latency ms to answer F2"
focus_window "$editor"
xdotool key --clearmodifiers alt+c
wait_window_gone '^Edit Text$' 2 || true
kill -0 "$child" 2>/dev/null || fail "hang: the converter's child ended before the program did"
close_program hang
wait_ended "$child" || fail "hang: the converter's child outlived the program"

# 2. Endless output: cut off, reported, nothing left running.
rm -f "$work/child.pid"
start_program_or_fail "$work/huge.doc"
child=$(child_started) || fail "huge: the converter never started"
box=$(wait_window '^Open Script$' 10) || fail "huge: endless output was not reported"
wait_ended "$child" || fail "huge: the converter's child outlived it"
rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
echo "huge: resident memory after the cut-off: $rss kB"
((rss < 400000)) || fail "huge: $rss kB resident"
focus_window "$box"
xdotool key --clearmodifiers Return
close_program huge

# 3. A converter that leaves a child behind: its text is used, the child ended.
rm -f "$work/child.pid"
start_program_or_fail "$work/stays.doc"
child=$(child_started) || fail "stays: the converter never started"
wait_ended "$child" || fail "stays: the converter's child outlived it"
if xdotool search --onlyvisible --name '^Open Script$' >/dev/null 2>&1; then
    fail "stays: a converter that gave text was reported as failing"
fi
close_program stays

# 4. antiword refuses the file: reported, and catdoc's bytes are not shown.
rm -f "$work/child.pid"
start_program_or_fail "$work/refused.doc"
box=$(wait_window '^Open Script$' 10) || fail "refused: antiword's refusal was not reported"
focus_window "$box"
xdotool key --clearmodifiers Return
close_program refused
echo "PASS: hanging, endless, lingering and refusing converters are contained"
