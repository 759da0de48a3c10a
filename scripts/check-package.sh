#!/usr/bin/env bash
# CI check of the Debian package: makes it from a built tree (through
# scripts/package.sh), looks at its control data and contents, validates the
# desktop entry and AppStream file it carries, and starts the unpacked
# program in a virtual X server. Usage: check-package.sh BUILD. Configuring the
# tree is left to the caller (make test does it in CI); how the window
# behaves is left to the tests.
set -euo pipefail
qui=$(dirname "$(realpath "$0")")
build=${1:?usage: check-package.sh BUILD}
id=io.github.soldelle.soldelle

source "$qui/xvfb.sh"
# The icon sizes, as the build states them.
source "$build/fatti.sh"

iniziaLavoro check-package

# cpack reads the configuration as it was at the last build: bring it up to date.
cmake --build "$build" -j "$(nproc)" >&2
deb=$(bash "$qui/package.sh" "$build")
[ -f "$deb" ] || errore "package.sh gave no package ($deb)"
echo "check-package: $deb"

dpkg-deb -I "$deb"
campo() { dpkg-deb -f "$deb" "$1"; }
[ "$(campo Package)" = soldelle ] || errore "package name is $(campo Package)"
[ "$(campo Section)" = education ] || errore "section is $(campo Section)"
dipendenze=$(campo Depends)
# Only what runs the program: a build package here would drag in compilers.
if grep -Eq '(^|[ ,])[a-z0-9.+-]+-dev([ ,(:]|$)' <<<"$dipendenze"; then
    errore "Depends names a development package: $dipendenze"
fi
for p in libqt6widgets6 libqt6gui6 libqt6core6; do
    grep -Eq "(^|[ ,])$p([ ,(]|$)" <<<"$dipendenze" || errore "Depends lacks $p: $dipendenze"
done

# Every name in Depends must be a package apt can resolve; nothing is installed.
apt-get install -s --no-install-recommends "$deb" >"$lavoro/apt.log" 2>&1 ||
    errore "apt cannot resolve the package's dependencies: $(cat "$lavoro/apt.log")"
grep -q '^Inst soldelle ' "$lavoro/apt.log" || errore "apt would not install it: $(cat "$lavoro/apt.log")"

contenuto=$(dpkg-deb -c "$deb")
echo "$contenuto"
# Paths alone, without the leading "./", one per line.
percorsi=$(awk '{print $6}' <<<"$contenuto" | sed 's|^\./||')
contiene() { grep -Fxq "$1" <<<"$percorsi" || errore "the package lacks $1"; }
contiene usr/bin/soldelle
contiene usr/share/applications/$id.desktop
contiene usr/share/metainfo/$id.metainfo.xml
for n in "${latiIcone[@]}"; do
    contiene usr/share/icons/hicolor/${n}x${n}/apps/soldelle.png
done
awk '$6 == "./usr/bin/soldelle" {print $1}' <<<"$contenuto" | grep -q '^-rwxr-xr-x$' ||
    errore "usr/bin/soldelle is not an executable file"

radice=$lavoro/radice
dpkg-deb -x "$deb" "$radice"
desktop=$radice/usr/share/applications/$id.desktop
metainfo=$radice/usr/share/metainfo/$id.metainfo.xml

# desktop-file-validate exits 0 on warnings, so any output fails too.
if ! esito=$(desktop-file-validate "$desktop" 2>&1) || [ -n "$esito" ]; then
    errore "desktop-file-validate: $esito"
fi
echo "check-package: desktop-file-validate: clean"
esito=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1) || errore "appstreamcli validate: $esito"
echo "$esito"
! grep -Eq '^[EW]:' <<<"$esito" || errore "appstreamcli validate reports errors or warnings"

# The names the desktop entry points at must be what the package installs.
chiave() { sed -n "s/^$1=//p" "$desktop" | head -n 1; }
[ -x "$radice/usr/bin/$(chiave Exec)" ] || errore "Exec=$(chiave Exec) is not in usr/bin"
[ -f "$radice/usr/share/icons/hicolor/48x48/apps/$(chiave Icon).png" ] || errore "Icon=$(chiave Icon) is not installed"
grep -Fq "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    errore "the metainfo does not launch $id.desktop"
grep -Fq "<release version=\"$(campo Version)\"" "$metainfo" ||
    errore "the metainfo has no release for version $(campo Version)"

# The unpacked program, with only the system's libraries, opens its window.
avviaXvfb "$lavoro" || errore "no virtual X server"

apriProgramma "$radice/usr/bin/soldelle"
kill -0 "$pid" 2>/dev/null || errore "the program exited: $(cat "$lavoro/programma.log")"
# Docks group the window under its menu entry through this class.
classe=$(xprop -id "$finestra" WM_CLASS)
grep -Fq "\"$(chiave StartupWMClass)\"" <<<"$classe" ||
    errore "window class ($classe) is not StartupWMClass=$(chiave StartupWMClass)"
echo "check-package: the unpacked program opened window $finestra ($classe)"

kill "$pid"
wait "$pid" 2>/dev/null || true
pid=
echo "check-package: ok"
