#!/usr/bin/env bash
# End to end: a real browser drives the prompter through the remote control.
#   e2e_remote_browser.sh /path/to/tellora
# Starts Tellora with --remote on 127.0.0.1 and the frame meter, then headless Chromium
# through chromedriver (WebDriver, spoken with curl): the phone page is opened, the code
# typed, Start pressed; the prompter must run (the frame meter says running=1) and the
# page's status must change; when Tellora goes and comes back, the page must reconnect by
# itself. Also prints how long a change made through the API takes to show on the page.
# Every connection stays on 127.0.0.1.
set -euo pipefail

E2E_TOOLS="chromium chromedriver curl"
source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"

driver_pid=
session=
stop_browser() {
    [[ -n $session ]] && curl -s -X DELETE "http://127.0.0.1:$driver_port/session/$session" >/dev/null 2>&1 || true
    [[ -n $driver_pid ]] && kill "$driver_pid" 2>/dev/null || true
    cleanup
}
trap stop_browser EXIT

fail() {
    echo "FAIL: $*"
    echo "--- program"
    sed 's/^/    /' "$work/program.log" | tail -20
    [[ -f $work/chromedriver.log ]] && { echo "--- chromedriver"; tail -20 "$work/chromedriver.log"; }
    exit 1
}

# A loopback port nobody listens on.
free_port() {
    local port
    for _ in $(seq 50); do
        port=$((20000 + RANDOM % 40000))
        if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
            echo "$port"
            return 0
        fi
    done
    return 1
}

write_script 400 'Line %d of the speech, read aloud at an even pace.'

code=E2ECODEABCDEFGHJKMNPQRST
TELLORA_REMOTE_TOKEN=$code start_program_or_fail --remote 127.0.0.1:0 --frame-stats "$script"
address=
for _ in $(seq 100); do
    address=$(sed -n 's/^Remote control: \(http:\/\/127\.0\.0\.1:[0-9]*\/\)$/\1/p' "$work/program.log" | head -n 1)
    [[ -n $address ]] && break
    sleep 0.1
done
[[ -n $address ]] || fail "the remote's address was not printed"

