#!/usr/bin/env bash
# Checks that every include in src/ points down the layers of cmake/layers.txt:
#   app -> ui -> core (with symbols) -> save / services / data -> engine
# Prints each include that points the wrong way and exits 1 if there is one.
#   tools/check_layers.sh [SOURCE_ROOT]     (default: the repository's src/)
set -euo pipefail
table="$(cd "$(dirname "$0")/.." && pwd)/cmake/layers.txt"
cd "${1:-$(dirname "$0")/../src}"

# The folders each layer may include, besides its own (cmake/layers.txt, which the build's
# include folders follow too).
declare -A allowed=()
while IFS=: read -r layer below; do
    [[ -z "$layer" || "$layer" == \#* ]] && continue
    allowed[$layer]="$(echo $below)"
done <"$table"

status=0
for layer in "${!allowed[@]}"; do
    [ -d "$layer" ] || continue
    while IFS=: read -r file line text; do
        target=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^/"]+)\/.*/\1/' <<<"$text")
        [ "$target" = "$layer" ] && continue
        if [ ! -d "$target" ]; then
            echo "src/$file:$line: includes a header outside src/: $text"
            status=1
        elif [[ " ${allowed[$layer]} " != *" $target "* ]]; then
            echo "src/$file:$line: $layer must not include $target: $text"
            status=1
        fi
    done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^/"]+/' "$layer" || true)
done
[ $status -eq 0 ] && echo "layers: every include points one way"
exit $status
