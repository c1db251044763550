#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The bash completion of the command-line tools offers the options, projects
# (.ovt) and theme databases (.pdb) where each belongs, and folders.
# Usage: BashCompletion.sh SOURCE_DIR
. "$(dirname "${BASH_SOURCE[0]}")/CheckSupport.sh"
source_dir=$1
cd "$work" || exit 1
touch a.ovt B.OVT "my theme.ovt" c.pdb D.PDB notes.txt
mkdir sub

. "$source_dir/packaging/completions/vesterkit-build"
. "$source_dir/packaging/completions/vesterkit-inspect"

# expect FUNCTION "WORD|WORD|..." "EXPECTED|..." : the last word is the one
# completed; the replies are compared sorted.
expect() {
    local function=$1 expected=$3
    IFS='|' read -r -a COMP_WORDS <<<"$2"
    [[ $2 == *'|' ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    "$function"
    local got
    got=$(printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd'|')
    if [[ $got != "$expected" ]]; then
        fail "$function [$2]: got [$got], expected [$expected]"
    fi
}

expect _vesterkit_build 'vesterkit-build|' 'B.OVT|a.ovt|my theme.ovt|sub'
expect _vesterkit_build 'vesterkit-build|m' 'my theme.ovt'
expect _vesterkit_build 'vesterkit-build|-o|' 'D.PDB|c.pdb|sub'
expect _vesterkit_build 'vesterkit-build|--output|=|' 'D.PDB|c.pdb|sub'
expect _vesterkit_build 'vesterkit-build|--out|=|c' 'c.pdb'
expect _vesterkit_build 'vesterkit-build|--o' '--output='
expect _vesterkit_build 'vesterkit-build|-' '--check|--help|--output=|--quiet|--version|-o|-q'
expect _vesterkit_build 'vesterkit-build|--|a' 'a.ovt'
expect _vesterkit_build 'vesterkit-build|-o|x.pdb|' 'B.OVT|a.ovt|my theme.ovt|sub'
expect _vesterkit_build 'vesterkit-build|-q|a.ovt|' 'B.OVT|a.ovt|my theme.ovt|sub'

expect _vesterkit_inspect 'vesterkit-inspect|' 'D.PDB|c.pdb|sub'
expect _vesterkit_inspect 'vesterkit-inspect|-x|' 'sub'
expect _vesterkit_inspect 'vesterkit-inspect|-fx|' 'sub'
expect _vesterkit_inspect 'vesterkit-inspect|--extract|=|' 'sub'
expect _vesterkit_inspect 'vesterkit-inspect|--f' '--force'
expect _vesterkit_inspect 'vesterkit-inspect|--' '--extract=|--force|--help|--json|--version'
expect _vesterkit_inspect 'vesterkit-inspect|-x|sub|--force|' 'D.PDB|c.pdb|sub'

complete -p vesterkit-build | grep -q -- '-F _vesterkit_build' || fail "vesterkit-build: not registered"
complete -p vesterkit-inspect | grep -q -- '-F _vesterkit_inspect' || fail "vesterkit-inspect: not registered"
finish "bash completion: all cases pass"