api() { # api PATH [JSON]
    if [[ $# -gt 1 ]]; then
        curl -s -H "Authorization: Bearer $code" -H 'Content-Type: application/json' -d "$2" "${address}${1#/}"
    else
        curl -s -H "Authorization: Bearer $code" "${address}${1#/}"
    fi
}

driver_port=$(free_port) || fail "no free port for chromedriver"
chromedriver --port="$driver_port" --log-path="$work/chromedriver.log" >/dev/null 2>&1 &
driver_pid=$!
for _ in $(seq 100); do
    curl -s "http://127.0.0.1:$driver_port/status" | grep -q '"ready":true' && break
    sleep 0.1
done

wd() { # wd METHOD PATH [JSON]
    curl -s -X "$1" -H 'Content-Type: application/json' ${3:+-d "$3"} "http://127.0.0.1:$driver_port$2"
}
value() { sed -n 's/^{"value":\(.*\)}$/\1/p'; }
element() {
    wd POST "/session/$session/element" "{\"using\":\"css selector\",\"value\":\"$1\"}" \
        | grep -o '"element-6066-11e4-a52e-4f735466cecf":"[^"]*"' | cut -d'"' -f4
}
js() { wd POST "/session/$session/execute/sync" "{\"script\":\"$1\",\"args\":[]}" | value; }
wait_js() { # wait_js SCRIPT EXPECTED: up to 10 s
    local got
    for _ in $(seq 100); do
        got=$(js "$1")
        [[ $got == "$2" ]] && return 0
        sleep 0.1
    done
    echo "last: $got"
    return 1
}

# Headless and cut off from everything but this computer: no first-run, sync, component
# updates or background requests, and any address but loopback goes to a closed proxy.
args='"--headless","--disable-gpu","--no-first-run","--disable-background-networking",'
args+='"--disable-component-update","--disable-sync","--no-default-browser-check",'
args+='"--proxy-server=127.0.0.1:9","--window-size=412,915",'
args+="\"--user-data-dir=$work/profile\""
# Root cannot use Chromium's sandbox; everyone else keeps it.
[[ $(id -u) -eq 0 ]] && args+=',"--no-sandbox"'
caps="{\"capabilities\":{\"alwaysMatch\":{\"browserName\":\"chrome\",\"goog:chromeOptions\":{\"binary\":\"$(command -v chromium)\",\"args\":[$args]}}}}"
session=$(wd POST /session "$caps" | grep -o '"sessionId":"[^"]*"' | cut -d'"' -f4)
[[ -n $session ]] || fail "chromedriver started no browser"

wd POST "/session/$session/url" "{\"url\":\"$address\"}" >/dev/null
field=$(element '#code')
[[ -n $field ]] || fail "the page shows no access code field"
# Typed as a person might: small letters, in groups.
typed=$(echo "$code" | tr 'A-Z' 'a-z' | sed 's/\(....\)/\1-/g; s/-$//')
wd POST "/session/$session/element/$field/value" "{\"text\":\"$typed\"}" >/dev/null
wd POST "/session/$session/element/$(element '#connect')/click" '{}' >/dev/null
wait_js "return document.getElementById('connection').textContent" '"Connected"' || fail "the page did not connect"
[[ $(js "return document.getElementById('state').textContent") == '"Stopped"' ]] || fail "the page does not show Stopped"

# A change made elsewhere (a tool's command) reaches the page by itself.
js "window.seen = null; new MutationObserver(() => { if (document.getElementById('speed').textContent.startsWith('12 ')) window.seen = Date.now(); }).observe(document.getElementById('speed'), {childList: true, characterData: true, subtree: true}); return 1" >/dev/null
sent=$(date +%s%3N)
api /api/v1/command '{"command":"SpeedSet","value":12}' | grep -q '"result":"done"' || fail "SpeedSet was not done"
seen=
for _ in $(seq 100); do
    seen=$(js "return window.seen")
    [[ $seen =~ ^[0-9]+$ ]] && break
    sleep 0.05
done
[[ $seen =~ ^[0-9]+$ ]] || fail "the page never showed the new speed"
latency=$((seen - sent))
echo "status reached the page $latency ms after the command was sent"
# Pushed, not polled: a second is far beyond any push and far below any poll worth having.
((latency < 1000)) || fail "the page took $latency ms to show a change"

start=$(element '#startStop')
[[ $(js "return document.getElementById('startStop').textContent") == '"Start"' ]] || fail "the button does not say Start"
before=$(grep -c 'running=1' "$work/program.log" || true)
wd POST "/session/$session/element/$start/click" '{}' >/dev/null
wait_js "return document.getElementById('state').textContent" '"Running"' || fail "the page's status did not change to Running"
[[ $(js "return document.getElementById('startStop').textContent") == '"Stop"' ]] || fail "the button does not say Stop"
api /api/v1/status | grep -q '"running":true' || fail "the prompter does not run"

# The frame meter prints once a second; the prompter really moves the script.
for _ in $(seq 50); do
    (($(grep -c 'frame-stats surface=operator .*running=1' "$work/program.log" || true) > before)) && break
    sleep 0.1
done
line=$(grep 'frame-stats surface=operator .*running=1' "$work/program.log" | tail -n 1)
[[ -n $line ]] || fail "the frame meter never said running=1"
echo "frame meter: $line"
mean=$(echo "$line" | sed -n 's/.*mean_px=\([0-9.]*\).*/\1/p')
[[ $mean != 0.00 ]] || fail "the script did not move: $line"

wd POST "/session/$session/element/$start/click" '{}' >/dev/null
wait_js "return document.getElementById('state').textContent" '"Stopped"' || fail "Stop from the page did not show"
api /api/v1/status | grep -q '"running":false' || fail "the prompter did not stop"

# The page comes back by itself after the connection drops: Tellora goes away and
# returns on the same address.
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=
wait_js "return document.getElementById('connection').textContent" '"Reconnecting..."' \
    || fail "the page did not notice that the connection had gone"
port=${address##*:}
port=${port%/}
E2E_LOG=program2.log TELLORA_REMOTE_TOKEN=$code start_program --remote "127.0.0.1:$port" "$script"
[[ -n $window ]] || fail "Tellora did not start again"
wait_js "return document.getElementById('connection').textContent" '"Connected"' \
    || fail "the page did not reconnect by itself"
[[ $(js "return document.getElementById('state').textContent") == '"Stopped"' ]] || fail "no status after reconnecting"
echo "PASS: the phone page drove the prompter and reconnected by itself"
