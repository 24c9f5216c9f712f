#!/usr/bin/env bash
# Installs a build folder into a temporary root, as the package installs it,
# checks the installed desktop files with the desktop's own validators, and
# runs the installed tallowick-cli from another folder.
#   check_install.sh <build folder> <version>
set -euo pipefail
build=$(realpath "$1")
version=$2

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
usr=$root/usr

fail() {
    echo "check_install: $*" >&2
    exit 1
}

for program in tallowick tallowick-cli; do
    [ -x "$usr/bin/$program" ] || fail "usr/bin/$program is not installed"
done

desktop=("$usr"/share/applications/*.desktop)
[ ${#desktop[@]} -eq 1 ] || fail "expected one menu entry, found: ${desktop[*]}"
desktop-file-validate "$desktop"
appstreamcli validate --no-net "$usr"/share/metainfo/*.metainfo.xml

# The entry's icon is in the hicolor theme at 48 x 48, the size every theme
# falls back to, and each PNG has the size of the folder it is in.
icon=$(sed -n 's/^Icon=//p' "$desktop")
[ -f "$usr/share/icons/hicolor/48x48/apps/$icon.png" ] || fail "no 48x48 icon named $icon"
for png in "$usr"/share/icons/hicolor/*/apps/*.png; do
    size=$(basename "$(dirname "$(dirname "$png")")")
    [ "$(basename "$png")" = "$icon.png" ] || fail "$png: not named after the entry's icon"
    file -b "$png" | grep -q "^PNG image data, ${size%x*} x ${size#*x}," ||
        fail "$png is not a ${size} PNG: $(file -b "$png")"
done

# The manual pages format without a warning.
for page in "$usr"/share/man/man1/tallowick.1.gz "$usr"/share/man/man1/tallowick-cli.1.gz; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$page: $warnings"
done

# The installed command line runs from any folder and writes a worksheet.
work=$root/elsewhere
mkdir "$work"
cd "$work"
[ "$("$usr/bin/tallowick-cli" --version)" = "tallowick-cli $version" ] ||
    fail "tallowick-cli --version does not print version $version"
"$usr/bin/tallowick-cli" --type 8 --count 20 --pdf x.pdf >problems.txt
[ "$(wc -l <problems.txt)" -eq 20 ] || fail "expected 20 problems, got: $(cat problems.txt)"
[ "$(head -c 5 x.pdf)" = "%PDF-" ] || fail "x.pdf is not a PDF"
