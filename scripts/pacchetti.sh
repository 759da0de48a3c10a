# Sourced by the scripts that install what a build needs on Debian.
#
#   installaMancanti NAME PACKAGE...
#                      installs with apt-get (through sudo unless root) those
#                      of the packages that are not installed, saying so as
#                      NAME; does nothing when all of them are

installaMancanti() {
    local nome=$1 p stato
    shift
    local mancanti=()
    for p in "$@"; do
        stato=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
        [ "$stato" = installed ] || mancanti+=("$p")
    done
    [ ${#mancanti[@]} -gt 0 ] || return 0

    echo "$nome: installing ${mancanti[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    # Waits for another apt at work, such as an unattended upgrade, rather
    # than failing on its lock.
    "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 update -qq
    "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${mancanti[@]}"
}
