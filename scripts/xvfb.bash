# Sourced by scripts/with-xvfb and scripts/run: starts an Xvfb of its own.
#   StartXvfb WxH [apart]  starts it and exports DISPLAY; XVFB_PID is its pid.
#                  Says why on stderr (after "$XVFB_SAYS: ") and returns 1
#                  when it does not come up, 2 for a size that is not WxH.
#                  apart: in a session of its own, so that a Ctrl-C at the
#                  terminal leaves the display to the caller to end last.
#   StopXvfb       ends it (again and again: only the first call acts).
XVFB_PID='' XVFB_NUMBERFILE=''
XVFB_SAYS=${XVFB_SAYS:-xvfb}

StartXvfb() {
    local screen=$1 number='' tries apart=()
    [[ ${2-} != apart ]] || apart=(setsid)
    [[ $screen =~ ^[0-9]+x[0-9]+$ ]] || { echo "$XVFB_SAYS: the screen is WxH, not \"$screen\"" >&2; return 2; }
    # Xvfb picks a free display number itself and writes it to -displayfd once
    # it accepts connections, so parallel runs never race for the same number.
    XVFB_NUMBERFILE=$(mktemp)
    "${apart[@]}" Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp -noreset 3>"$XVFB_NUMBERFILE" 2>/dev/null &
    XVFB_PID=$!
    for (( tries = 0; tries < 200; tries++ )); do
        read -r number <"$XVFB_NUMBERFILE" && [[ -n $number ]] && break
        kill -0 "$XVFB_PID" 2>/dev/null || { echo "$XVFB_SAYS: Xvfb did not start" >&2; return 1; }
        sleep 0.05
    done
    if [[ -z $number || ! -S /tmp/.X11-unix/X$number ]]; then
        echo "$XVFB_SAYS: Xvfb did not come up" >&2
        return 1
    fi
    export DISPLAY=":$number"
}

StopXvfb() {
    if [[ -n $XVFB_PID ]]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
        XVFB_PID=''
    fi
    [[ -z $XVFB_NUMBERFILE ]] || rm -f "$XVFB_NUMBERFILE"
    XVFB_NUMBERFILE=''
    return 0
}
