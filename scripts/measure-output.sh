#!/usr/bin/env bash
# Measures the talent output against the operator window alone, side by side in one run
# (a documented run, not part of the tests): two X screens of 1920x1080, the main window
# 1920x1080 on the first, a 1 MB script at speed 16. Alternates phases of the operator
# alone and of both windows (F11 opens and closes the output) and prints, per phase, the
# program's CPU (percent of one core, from /proc) and what the frame meter saw. Then, as a
# reference, bare Qt doing only the scrolling (bench/bare_windows) with one window and with
# two, and the ratio of two windows to one for both.
#   scripts/measure-output.sh [SECONDS-PER-PHASE]   (default 10)
# The build directory is TELLORA_BUILD_DIR or build/.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${TELLORA_BUILD_DIR:-$here/build}"
program="$build/src/tellora"
bare="$build/bench/bare_windows"
seconds=${1:-10}

if [[ -z ${TELLORA_MEASURE_UNDER_XVFB:-} ]]; then
    exec env TELLORA_MEASURE_UNDER_XVFB=1 xvfb-run -a -s "-screen 0 1920x1080x24 -screen 1 1920x1080x24" \
        bash "$0" "$@"
fi

work=$(mktemp -d)
pid=
trap '[[ -n $pid ]] && kill $pid 2>/dev/null; sleep 0.2; rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=xcb
mkdir -m 700 "$work/runtime"
python3 - "$work/script.txt" <<'PY'
import sys
line = "The presenter reads this sentence aloud, word by word, at an even pace, line {}.\r\n"
text, i = [], 0
while sum(map(len, text)) < 1 << 20:
    i += 1
    text.append(line.format(i))
open(sys.argv[1], "w").write("".join(text))
PY
"$program" --frame-stats "$work/script.txt" 2>"$work/stats.log" &
pid=$!
window=
for _ in $(seq 300); do
    window=$(xdotool search --onlyvisible --name '^Tellora$' 2>/dev/null | head -n 1) || true
    [[ -n $window ]] && break
    sleep 0.1
done
[[ -n $window ]] || { echo "no window"; exit 1; }
xdotool windowsize --sync "$window" 1920 1080
sleep 2 # the layout of the 1 MB script at the new width
for _ in $(seq 20); do xdotool key --window "$window" Right; done
xdotool key --window "$window" space

# The X server copies the pixels the windows move and show: its CPU is told apart.
xserver=$(pgrep -f "^Xvfb ${DISPLAY}( |$)" | head -n 1)
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)
declare -A cpus
phase() { # name [pid]: CPU over the phase after its first second, and the meter's lines in it
    local name=$1 pid=${2:-$pid}
    sleep 1
    local from=$(wc -l <"$work/stats.log") t0=$(ticks "$pid") x0=$(ticks "$xserver") s0=$(date +%s.%N)
    sleep "$seconds"
    local t1=$(ticks "$pid") x1=$(ticks "$xserver") s1=$(date +%s.%N)
    local cpu=$(echo "scale=1; 100 * ($t1 - $t0) / $hz / ($s1 - $s0)" | bc)
    local xcpu=$(echo "scale=1; 100 * ($x1 - $x0) / $hz / ($s1 - $s0)" | bc)
    echo "PHASE $name cpu=${cpu}% xserver=${xcpu}%"
    cpus[$name]=$cpu
    [[ $name == bare-* ]] && return
    tail -n +"$((from + 1))" "$work/stats.log" | head -n "$((2 * seconds))" |
        awk -v name="$name" '{
            split($2, s, "="); split($3, f, "="); split($4, px, "="); split($6, m, "=");
            split($7, st, "=");
            n[s[2]]++; frames[s[2]] += f[2]; moved[s[2]] += px[2]; still[s[2]] += st[2];
            if (m[2] > worst[s[2]]) worst[s[2]] = m[2] }
            END { for (k in n) printf "  %s: %d lines, %.1f frames/s, mean %.2f px/frame, longest interval %.1f ms, still %d\n",
                  k, n[k], frames[k] / n[k], moved[k] / n[k], worst[k], still[k] }'
}
# TELLORA_MEASURE_PERF=FILE: a profile of the last phase with both windows.
for round in 1 2; do
    phase "operator-alone-$round"
    xdotool key --window "$window" F11
    if [[ $round == 2 && -n ${TELLORA_MEASURE_PERF:-} ]]; then
        perf record --call-graph dwarf,32768 -F 1000 -o "$TELLORA_MEASURE_PERF" -p "$pid" -- sleep "$((seconds + 1))" >/dev/null 2>&1 &
        perfpid=$!
    fi
    phase "both-$round"
    [[ -n ${perfpid:-} ]] && wait "$perfpid"
    xdotool key --window "$window" F11
done
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=
[[ -x $bare ]] || { echo "no $bare: bare Qt not measured"; exit 0; }
mean_px=$(awk '{ split($4, px, "="); sum += px[2]; n++ } END { printf "%.2f", n ? sum / n : 3 }' "$work/stats.log")
for round in 1 2; do
    for count in 1 2; do
        "$bare" "$count" "$mean_px" &
        pid=$!
        sleep 2 # shown and painted once
        phase "bare-$count-$round"
        kill "$pid"
        wait "$pid" 2>/dev/null || true
        pid=
    done
done
ratio() { echo "scale=2; ($1 + $2) / ($3 + $4)" | bc; }
echo "RATIO tellora both/alone $(ratio "${cpus[both-1]}" "${cpus[both-2]}" "${cpus[operator-alone-1]}" "${cpus[operator-alone-2]}")"
echo "RATIO bare two/one $(ratio "${cpus[bare-2-1]}" "${cpus[bare-2-2]}" "${cpus[bare-1-1]}" "${cpus[bare-1-2]}")"
