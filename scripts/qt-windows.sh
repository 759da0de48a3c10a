#!/usr/bin/env bash
# Builds Qt for 64-bit Windows from Debian's own qtbase source package, once,
# into a cache folder outside the clone, and prints that folder (the prefix
# to give CMake). A second run with the same Qt version and the same options
# finds it and builds nothing.
#
#   scripts/qt-windows.sh           build if needed, print the prefix
#   JOBS=n                          parallel jobs (at most 8 by default)
#   SOLDELLE_CACHE=dir              cache folder (default ~/.cache/soldelle)
set -euo pipefail
radice=$(cd "$(dirname "$0")/.." && pwd)
toolchain=$radice/cmake/windows-toolchain.cmake

bash "$radice/scripts/windows-deps.sh" >&2

# The options, stated here and nowhere else. A static, release Qt with only
# Core, Gui and Widgets: the program needs nothing more, and a static
# soldelle.exe runs from a USB stick with no DLL beside it.
opzioni=(
    -release -static
    -xplatform win32-g++
    # Host tools (moc, rcc, uic) are Debian's own Qt of the same version.
    -qt-host-path /usr
    -nomake examples -nomake tests -nomake benchmarks
    # Modules and features the program does not use; the test library
    # stays, for the drill's tests built for Windows.
    -no-opengl -no-dbus -no-icu -no-sql-sqlite
    -no-feature-network -no-feature-printsupport
    -no-feature-concurrent -no-feature-xml -no-feature-sql
    -no-zstd -no-feature-vulkan
    # JPEG: the program's pictures are GIF and PNG. (Direct2D stays: Qt
    # 6.4 builds the DirectWrite font database the Windows plugin needs
    # only along with it.)
    -no-libjpeg
    # Debian's source leaves out the bundled Wintab headers the tablet
    # support of the Windows plugin needs.
    -no-feature-tabletevent
    # Third-party code from Qt's own tree, built in: the Windows side has
    # none of these libraries.
    -qt-zlib -qt-libpng -qt-pcre -qt-harfbuzz -qt-freetype
    -qt-doubleconversion
)

# The cache key: the Debian version of the source (the same as the host
# tools'), and a hash of the options, the toolchain and the compiler.
versione=$(dpkg-query -W -f='${Version}' qt6-base-dev)
impronta=$( {
    printf '%s\n' "${opzioni[@]}"
    cat "$toolchain"
    x86_64-w64-mingw32-g++-posix --version | head -n 1
} | sha256sum | cut -c1-12)
cache=${SOLDELLE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/soldelle}
prefisso=$cache/qt-${versione//[:+~]/_}-win64-$impronta
mkdir -p "$cache"

# One build at a time per cache; whoever waits finds it done.
exec 9>"$cache/.blocco"
flock 9
if [ -f "$prefisso/.completo" ]; then
    echo "qt-windows: reusing $prefisso" >&2
    echo "$prefisso"
    exit 0
fi

inizio=$(date +%s)
lavoro=$cache/lavoro-$impronta
rm -rf "$lavoro" "$prefisso"
mkdir -p "$lavoro"

# Debian's source of the host's own Qt version, fetched through a private
# apt state: the system's sources as deb-src lines, in a folder of ours, so
# the machine's own apt configuration stays as it was.
apt=$lavoro/apt
mkdir -p "$apt/sources.list.d" "$apt/lists/partial"
: >"$apt/sources.list"
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] && sed -n 's/^deb[[:space:]]/deb-src /p' "$f" >>"$apt/sources.list"
done
for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && sed 's/^Types:.*/Types: deb-src/' "$f" >"$apt/sources.list.d/$(basename "$f")"
done
aptPrivato=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/sources.list.d"
    -o "Dir::State::Lists=$apt/lists" -o DPkg::Lock::Timeout=900)
apt-get "${aptPrivato[@]}" update -qq >&2
(cd "$lavoro" && apt-get "${aptPrivato[@]}" source -qq "qt6-base=$versione" >&2)
sorgente=$(find "$lavoro" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)
[ -n "$sorgente" ] || { echo "qt-windows: apt-get source gave no qt6-base folder" >&2; exit 1; }

# Debian keeps Qt's CMake packages under the multiarch folder, not under /usr/lib/cmake.
hostinfo=$(find /usr/lib -path '*/cmake/Qt6HostInfo/Qt6HostInfoConfig.cmake' -print -quit)
[ -n "$hostinfo" ] || { echo "qt-windows: Debian's Qt6HostInfo package is missing" >&2; exit 1; }

jobs=${JOBS:-$(( $(nproc) < 8 ? $(nproc) : 8 ))}
mkdir -p "$lavoro/build"
(
    cd "$lavoro/build"
    "$sorgente/configure" -prefix "$prefisso" "${opzioni[@]}" -- \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DQT_HOST_PATH_CMAKE_DIR="${hostinfo%/Qt6HostInfo/*}" -G Ninja >&2
    cmake --build . --parallel "$jobs" >&2
    cmake --install . >&2
)
touch "$prefisso/.completo"
rm -rf "$lavoro"
echo "qt-windows: built $prefisso in $(( $(date +%s) - inizio )) s" >&2
echo "$prefisso"
