#!/usr/bin/env bash
# End to end: keys typed on a real X server drive the prompter, and Esc ends it cleanly.
#   e2e_keys.sh /path/to/tellora
# Runs its own Xvfb server (xvfb-run -a) and a throw-away XDG_CONFIG_HOME, opens a long
# script from the command line, presses End and checks that the script moved (the
# screen changed), presses Esc and checks that the program exited with status 0 and
# that the first start stored the nine default settings.
set -euo pipefail

E2E_TOOLS="xdotool import cmp"
source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"

# Far longer than the window, lines ending in CR LF, every line different.
write_script 400 'Line %d of the speech, read aloud at an even pace.'

start_program_or_fail "$script"

# Takes a screenshot into $1 as soon as two in a row agree (the window has settled).
settled_shot() {
    local previous=$work/previous.ppm
    import -window root "$previous"
    for _ in $(seq 50); do
        sleep 0.1
        import -window root "$1"
        cmp -s "$previous" "$1" && return 0
        cp "$1" "$previous"
    done
    return 1
}

focus_window
settled_shot "$work/before.ppm" || fail "the window never stopped changing"

press_until_changed "$work/before.ppm" 10 End || fail "End did not move the script"

xdotool key --clearmodifiers Escape
wait_exit || fail "Esc did not end the program"
[[ $status -eq 0 ]] || fail "the program exited with status $status"

[[ -f $conf ]] || fail "no settings file at $conf"
for line in 'BackColor=&HC0FFFF' 'ForeColor=&H80000012&' 'FontName=MS Sans Serif' 'FontBold=False' \
    'FontItalic=False' 'FontSize=28' 'FontStrikethrough=False' 'FontUnderline=False' 'LineColor=&H0000C000&'; do
    grep -Fxq -- "$line" "$conf" || fail "the settings file lacks \"$line\": $(cat "$conf")"
done
echo "PASS: End moved the script, Esc ended the program with status 0, defaults stored"
