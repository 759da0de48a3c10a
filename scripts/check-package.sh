#!/usr/bin/env bash
# Check of the Debian packages: makes them the way Debian does (through
# scripts/package.sh), looks at the binary package's control data, contents
# and documents, runs lintian on the source and binary packages,
# hardening-check on the packaged program, piuparts (install, upgrade-free
# purge, nothing left) in a fresh chroot and the package's autopkgtest in
# another, validates the desktop entry and AppStream file it carries, and
# starts the unpacked program in a virtual X server. Usage:
# check-package.sh BUILD. The packages go to BUILD/pacchetti/; a program
# already built in BUILD (make test's, in CI) is also checked for naming the
# folders it was built in. piuparts and autopkgtest need root and the apt
# mirror; SOLDELLE_CHROOT=no skips them (said in the log). How the window
# behaves is left to the tests.
set -euo pipefail
qui=$(dirname "$(realpath "$0")")
sorgente=$(dirname "$qui")
build=${1:?usage: check-package.sh BUILD}
id=io.github.soldelle.soldelle

source "$qui/xvfb.sh"

iniziaLavoro check-package

# The plain build (cmake/indurimento.cmake's prefix maps): neither the
# source folder nor the build folder may reach the program, or two
# checkouts build two programs. Debian's build maps them itself.
if [ -x "$build/soldelle" ]; then
    for cartella in "$sorgente" "$(realpath "$build")"; do
        ! grep -aqF "$cartella" "$build/soldelle" ||
            errore "$build/soldelle names the folder it was built in, $cartella"
    done
    echo "check-package: $build/soldelle names neither its source nor its build folder"
fi

