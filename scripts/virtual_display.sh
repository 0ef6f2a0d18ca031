# Sourced by the robustness and fuzz scripts: starts a private Xvfb for the
# programs that need a graphics context (every texture does), on a display
# number the server picks itself, and stops it when the script exits. Unlike
# xvfb-run -a, this cannot collide with another virtual display started at the same moment.
start_virtual_display() {
    if [ -n "${QP_KEEP_DISPLAY:-}" ] && [ -n "${DISPLAY:-}" ]; then
        return 0
    fi
    local fifo
    fifo="$(mktemp -u)"
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" 2>/dev/null &
    QP_XVFB_PID=$!
    local number
    if ! read -r -t 20 number <"$fifo"; then
        rm -f "$fifo"
        echo "cannot start Xvfb" >&2
        return 1
    fi
    rm -f "$fifo"
    export DISPLAY=":$number"
    trap 'kill "$QP_XVFB_PID" 2>/dev/null' EXIT
}
