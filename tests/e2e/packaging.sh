#!/usr/bin/env bash
# Installs Tellora into a temporary prefix and builds its Debian package, then checks what a
# desktop needs of them: valid launcher and AppStream files that point at the installed program
# and icon, the help page with every picture it shows, the package's contents and dependencies,
# and a program that reports its version. Runs as root without a display.
# Usage: packaging.sh BUILD_DIR VERSION
set -uo pipefail
build=$(cd "$1" && pwd)
version=$2
app=io.github.tellora.Tellora

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
passed=0
failed=0
check() {
    local what=$1
    shift
    if "$@" >"$tmp/out" 2>&1; then
        passed=$((passed + 1))
        echo "ok   $what"
    else
        failed=$((failed + 1))
        echo "FAIL $what"
        sed 's/^/     /' "$tmp/out"
    fi
}

prefix=$tmp/prefix
check "cmake --install into a temporary prefix" cmake --install "$build" --prefix "$prefix"

installed=(
    bin/tellora
    share/applications/$app.desktop
    share/metainfo/$app.metainfo.xml
    share/icons/hicolor/scalable/apps/$app.svg
    share/icons/hicolor/256x256/apps/$app.png
    share/tellora/help/index.html
    share/man/man1/tellora.1.gz
    share/doc/tellora/copyright
    share/doc/tellora/changelog.gz
)
for f in "${installed[@]}"; do
    check "installed $f" test -f "$prefix/$f"
done

desktop=$prefix/share/applications/$app.desktop
check "desktop-file-validate" desktop-file-validate "$desktop"
check "appstreamcli validate" appstreamcli validate --no-net "$prefix/share/metainfo/$app.metainfo.xml"
# The tree check also ties the metainfo to its launcher and icon.
check "appstreamcli validate-tree" appstreamcli validate-tree --no-net "$prefix"

exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
check "launcher runs the installed program ($exec_name)" test -x "$prefix/bin/$exec_name"
icon_name=$(sed -n 's/^Icon=//p' "$desktop")
check "launcher icon ($icon_name) is installed" test -f "$prefix/share/icons/hicolor/scalable/apps/$icon_name.svg"
check "bitmap icon is 256 x 256" grep -q '256 x 256' <(file "$prefix/share/icons/hicolor/256x256/apps/$app.png")

help_dir=$prefix/share/tellora/help
missing_pictures() {
    local src status=0
    for src in $(grep -o 'src="[^"]*"' "$help_dir/index.html" | sed 's/^src="//; s/"$//'); do
        if [[ ! -f $help_dir/$src ]]; then
            echo "missing: $src"
            status=1
        fi
    done
    return $status
}
check "every picture of the help page is installed" missing_pictures

# The files lintian would ask for, checked here (lintian itself is too large to install).
man=$prefix/share/man/man1/tellora.1.gz
check "man page renders without a warning" bash -c "zcat '$man' | groff -man -ww -z 2>&1 | (! grep .)"
man_names_options() {
    local option text
    text=$(zcat "$man" | sed 's/\\-/-/g')
    for option in $(timeout 10 "$prefix/bin/tellora" --help | grep -o -- '--[a-z-]*' | sort -u); do
        grep -qF -- "$option" <<<"$text" || { echo "not in the man page: $option"; return 1; }
    done
}
check "man page names every option of --help" man_names_options
check "man page and changelog compressed without a time stamp" bash -c \
    "for f in '$man' '$prefix/share/doc/tellora/changelog.gz'; do [[ \$(od -An -tu4 -j4 -N4 \"\$f\") -eq 0 ]] || exit 1; done"
check "copyright file in the machine-readable format" \
    grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$prefix/share/doc/tellora/copyright"
check "changelog parses and names version $version" bash -c \
    "zcat '$prefix/share/doc/tellora/changelog.gz' > '$tmp/changelog' && test \"\$(dpkg-parsechangelog -l '$tmp/changelog' -S Version)\" = '$version'"
# Asked for help or the version, it answers without any display.
check "tellora --help without a display" bash -c \
    "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 10 '$prefix/bin/tellora' --help | grep -q -- --version"
check "tellora --version without a display" bash -c \
    "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 10 '$prefix/bin/tellora' --version | grep -qF '$version'"

check "tellora --version prints $version" \
    grep -qF "$version" <(QT_QPA_PLATFORM=offscreen timeout 10 "$prefix/bin/tellora" --version 2>&1)

# ctest runs after the build, so the package is made from what is built: naming a generator
# without cpack's "preinstall" step keeps cpack from rebuilding the whole tree, one file at a
# time, while other tests run from it.
check "cpack -G DEB" cpack -G DEB -B "$tmp/deb" --config "$build/CPackConfig.cmake" -D CPACK_CMAKE_GENERATOR=Ninja
deb=$(ls "$tmp"/deb/tellora_"$version"_*.deb 2>/dev/null | head -n 1)
check "package file tellora_${version}_<arch>.deb" test -n "$deb"
if [[ -n $deb ]]; then
    dpkg-deb -c "$deb" >"$tmp/contents"
    for f in "${installed[@]}"; do
        check "package holds /usr/$f" grep -q " \./usr/$f\$" "$tmp/contents"
    done
    check "package version is $version" test "$(dpkg-deb -f "$deb" Version)" = "$version"
    check "dependencies come from the linked libraries" grep -q 'libqt6widgets6' <(dpkg-deb -f "$deb" Depends)
    check "the SVG icon engine is a dependency" grep -q 'libqt6svg6' <(dpkg-deb -f "$deb" Depends)
    check "antiword is recommended" grep -q 'antiword' <(dpkg-deb -f "$deb" Recommends)
fi

echo "packaging: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
