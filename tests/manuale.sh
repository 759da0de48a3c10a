#!/usr/bin/env bash
# The manual page as it is installed: groff reads it without a warning, and
# every document it sends the reader to under /usr/share is installed too.
# Usage: manuale.sh BUILD (a built tree, installed here into a scratch folder).
set -euo pipefail
build=${1:?usage: manuale.sh BUILD}
lavoro=$(mktemp -d)
trap 'rm -rf "$lavoro"' EXIT

DESTDIR="$lavoro" cmake --install "$build" --prefix /usr >/dev/null
pagina="$lavoro/usr/share/man/man6/soldelle.6.gz"
[ -f "$pagina" ] || { echo "manuale: no manual page installed at $pagina" >&2; exit 1; }
gzip -dc "$pagina" >"$lavoro/soldelle.6"

avvisi=$(groff -man -ww -z "$lavoro/soldelle.6" 2>&1)
[ -z "$avvisi" ] || { echo "manuale: groff warns: $avvisi" >&2; exit 1; }

# Paths as the page writes them, in italics or plain: /usr/share/... up to a blank.
percorsi=$(grep -o '/usr/share/[^ \\]*' "$lavoro/soldelle.6" | sort -u)
[ -n "$percorsi" ] || { echo "manuale: the page points to no installed document" >&2; exit 1; }
for percorso in $percorsi; do
    [ -f "$lavoro$percorso" ] || { echo "manuale: the page names $percorso, which is not installed" >&2; exit 1; }
done

# EXIT STATUS tells a script every way the program ends with 1: each start-up
# failure, and an X connection that breaks while it runs (Qt's xcb platform
# then exits with 1, after its own message).
sezione=$(sed -n '/^\.SH EXIT STATUS/,/^\.SH /p' "$lavoro/soldelle.6" | sed 's/^\.[A-Za-z]* *//' | tr -s '\n' ' ')
for caso in "no display is named" "none answers within 5 seconds" "refuses the program" "has no screen" \
    "does not exist or does not start" "connection to the X server breaks"; do
    [[ $sezione == *"$caso"* ]] || { echo "manuale: EXIT STATUS does not say \"$caso\"" >&2; exit 1; }
done
echo "manuale: ok ($(echo $percorsi))"
