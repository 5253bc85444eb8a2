#!/usr/bin/env bash
# End to end: the nine appearance settings survive starting and closing the real program.
#   e2e_settings.sh /path/to/tellora
# Runs its own Xvfb server (xvfb-run -a) and a throw-away XDG_CONFIG_HOME.
set -euo pipefail

E2E_TOOLS="xdotool"
source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Starts the program, waits for its main window, closes it with Escape and waits for the
# process to end. Returns non-zero (after saying why) when any of that does not happen.
# With notice=allow, a message box the program raises about the settings file (titled
# "Settings") is acknowledged with Return first.
run_once() {
    local label=$1 notice=${2:-none} status=0 box=
    E2E_LOG=$label.log start_program
    if [[ -z $window ]]; then
        fail "$label: no window named Tellora appeared"
        sed 's/^/    /' "$work/$label.log"
        return 1
    fi
    if [[ $notice == allow ]]; then
        if box=$(wait_window '^Settings$'); then
            focus_window "$box"
            xdotool key Return
            wait_window_gone '^Settings$' || true
        fi
    elif xdotool search --onlyvisible --name '^Settings$' >/dev/null 2>&1; then
        fail "$label: a settings message appeared on a clean start"
    fi
    focus_window
    xdotool key Escape
    if ! wait_exit; then
        fail "$label: Escape did not close the program"
        return 1
    fi
    if [[ $status -ne 0 ]]; then
        fail "$label: the program ended with status $status"
        sed 's/^/    /' "$work/$label.log"
        return 1
    fi
}

# The nine keys of section [General] as sorted key=value lines.
nine_values() {
    awk -v keys="BackColor ForeColor FontName FontBold FontItalic FontSize FontStrikethrough FontUnderline LineColor" '
        BEGIN { n = split(keys, k, " "); for (i = 1; i <= n; i++) wanted[k[i]] = 1 }
        /^\[/ { general = ($0 == "[General]"); next }
        general {
            eq = index($0, "=")
            if (eq > 0) {
                key = substr($0, 1, eq - 1)
                if (key in wanted) print key "=" substr($0, eq + 1)
            }
        }' "$1" | sort
}

# Whether a stored text is one the program itself would read back as intended.
valid_value() {
    local key=$1 value=$2
    case $key in
        BackColor | ForeColor | LineColor)
            [[ $value =~ ^-?[0-9]+$ || $value =~ ^\&H[0-9A-Fa-f]{1,8}\&?$ ]] ;;
        FontSize) [[ $value =~ ^[0-9]+$ && $value -ge 1 && $value -le 32767 ]] ;;
        FontName) [[ -n $value ]] ;;
        *) [[ $value == True || $value == False ]] ;;
    esac
}

expected_defaults=$(printf '%s\n' \
    'BackColor=&HC0FFFF' 'ForeColor=&H80000012&' 'FontName=MS Sans Serif' 'FontBold=False' \
    'FontItalic=False' 'FontSize=28' 'FontStrikethrough=False' 'FontUnderline=False' \
    'LineColor=&H0000C000&' | sort)

# 1. First start with no settings: exactly the nine defaults; a second start keeps them.
if run_once first; then
    if [[ ! -f $conf ]]; then
        fail "first start wrote no settings file at $conf"
    else
        first=$(nine_values "$conf")
        [[ $first == "$expected_defaults" ]] \
            || fail "first start: expected the nine default texts, found:"$'\n'"$first"
        if run_once second; then
            second=$(nine_values "$conf")
            [[ $second == "$first" ]] \
                || fail "second start changed the settings:"$'\n'"$first"$'\n'"--- became ---"$'\n'"$second"
        fi
    fi
fi

# 2. A settings file turned into garbage: the program starts and leaves nine valid values.
mkdir -p "$(dirname "$conf")"
for round in 1 2 3 4; do
    for byte in $(seq 0 255); do printf "\\x$(printf %02x "$byte")"; done
done >"$conf"
printf '\n[General]\nFontSize=\x01\x02zz\nForeColor=&Hxyz\n' >>"$conf"
if run_once garbage allow; then
    values=$(nine_values "$conf")
    [[ $(wc -l <<<"$values") -eq 9 ]] || fail "garbage file: not all nine keys afterwards:"$'\n'"$values"
    while IFS= read -r line; do
        [[ -z $line ]] && continue
        valid_value "${line%%=*}" "${line#*=}" || fail "garbage file: invalid value afterwards: $line"
    done <<<"$values"
fi

if [[ $failures -ne 0 ]]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "PASS: settings kept across restarts and repaired after garbage"
