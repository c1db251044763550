#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the Debian package from this build with CPack, unpacks it with
# dpkg-deb and checks that every file is there (and nothing else), the
# control fields, and that the programs in it run and compile the example
# it carries to the same bytes as the build's own compiler.
# Usage: PackageContents.sh BUILD_DIR SOURCE_DIR
. "$(dirname "${BASH_SOURCE[0]}")/CheckSupport.sh"
build=$1
source_dir=$2

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; exit 1; }
debs=("$work"/out/vesterkit_*.deb)
deb=${debs[0]}
[[ -f $deb ]] || { echo "FAIL: no package"; cat "$work/cpack.log"; exit 1; }
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")

expected=$(cat <<'LIST'
/usr/bin/vesterkit
/usr/bin/vesterkit-build
/usr/bin/vesterkit-inspect
/usr/share/applications/vesterkit.desktop
/usr/share/bash-completion/completions/vesterkit-build
/usr/share/bash-completion/completions/vesterkit-inspect
/usr/share/doc/vesterkit/README.md
/usr/share/doc/vesterkit/changelog.gz
/usr/share/doc/vesterkit/copyright
/usr/share/doc/vesterkit/docs/screenshots/backgrounds.png
/usr/share/doc/vesterkit/docs/screenshots/de/backgrounds.png
/usr/share/doc/vesterkit/docs/screenshots/de/numbers.png
/usr/share/doc/vesterkit/docs/screenshots/de/symbols.png
/usr/share/doc/vesterkit/docs/screenshots/de/theme.png
/usr/share/doc/vesterkit/docs/screenshots/numbers.png
/usr/share/doc/vesterkit/docs/screenshots/symbols.png
/usr/share/doc/vesterkit/docs/screenshots/theme.png
/usr/share/doc/vesterkit/examples/README.md
/usr/share/doc/vesterkit/examples/harbour/day-hires.bmp
/usr/share/doc/vesterkit/examples/harbour/day.bmp
/usr/share/doc/vesterkit/examples/harbour/digits-hires.bmp
/usr/share/doc/vesterkit/examples/harbour/harbour-hires.ovt
/usr/share/doc/vesterkit/examples/harbour/harbour.ovt
/usr/share/doc/vesterkit/examples/harbour/make-pictures.py
/usr/share/doc/vesterkit/examples/harbour/night-hires.bmp
/usr/share/doc/vesterkit/examples/harbour/night.bmp
/usr/share/doc/vesterkit/examples/harbour/symbols.bmp
/usr/share/icons/hicolor/128x128/apps/vesterkit.png
/usr/share/icons/hicolor/16x16/apps/vesterkit.png
/usr/share/icons/hicolor/22x22/apps/vesterkit.png
/usr/share/icons/hicolor/24x24/apps/vesterkit.png
/usr/share/icons/hicolor/256x256/apps/vesterkit.png
/usr/share/icons/hicolor/32x32/apps/vesterkit.png
/usr/share/icons/hicolor/48x48/apps/vesterkit.png
/usr/share/icons/hicolor/64x64/apps/vesterkit.png
/usr/share/icons/hicolor/scalable/apps/vesterkit.svg
/usr/share/man/man1/vesterkit-build.1.gz
/usr/share/man/man1/vesterkit-inspect.1.gz
/usr/share/man/man1/vesterkit.1.gz
/usr/share/metainfo/org.orvella.vesterkit.metainfo.xml
/usr/share/mime/packages/vesterkit.xml
LIST
)
listing=$(dpkg-deb -c "$deb") || fail "dpkg-deb -c"
actual=$(awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }' <<<"$listing" | LC_ALL=C sort)
if [[ $actual != "$(LC_ALL=C sort <<<"$expected")" ]]; then
    fail "the package's files differ from the list (< expected, > in the package):"
    diff <(LC_ALL=C sort <<<"$expected") <(echo "$actual")
fi
awk '$2 != "root/root" { print }' <<<"$listing" | grep . && fail "files not owned by root"
awk '$1 ~ /^-/ && $1 != "-rw-r--r--" && $1 != "-rwxr-xr-x" { print }' <<<"$listing" | grep . &&
    fail "unusual permissions"

field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == vesterkit ]] || fail "Package: $(field Package)"
[[ $(field Version) == "$version" ]] || fail "Version: $(field Version), expected $version"
[[ $(field Section) == graphics ]] || fail "Section: $(field Section)"
[[ $(field Maintainer) =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer: $(field Maintainer)"
depends=$(field Depends)
names=$(sed 's/ *([^)]*)//g; s/, */\n/g' <<<"$depends")
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins; do
    grep -qxF "$library" <<<"$names" || fail "Depends lacks $library: $depends"
done
[[ $(field Description | wc -l) -ge 5 ]] || fail "Description has no long description"

dpkg-deb -x "$deb" "$work/root" || fail "dpkg-deb -x"
root=$work/root
for program in vesterkit vesterkit-build vesterkit-inspect; do
    readelf -S "$root/usr/bin/$program" | grep -q '\.debug_info' && fail "$program is not stripped"
done
first=$("$root/usr/bin/vesterkit-build" --version | head -n 1)
[[ $first == "vesterkit-build (Orvella Vesterkit) $version" ]] || fail "--version: $first"
"$root/usr/bin/vesterkit-build" --version | grep -qx 'License MIT: <https://opensource.org/license/mit>.' ||
    fail "vesterkit-build --version names no licence"
cmp -s "$source_dir/LICENSE" "$root/usr/share/doc/vesterkit/copyright" &&
    fail "copyright is the bare licence, not the machine-readable copyright file"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    "$root/usr/share/doc/vesterkit/copyright" || fail "copyright format"
changelog_version=$(zcat "$root/usr/share/doc/vesterkit/changelog.gz" | dpkg-parsechangelog -l- -SVersion)
[[ $changelog_version == "$version" ]] || fail "changelog version $changelog_version"

cp -r "$root/usr/share/doc/vesterkit/examples/harbour" "$work/example"
"$root/usr/bin/vesterkit-build" -o "$work/packaged.pdb" "$work/example/harbour.ovt" >/dev/null 2>&1 ||
    fail "the packaged vesterkit-build cannot build the packaged example"
"$build/cli/vesterkit-build" -o "$work/built.pdb" "$source_dir/examples/harbour/harbour.ovt" >/dev/null 2>&1 ||
    fail "vesterkit-build cannot build the example"
cmp "$work/packaged.pdb" "$work/built.pdb" || fail "the packaged example compiles to other bytes"

finish "package $(basename "$deb"): all checks pass"
