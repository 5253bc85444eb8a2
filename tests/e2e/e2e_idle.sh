#!/usr/bin/env bash
# End to end: a stopped prompter with nothing changing does not wake up. Counts the
# voluntary context switches (each is a wake-up from sleep) of all the program's threads
# over 3 s under Xvfb, after the window has settled; a 10 ms timer alone gives about 300.
#   e2e_idle.sh /path/to/tellora
set -euo pipefail

E2E_TOOLS="xdotool"
source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"

write_script 400
start_program_or_fail "$script"

wakeups() {
    local sum=0 task
    for task in /proc/"$pid"/task/*; do
        sum=$((sum + $(awk '/^voluntary_ctxt_switches/ {print $2}' "$task/status" 2>/dev/null || echo 0)))
    done
    echo "$sum"
}

sleep 2 # the script loaded and shown, the first frames painted
before=$(wakeups)
sleep 3
after=$(wakeups)
count=$((after - before))
echo "wake-ups while idle for 3 s: $count"
if ((count > 15)); then
    echo "FAIL: an idle, stopped prompter keeps waking up"
    exit 1
fi
echo "PASS"
