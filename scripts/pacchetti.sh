# Sourced by the scripts that install what a command needs on Debian.
#
#   installaMancanti NAME PACKAGE...
#                      installs with apt-get (through sudo unless root) those
#                      of the packages that are not installed, saying so as
#                      NAME in one line; apt's and dpkg's own output goes to a
#                      log whose path that line names, shown in full only when
#                      the install fails. Does nothing when all are installed.
#   registro NAME      the log of this run, made on first use

registro() {
    if [ -z "${registroPacchetti:-}" ]; then
        registroPacchetti=$(mktemp --tmpdir "soldelle-$1.XXXXXX.log")
    fi
    echo "$registroPacchetti"
}

installaMancanti() {
    local nome=$1 p stato
    shift
    local mancanti=()
    local -A visti=()
    for p in "$@"; do
        [ -z "${visti[$p]:-}" ] || continue
        visti[$p]=1
        stato=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
        [ "$stato" = installed ] || mancanti+=("$p")
    done
    [ ${#mancanti[@]} -gt 0 ] || return 0

    local log
    log=$(registro "$nome")
    echo "$nome: installing ${#mancanti[@]} packages (${mancanti[*]}); log in $log"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    # Waits for another apt at work, such as an unattended upgrade, rather
    # than failing on its lock.
    if ! { "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 update -q &&
        "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 \
            install -y -q --no-install-recommends "${mancanti[@]}"; } >>"$log" 2>&1; then
        cat "$log" >&2
        echo "$nome: the install failed; its log is $log" >&2
        return 1
    fi
}
