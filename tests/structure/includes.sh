#!/usr/bin/env bash
# How the program's headers are included: by their layer's name ("profile/record.h",
# "toolkit/look.h", "windows/form1.h", "app/shell.h"), each layer only its own headers and
# those of the layers below it (the compiler enforces that too: each layer's include root
# holds that layer alone), and no two files including each other.
#   includes.sh SOURCE_DIR
set -u
top=$1
cd "$top" || exit 1
# The layers from the bottom, and the folder each one's headers live in.
layers=(profile toolkit windows app)
declare -A folder=([profile]=profile [toolkit]=windows/toolkit [windows]=windows [app]=app)
rank_of() {
    local i
    for i in "${!layers[@]}"; do [[ ${layers[$i]} == "$1" ]] && { echo "$i"; return; }; done
    echo -1
}
layer_of_file() {
    case $1 in
        windows/toolkit/*) echo toolkit ;;
        profile/*) echo profile ;;
        windows/*) echo windows ;;
        app/*) echo app ;;
        *) echo outside ;;
    esac
}
# Every header of a layer, by the name it is included by.
declare -A header
for l in "${layers[@]}"; do
    for h in "${folder[$l]}"/*.h; do header["$l/${h##*/}"]=$h; done
done
header[app/version.h]=app/version.h.in
failures=0
fail() { echo "FAIL: $*"; failures=1; }
declare -A includes
files=$(find profile windows app tests bench tools \( -name '*.h' -o -name '*.cpp' -o -name '*.c' \) | sort)
for f in $files; do
    own=$(layer_of_file "$f")
    while IFS= read -r name; do
        [[ -n $name ]] || continue
        if [[ $name == */* ]]; then
            l=${name%%/*}
            [[ -n ${header[$name]:-} ]] || { fail "$f includes \"$name\", not a header of the program's layers"; continue; }
            includes[$f]+=" ${header[$name]}"
            if [[ $own != outside ]] && (($(rank_of "$l") > $(rank_of "$own"))); then
                fail "$f ($own) includes \"$name\" of a higher layer"
            fi
        else
            for l in "${layers[@]}"; do
                [[ -n ${header[$l/$name]:-} ]] && fail "$f includes \"$name\" without its layer: \"$l/$name\""
            done
        fi
    done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$f")
done
for f in "${!includes[@]}"; do
    for other in ${includes[$f]}; do
        [[ $other != "$f" ]] || continue
        [[ " ${includes[$other]:-} " == *" $f "* ]] && [[ $f < $other ]] && fail "$f and $other include each other"
    done
done
((failures)) && exit 1
echo "PASS: $(wc -w <<<"$files") files, each program header included by its layer's name, from its own layer or above, none including each other"
