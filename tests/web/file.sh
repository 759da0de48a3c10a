#!/usr/bin/env bash
# The page is one file a teacher can copy, within 400 KB. That it loads
# nothing else is watched in the browser, request by request.
set -euo pipefail
pagina=$1
massimo=$((400 * 1024))
dimensione=$(stat -c %s "$pagina")
echo "soldelle.html: $dimensione bytes, at most $massimo"
[ "$dimensione" -le "$massimo" ]
