#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build into a scratch prefix and checks it with the desktop's
# own tools: the desktop entry, the AppStream metainfo, the file types as
# xdg-mime sees them, the icons and the manual pages.
# Usage: DesktopIntegration.sh BUILD_DIR
. "$(dirname "${BASH_SOURCE[0]}")/CheckSupport.sh"
build=$1
prefix=$work/prefix
share=$prefix/share

cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; exit 1; }

# The desktop entry: no error, warning or hint.
out=$(desktop-file-validate "$share/applications/vesterkit.desktop" 2>&1) || fail "desktop-file-validate: $out"
[[ -z $out ]] || fail "desktop-file-validate: $out"

# The metainfo, with the desktop entry and icon it names, pedantic issues too.
out=$(appstreamcli validate-tree --no-net --pedantic --no-color "$prefix" 2>&1) || fail "appstreamcli: $out"
grep -qE '^[EWIP]: ' <<<"$out" && fail "appstreamcli: $out"

# File types, answered by xdg-mime as a desktop without a desktop
# environment's own tools answers them, and by GIO as GNOME's and Xfce's file
# managers do, in a home of its own.
mkdir -p "$work/files" "$work/home/config" "$work/home/data" "$work/home/cache"
update-mime-database "$share/mime" 2>/dev/null || fail "update-mime-database"
update-desktop-database "$share/applications" || fail "update-desktop-database"
mime() {
    env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u KDE_FULL_SESSION -u GNOME_DESKTOP_SESSION_ID \
        -u MATE_DESKTOP_SESSION_ID XDG_DATA_DIRS="$share:/usr/share" \
        XDG_CONFIG_HOME="$work/home/config" XDG_DATA_HOME="$work/home/data" \
        XDG_CACHE_HOME="$work/home/cache" xdg-mime "$@"
}
gio_type() {
    XDG_DATA_DIRS="$share:/usr/share" XDG_DATA_HOME="$work/home/data" \
        gio info -a standard::content-type "$1" | sed -n 's/^ *standard::content-type: //p'
}
example=$share/doc/vesterkit/examples/harbour
cp "$example"/* "$work/files/"
"$prefix/bin/vesterkit-build" -o "$work/files/harbour.pdb" "$work/files/harbour.ovt" >/dev/null 2>&1 ||
    fail "vesterkit-build on the installed example"
cp "$work/files/harbour.ovt" "$work/files/project-without-extension"
cp "$work/files/harbour.pdb" "$work/files/theme-without-extension"
# Settings files that start as a project does, and a theme under another name.
cp "$work/files/harbour.ovt" "$work/files/settings.conf"
cp "$work/files/harbour.ovt" "$work/files/app.ini"
printf 'not an ini file at all\n' >"$work/files/x.ovt"
cp "$work/files/harbour.pdb" "$work/files/x.bin"
# Other Palm databases: a document (its own magic) and an address book.
palm_db() { head -c 60 /dev/zero; printf '%s' "$2"; head -c 100 /dev/zero; } 
palm_db x TEXtREAd >"$work/files/document.pdb"
palm_db x DATAaddr >"$work/files/addresses.pdb"
# What a file was before the project and theme types came.
type_before() {
    XDG_DATA_DIRS=/usr/share XDG_DATA_HOME="$work/home/data" \
        gio info -a standard::content-type "$work/files/$1" | sed -n 's/^ *standard::content-type: //p'
}
theme_before=$(type_before addresses.pdb)
for case in \
    "harbour.ovt application/x-vesterkit-project" \
    "harbour-hires.ovt application/x-vesterkit-project" \
    "x.ovt application/x-vesterkit-project" \
    "project-without-extension $(type_before project-without-extension)" \
    "settings.conf $(type_before settings.conf)" \
    "app.ini $(type_before app.ini)" \
    "harbour.pdb application/x-vesterkit-theme" \
    "theme-without-extension application/x-vesterkit-theme" \
    "x.bin application/x-vesterkit-theme" \
    "document.pdb application/x-aportisdoc" \
    "addresses.pdb $theme_before"; do
    file=${case% *} want=${case#* }
    got=$(mime query filetype "$work/files/$file")
    [[ $got == "$want" ]] || fail "xdg-mime query filetype $file: $got, expected $want"
    got=$(gio_type "$work/files/$file")
    [[ $got == "$want" ]] || fail "gio info $file: $got, expected $want"
done
[[ $theme_before != application/x-vesterkit-theme ]] || fail "the address book was taken for a theme"
[[ $(mime query filetype "$work/files/settings.conf") != application/x-vesterkit-project ]] ||
    fail "settings.conf was taken for a project"
# Both open in the editor: a project as it is, a theme database imported.
for type in application/x-vesterkit-project application/x-vesterkit-theme; do
    got=$(mime query default "$type")
    [[ $got == vesterkit.desktop ]] || fail "default application for $type: '$got'"
done

# Icons: every size the name says, rendered from the SVG.
for png in "$share"/icons/hicolor/*x*/apps/vesterkit.png; do
    size=$(basename "$(dirname "$(dirname "$png")")")
    # PNG: width and height are the big-endian words at bytes 16 and 20.
    read -r w h < <(od -An -tu1 -j16 -N8 "$png" |
        awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
    [[ "${w}x${h}" == "$size" ]] || fail "$png is ${w}x${h}"
done
sizes=$(cd "$share/icons/hicolor" && ls -d *x* | sort -n | paste -sd' ')
[[ $sizes == "16x16 22x22 24x24 32x32 48x48 64x64 128x128 256x256" ]] || fail "icon sizes: $sizes"

# Manual pages: no groff warning, and every option of --help is described.
for page in "$share"/man/man1/*.1.gz; do
    out=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
    [[ -z $out ]] || fail "man $page: $out"
done
for program in vesterkit vesterkit-build vesterkit-inspect; do
    page=$(zcat "$share/man/man1/$program.1.gz" | sed 's/\\-/-/g')
    for option in $("$prefix/bin/$program" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
        grep -qF -- "$option" <<<"$page" || fail "$program.1 does not describe $option"
    done
done

finish "desktop integration: all checks pass"
