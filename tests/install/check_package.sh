#!/usr/bin/env bash
# Makes the Debian package of a build folder with cpack and checks its name
# and version, the dependencies dpkg-shlibdeps found in the binaries, and the
# package with lintian (no error allowed; warnings are shown). The package is
# compressed with gzip here, which is faster than the xz of the release.
#   check_package.sh <build folder> <version>
set -euo pipefail
build=$(realpath "$1")
version=$2

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

fail() {
    echo "check_package: $*" >&2
    exit 1
}

cpack -G DEB -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" ||
    fail "cpack failed: $(cat "$out/cpack.log")"
deb=$out/tallowick_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $(basename "$deb"); cpack made: $(ls "$out")"

[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"
depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6gui6 libqt6widgets6 libqt6printsupport6 libc6 zlib1g \
    fonts-liberation fonts-noto-cjk qt6-translations-l10n; do
    [[ ", $depends," == *", $package"[\ ,]* ]] || fail "Depends lacks $package: $depends"
done

lintian --fail-on error --tag-display-limit 0 "$deb"
