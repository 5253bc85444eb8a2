#!/usr/bin/env bash
# The remote control under load, a documented run (not part of the test suite):
#   bench/remote-load.sh BUILD_DIR [clients=50] [commands=2000] [seconds=10]
# Starts Tellora under its own Xvfb server with the remote on 127.0.0.1 and the frame
# meter, runs a long script at speed 16, then lets build/bench/remote_load send the
# commands over WebSockets. Prints the load's own figures, the frame meter's lines during
# the load, and the program's resident memory before, after and for ten seconds after
# the clients have gone. Everything stays on 127.0.0.1 and stops by itself.
set -euo pipefail
build=$(cd "${1:?usage: remote-load.sh BUILD_DIR [clients] [commands] [seconds]}" && pwd)
clients=${2:-50}
commands=${3:-2000}
seconds=${4:-10}
if [[ -z ${TELLORA_LOAD_UNDER_XVFB:-} ]]; then
    exec env TELLORA_LOAD_UNDER_XVFB=1 xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$@"
fi

work=$(mktemp -d)
pid=
trap '[[ -n $pid ]] && kill $pid 2>/dev/null; rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=xcb
for i in $(seq 1 5000); do
    printf 'Line %d of a long speech, read aloud at an even pace by the presenter.\r\n' "$i"
done >"$work/script.txt"

code=LOADTESTCODEABCDEFGHJKMN
TELLORA_REMOTE_TOKEN=$code "$build/src/tellora" --remote 127.0.0.1:0 --frame-stats "$work/script.txt" \
    >"$work/program.log" 2>&1 &
pid=$!
address=
for _ in $(seq 100); do
    address=$(sed -n 's/^Remote control: \(http:\/\/127\.0\.0\.1:[0-9]*\/\)$/\1/p' "$work/program.log" | head -n 1)
    [[ -n $address ]] && break
    sleep 0.1
done
[[ -n $address ]] || { echo "no address"; cat "$work/program.log"; exit 1; }
api() { curl -s -H "Authorization: Bearer $code" -H 'Content-Type: application/json' -d "$1" "${address}api/v1/command" >/dev/null; }
# Resident kB, all / heap and other anonymous memory / mapped files (libraries).
rss() { awk '/^VmRSS/ { a = $2 } /^RssAnon/ { b = $2 } /^RssFile/ { c = $2 } END { print a "(anon " b ", files " c ")" }' "/proc/$pid/status"; }

sleep 2
api '{"command":"SpeedSet","value":16}'
api '{"command":"Start"}'
sleep 3
# TELLORA_LOAD_WARMUP=1: one client and one command first, so that what Qt sets up once
# for the first WebSocket is in the start level (it loads its TLS plugin and OpenSSL even
# for plain connections: about 4 MB of mapped library files).
if [[ -n ${TELLORA_LOAD_WARMUP:-} ]]; then
    echo "start level before the warm-up: $(rss)kB"
    "$build/bench/remote_load" "ws://${address#http://}api/v1/live" "$code" 1 1 1 >/dev/null
    sleep 2
fi
before=$(rss)
mark=$(wc -l <"$work/program.log")
status=0
for round in $(seq "${TELLORA_LOAD_ROUNDS:-1}"); do
    # clients=0: the same time without clients, to tell the prompter's own memory from the remote's.
    if ((clients == 0)); then
        sleep $((seconds + 1))
        continue
    fi
    "$build/bench/remote_load" "ws://${address#http://}api/v1/live" "$code" "$clients" "$commands" "$seconds" \
        | tee "$work/load.log" || status=$?
    ((round > 1)) && echo "resident memory after round $round: $(rss)kB"
done
during=$(tail -n +"$mark" "$work/program.log" | grep 'frame-stats surface=operator' || true)
after=$(rss)
samples=
for s in $(seq 1 10); do
    sleep 1
    samples+="${s}s=$(rss)kB "
done
echo "frame meter during the load:"
echo "$during" | sed 's/^/    /'
echo "$during" | sed -n 's/.*max_interval_ms=\([0-9.]*\).*running=\(.\)/\1 \2/p' \
    | awk '{ if ($1 > m) m = $1; if ($2 != 1) r = 1 } END { printf "longest frame interval: %s ms%s\n", m, r ? " (not all running=1)" : "" }'
echo "display frames per second (frame meter): $(echo "$during" | sed -n 's/.*frames=\([0-9]*\).*/\1/p' | sort -n | uniq -c | sort -rn | head -n 1 | awk '{ print $2 }')"
echo "resident memory: before=${before}kB right_after=${after}kB then $samples"
api '{"command":"Stop"}'
exit "$status"
