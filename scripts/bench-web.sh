#!/usr/bin/env bash
# `make bench`, the web page's part: builds the page and its reference (the
# same HTML, CSS and coins with no code) in BENCH_BUILD, then times both in
# headless Chromium (tests/web/banco.mjs), BENCH_GIRI_WEB interleaved rounds
# (at least 30), and writes the figures between the web markers of
# docs/performance.md.
set -euo pipefail
cd "$(dirname "$0")/.."
costruzione=$(realpath -m "${BENCH_BUILD:-build-bench}")
giri=${BENCH_GIRI_WEB:-60}
if [ "$giri" -lt 30 ]; then
    echo "bench-web: BENCH_GIRI_WEB must be at least 30" >&2
    exit 2
fi
echo "bench-web: building the page in $costruzione"
cmake -S . -B "$costruzione" -DCMAKE_BUILD_TYPE=Release -DSOLDELLE_WEB=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$costruzione" -j "${JOBS:-$(nproc)}" --target pagina >/dev/null
echo "bench-web: $giri interleaved rounds of the page and its reference"
node tests/web/banco.mjs "$costruzione/web/soldelle.html" "$costruzione/web/riferimento.html" "$giri" docs/performance.md
