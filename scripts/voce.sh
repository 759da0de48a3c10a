# Sourced by the scripts that listen to Orca, after scripts/xvfb.sh and
# iniziaLavoro: a home of its own in the work folder, where the user's
# speech-dispatcher and libao settings send espeak-ng's Italian voice to
# libao's null driver (no sound card needed; without it speech-dispatcher
# blocks), and where Orca's and the browsers' settings and the bus sockets
# stay.
#
#   casaPrivata   sets HOME, XDG_CONFIG_HOME, XDG_DATA_HOME and
#                 XDG_RUNTIME_DIR under $lavoro and writes the settings
#   isola         the command that runs the rest of its line in a process
#                 namespace of its own, as an array: "${isola[@]}" CMD...
#
# `orca --replace` kills every Orca of this user, also another run's or
# another session's, and without it Orca will not start beside one: in a
# process namespace of its own it sees only its run's, and all of the run
# ends with it.
isola=(unshare --pid --fork --kill-child --mount-proc)
[ "$(id -u)" -eq 0 ] || isola=(unshare --user --map-current-user --pid --fork --kill-child --mount-proc)

casaPrivata() {
    export HOME=$lavoro/casa XDG_CONFIG_HOME=$lavoro/casa/.config XDG_DATA_HOME=$lavoro/casa/.local/share
    export XDG_RUNTIME_DIR=$lavoro/run
    mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    {
        grep -v '^[[:space:]]*AudioOutputMethod' /etc/speech-dispatcher/speechd.conf
        echo 'AudioOutputMethod "libao"'
        echo 'DefaultLanguage "it"'
        echo 'DefaultModule espeak-ng'
    } >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf"
    echo 'default_driver=null' >"$HOME/.libao"
}
