# Sourced by the scripts that listen to Orca, after scripts/xvfb.sh and
# iniziaLavoro: a home of its own in the work folder, where the user's
# speech-dispatcher and libao settings send espeak-ng's Italian voice to
# libao's null driver (no sound card needed; without it speech-dispatcher
# blocks), and where Orca's and the browsers' settings and the bus sockets
# stay.
#
#   casaPrivata   sets HOME, XDG_CONFIG_HOME, XDG_DATA_HOME and
#                 XDG_RUNTIME_DIR under $lavoro and writes the settings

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