deb=$(bash "$qui/package.sh" "$build")
[ -f "$deb" ] || errore "package.sh gave no package ($deb)"
echo "check-package: $deb"
pacchetti=$(dirname "$deb")
versione=$(dpkg-deb -f "$deb" Version)
architettura=$(dpkg-deb -f "$deb" Architecture)
changes=$pacchetti/soldelle_${versione}_$architettura.changes
[ -f "$changes" ] || errore "dpkg-buildpackage wrote no $changes"
# The tree Debian's build left, unstripped, with its compile flags.
shopt -s nullglob
alberi=("$pacchetti/soldelle-$versione"/obj-*)
shopt -u nullglob
[ ${#alberi[@]} -eq 1 ] || errore "expected one obj-* build tree under $pacchetti/soldelle-$versione"
albero=${alberi[0]}
# The icon sizes, as the build states them.
source "$albero/fatti.sh"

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
# The X platform plugin is loaded at run time, not linked: the package that
# ships it must be among what the program links, or named. On Debian 12 it
# is libqt6gui6; qt6-qpa-plugins holds only the VNC and touch plugins and
# pulls in network libraries a program without a network has no use for.
plugin=$(dpkg -S '*/qt6/plugins/platforms/libqxcb.so' | cut -d: -f1 | head -n 1)
grep -Eq "(^|[ ,])$plugin([ ,(]|$)" <<<"$dipendenze" || errore "Depends lacks $plugin, which ships the X platform plugin: $dipendenze"
! grep -Eq '(^|[ ,])qt6-qpa-plugins([ ,(]|$)' <<<"$dipendenze" || errore "Depends names qt6-qpa-plugins: $dipendenze"
# The font the window's layout is measured against, wanted but not required.
grep -Eq '(^|[ ,])fonts-liberation([ ,(]|$)' <<<"$(campo Recommends)" ||
    errore "Recommends lacks fonts-liberation: $(campo Recommends)"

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
contiene usr/share/man/man6/soldelle.6.gz
contiene usr/share/doc/soldelle/copyright
contiene usr/share/doc/soldelle/changelog.gz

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

# The documents: the copyright file in the machine-readable format, every
# Files paragraph with its Copyright and License; the changelog of this version.
documenti=$radice/usr/share/doc/soldelle
head -n 1 "$documenti/copyright" | grep -Fxq "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ||
    errore "the copyright file does not start with the Format line of the machine-readable format"
awk 'BEGIN { RS = ""; FS = "\n" }
     /(^|\n)Files:/ && !(/(^|\n)Copyright:/ && /(^|\n)License:/) { print "paragraph " NR " lacks Copyright or License"; bad = 1 }
     END { exit bad }' "$documenti/copyright" || errore "copyright: see above"
gzip -dc "$documenti/changelog.gz" >"$lavoro/changelog"
[ "$(dpkg-parsechangelog -l "$lavoro/changelog" -S Version)" = "$(campo Version)" ] ||
    errore "the changelog's last entry is not version $(campo Version)"

# Debian's own verdict on the source and binary packages. Every tag fails, down to pedantic and info ones: a
# tag that has to stay needs an override, with its reason, in the package.
# Overridden tags are listed too, so their reasons show in the log; lintian
# counts a shown override as a failure, so the verdict is read from the tags.
# (Its stderr only says that root should not run it.)
lintian --pedantic -I -E --show-overrides --fail-on none "$changes" \
    >"$lavoro/lintian.log" 2>"$lavoro/lintian.err" ||
    errore "lintian: $(cat "$lavoro/lintian.log" "$lavoro/lintian.err")"
! grep -Eq '^[EWIPX]: ' "$lavoro/lintian.log" || errore "lintian: $(cat "$lavoro/lintian.log")"
cat "$lavoro/lintian.log"
echo "check-package: lintian --pedantic: $(grep -c '^O: ' "$lavoro/lintian.log" || true) overridden, no other tag"

# Hardening of the packaged binary. hardening-check exits non-zero for any
# line that is not "yes"; the lines are judged one by one instead.
binario=$radice/usr/bin/soldelle
rapporto=$(hardening-check "$binario" 2>/dev/null) || true
echo "$rapporto"
riga() { sed -n "s/^ $1: //p" <<<"$rapporto"; }
for voce in "Position Independent Executable" "Stack protected" "Read-only relocations" "Immediate binding"; do
    [ "$(riga "$voce")" = yes ] || errore "hardening-check: $voce: $(riga "$voce")"
done
# Three lines can read otherwise with every flag in place; then what the
# compiler was asked for is read from the unstripped binary of the build tree
# (every C++ unit's producer string) and from its compile flags.
produttori=$(readelf --debug-dump=info "$albero/soldelle" 2>/dev/null |
    sed -n 's/.*DW_AT_producer.*: \(GNU C++.*\)$/\1/p' | sort -u)
[ -n "$produttori" ] || errore "$albero/soldelle has no debug information to read its compile flags from"
compilato() {
    ! grep -vq -- " $1\( \|=\|$\)" <<<"$produttori" || errore "a unit of $albero/soldelle was compiled without $1"
}
# Fortify: glibc only checks a call whose buffer size the compiler knows;
# the program's few memcpy, memmove and memset come from the standard
# library's containers, sized at run time, so none can be fortified.
# "yes" comes with a note of what was found, as "yes (some protected functions found)".
if [[ "$(riga "Fortify Source functions")" != yes* ]]; then
    [ "$(riga "Fortify Source functions")" = "no, only unprotected functions found!" ] ||
        errore "hardening-check: Fortify Source functions: $(riga "Fortify Source functions")"
    for cartella in CMakeFiles/soldelle.dir window/CMakeFiles/window.dir drill/CMakeFiles/drill.dir; do
        grep -q -- '-D_FORTIFY_SOURCE=[1-9]' "$albero/$cartella/flags.make" ||
            errore "$cartella was compiled without _FORTIFY_SOURCE"
    done
    echo "check-package: Fortify: built with _FORTIFY_SOURCE, no call of known size to check"
fi
# Stack clash: probes are only emitted for frames larger than a page, and
# the program has none.
if [ "$(riga "Stack clash protection")" != yes ]; then
    [ "$(riga "Stack clash protection")" = "unknown, no -fstack-clash-protection instructions found" ] ||
        errore "hardening-check: Stack clash protection: $(riga "Stack clash protection")"
    compilato -fstack-clash-protection
    echo "check-package: Stack clash: built with -fstack-clash-protection, no frame needs a probe"
fi
# Control flow: the linker marks the binary only when every object it links
# is marked, and the C library's start files are not on Debian 12. The
# program's own code must still carry the landing instructions.
if [ "$(riga "Control flow integrity")" != yes ]; then
    compilatore=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$albero/CMakeCache.txt")
    avvio=$("$compilatore" -print-file-name=Scrt1.o)
    note=$(readelf -n "$avvio")
    ! grep -q 'x86 feature: IBT, SHSTK' <<<"$note" ||
        errore "hardening-check: Control flow integrity: $(riga "Control flow integrity"), though $avvio is marked"
    compilato -fcf-protection
    istruzioni=$(objdump -d "$binario")
    grep -qw endbr64 <<<"$istruzioni" || errore "$binario has no endbr64 landing instruction"
    echo "check-package: Control flow: built with -fcf-protection, unmarked only for want of a marked $(basename "$avvio")"
fi
echo "check-package: hardening-check: every line yes or an exception explained above"

# make install, from the plain build, puts the manual page and the
# documents where the package has them.
if [ -f "$build/cmake_install.cmake" ]; then
    cmake --install "$build" --prefix "$lavoro/prefisso" >/dev/null
    for f in share/man/man6/soldelle.6.gz share/doc/soldelle/copyright share/doc/soldelle/changelog.gz; do
        [ -f "$lavoro/prefisso/$f" ] || errore "make install does not install $f"
    done
fi

# The names the desktop entry points at must be what the package installs.
chiave() { sed -n "s/^$1=//p" "$desktop" | head -n 1; }
[ -x "$radice/usr/bin/$(chiave Exec)" ] || errore "Exec=$(chiave Exec) is not in usr/bin"
[ -f "$radice/usr/share/icons/hicolor/48x48/apps/$(chiave Icon).png" ] || errore "Icon=$(chiave Icon) is not installed"
grep -Fq "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    errore "the metainfo does not launch $id.desktop"
grep -Fq "<release version=\"$(campo Version)\"" "$metainfo" ||
    errore "the metainfo has no release for version $(campo Version)"
# The window's credit is the version's first two numbers, not a copy of its own.
credito="Soldelle $(cut -d. -f1,2 <<<"$(campo Version)")"
grep -aqF "$credito" "$radice/usr/bin/soldelle" || errore "the program does not show the credit \"$credito\""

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
fermaXvfb
# The chroots' tests start X servers of their own; none may find this one's name.
unset DISPLAY XAUTHORITY

if [ "${SOLDELLE_CHROOT:-yes}" = no ]; then
    echo "check-package: SOLDELLE_CHROOT=no: piuparts and autopkgtest skipped"
    echo "check-package: ok"
    exit 0
fi
[ "$(id -u)" -eq 0 ] || errore "piuparts and autopkgtest need root (or SOLDELLE_CHROOT=no)"
# The chroots are this system's release from its own mirror.
rilascio=$(. /etc/os-release && echo "$VERSION_CODENAME")
specchio=$(sed -n 's/^URIs: *\([^ ]*\/debian\)\/\?$/\1/p; s/^deb  *\(\[[^]]*\] *\)\?\([^ ]*\/debian\)\/\? .*/\2/p' \
    /dev/null /etc/apt/sources.list /etc/apt/sources.list.d/*.sources /etc/apt/sources.list.d/*.list 2>/dev/null |
    head -n 1 || true)
specchio=${specchio:-http://deb.debian.org/debian}

# piuparts: installs the package in a fresh minimal chroot, removes and
# purges it, and fails on anything left behind or any maintainer-script error.
inizio=$SECONDS
piuparts -d "$rilascio" -m "$specchio" --tmpdir "$lavoro" "$deb" >"$lavoro/piuparts.log" 2>&1 ||
    errore "piuparts: $(tail -n 40 "$lavoro/piuparts.log")"
grep 'PASS: All tests' "$lavoro/piuparts.log"
echo "check-package: piuparts clean in $((SECONDS - inizio)) s"

# autopkgtest (debian/tests): the installed program opens its window, and
# the drill's tests pass, in a fresh chroot of the same release. The chroot
# gets /dev, /proc and a /tmp in a mount namespace of its own, gone with it.
inizio=$SECONDS
radice=$lavoro/autopkgtest
mkdir -p "$radice"
mmdebstrap --variant=apt "$rilascio" "$radice" "$specchio" >"$lavoro/mmdebstrap.log" 2>&1 ||
    errore "mmdebstrap: $(tail -n 40 "$lavoro/mmdebstrap.log")"
if ! unshare --mount --propagation private --fork bash -c '
    mount --rbind /dev "$1/dev" && mount -t proc proc "$1/proc" && mount -t tmpfs tmpfs "$1/tmp" &&
    autopkgtest -U "$2" -- chroot "$1"' _ "$radice" "$changes" >"$lavoro/autopkgtest.log" 2>&1; then
    # What each failed test printed, and the summary.
    nomi=$(sed -n 's/^\([a-z0-9_-]*\) *FAIL.*/\1/p' "$lavoro/autopkgtest.log")
    for t in $nomi; do
        sed -n "/test $t: \[-/,/test $t: -*\]/p" "$lavoro/autopkgtest.log" | tail -n 80 >&2
    done
    errore "autopkgtest: $(tail -n 30 "$lavoro/autopkgtest.log")"
fi
sed -n '/^@@@@* summary/,$p' "$lavoro/autopkgtest.log"
echo "check-package: autopkgtest passed in $((SECONDS - inizio)) s"
echo "check-package: ok"
