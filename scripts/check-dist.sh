#!/usr/bin/env bash
# Checks that the release's files are reproducible: make dist's files
# (scripts/dist.sh) built from this checkout into build/dist, then from a
# fresh clone of the same commit in another folder, later, must be the same
# bytes; what differs is shown by diffoscope. Usage: check-dist.sh
# [--senza-windows], which builds no Windows file (for a machine without the
# Windows toolchain). The checkout must have nothing uncommitted: the clone
# has only the commit. What each build does to be reproducible is its own.
set -euo pipefail
sorgente=$(realpath "$(dirname "$0")/..")
opzioni=()
case ${1:-} in
'') ;;
--senza-windows) opzioni=(--senza-windows) ;;
*)
    echo "usage: check-dist.sh [--senza-windows]" >&2
    exit 2
    ;;
esac
cd "$sorgente"

if [ -n "$(git status --porcelain --untracked-files=normal)" ]; then
    echo "check-dist: the checkout has changes not committed; the clone would not have them" >&2
    git status --short >&2
    exit 1
fi

altrove=$(mktemp -d)
trap 'rm -rf "$altrove"' EXIT

inizio=$SECONDS
bash scripts/dist.sh build/dist "${opzioni[@]}"
echo "check-dist: first build in $((SECONDS - inizio)) s, in $sorgente" >&2

# Another folder, of another length, and other file times.
clone=$altrove/un/altro/posto/soldelle
git clone -q --no-hardlinks "$sorgente" "$clone"
inizio=$SECONDS
bash "$clone/scripts/dist.sh" "$clone/build/dist" "${opzioni[@]}"
echo "check-dist: second build in $((SECONDS - inizio)) s, in $clone" >&2

uno=$sorgente/build/dist
due=$clone/build/dist
# The sums name every file: the same sums, the same files.
if diff -u "$uno/SHA256SUMS" "$due/SHA256SUMS" >&2; then
    echo "check-dist: the two builds are the same bytes:"
    cat "$uno/SHA256SUMS"
    exit 0
fi
while read -r _ nome; do
    # The first lines of the report: where it differs, not every byte.
    cmp -s "$uno/$nome" "$due/$nome" ||
        { diffoscope --text - "$uno/$nome" "$due/$nome" || true; } | head -n 150 >&2
done <"$uno/SHA256SUMS"
echo "check-dist: the two builds differ (above)" >&2
exit 1
