#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every text of the code sits in the translation context the code asks for:
# lupdate reads all of it without a warning, and each file or class has a
# context of its own. The committed template holds exactly the editor's texts
# of today, and the German translation has every one of them.
# Usage: Translations.sh LUPDATE BUILD_DIR SOURCE_DIR
. "$(dirname "${BASH_SOURCE[0]}")/CheckSupport.sh"
lupdate=$1
build=$2
source_dir=$3

"$lupdate" "@$build/translations/all-sources.lst" -locations none -ts "$work/all.ts" \
    >/dev/null 2>"$work/warnings"
[[ -s $work/warnings ]] && fail "lupdate warns:" && cat "$work/warnings"
grep -q '<name>vk</name>' "$work/all.ts" && fail "texts without a context of their own file or class:" &&
    sed -n '/<name>vk<\/name>/,/<\/context>/p' "$work/all.ts" | grep '<source>'

cp "$source_dir/translations/vesterkit.ts" "$source_dir/translations/vesterkit_de.ts" "$work/"
"$lupdate" "@$build/translations/translated-sources.lst" -locations none -no-obsolete \
    -ts "$work/vesterkit.ts" "$work/vesterkit_de.ts" >/dev/null 2>&1 || fail "lupdate failed"
diff -u "$source_dir/translations/vesterkit.ts" "$work/vesterkit.ts" >"$work/template.diff" ||
    { fail "translations/vesterkit.ts is not up to date (build the target update_translations):";
      grep '^[-+] ' "$work/template.diff" | head -20; }
if grep -q 'type="unfinished"' "$work/vesterkit_de.ts"; then
    fail "texts without a German translation in translations/vesterkit_de.ts:"
    grep -B2 'type="unfinished"' "$work/vesterkit_de.ts" | grep '<source>' | head -20
fi

finish "translations: every text in its context, template current, German complete"
