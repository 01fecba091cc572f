# Shared by the end-to-end scripts, which source it once $work and $out are set.

# Ends what a script started (the program, a window manager, Xvfb and any
# processes listed in pids) and removes $work: the scripts' EXIT trap.
e2e_cleanup() {
  local p
  for p in "${app_pid:-}" "${wm_pid:-}" "${xvfb_pid:-}" ${pids[@]+"${pids[@]}"}; do
    [ -n "$p" ] && kill "$p" 2>/dev/null || true
  done
  rm -rf "$work"
}

# Starts a private Xvfb with a screen of the given size (e2e_start_xvfb
# 1280x1024x24 [COMMAND...]) and sets xvfb_pid and display_num. Xvfb picks a
# free display itself and writes its number to the descriptor; another server
# starting at the same moment can win that display after all, so the number
# only counts once our server answers on it (and COMMAND, a window manager's
# start say, succeeds on it); else everything is started again, five times at
# most. False when no server could be had.
e2e_try_xvfb() {
  : >"$work/display"
  Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp 3>"$work/display" >"$out/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    grep -q . "$work/display" 2>/dev/null && break
    kill -0 "$xvfb_pid" 2>/dev/null || return 1
    sleep 0.1
  done
  display_num=$(tr -dc '0-9' <"$work/display")
  [ -n "$display_num" ] || return 1
  sleep 0.2
  kill -0 "$xvfb_pid" 2>/dev/null && DISPLAY=":$display_num" LC_ALL=C.UTF-8 xwininfo -root >/dev/null 2>&1
}
e2e_start_xvfb() {
  local screen=$1
  shift
  for _ in 1 2 3 4 5; do
    if e2e_try_xvfb "$screen" && { [ $# -eq 0 ] || "$@"; }; then
      return 0
    fi
    [ -n "${wm_pid:-}" ] && kill "$wm_pid" 2>/dev/null || true
    kill "$xvfb_pid" 2>/dev/null || true
    wait ${wm_pid:-} "$xvfb_pid" 2>/dev/null || true
    wm_pid=""
  done
  return 1
}

# A fresh user: home, settings, cache, data and runtime folders of its own.
e2e_fresh_user() {
  export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
  export XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime"
  mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
}

# Waits up to 10 s for the program ($app_pid) to end and sets status to its
# exit status; false, with status empty, when it is still running.
e2e_wait_exit() {
  status=""
  for _ in $(seq 100); do
    if ! kill -0 "$app_pid" 2>/dev/null; then
      status=0
      wait "$app_pid" || status=$?
      app_pid=""
      return 0
    fi
    sleep 0.1
  done
  return 1
}
