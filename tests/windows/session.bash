# The test's own world: a virtual display with a window manager, a fresh Wine prefix with HOME
# beside it, and the app started in it and closed again. Sourced by app-under-wine.
#
# Sets: work (removed at exit), DISPLAY, WINEPREFIX, roaming (the user's %APPDATA%), app_pid.

wine=${WINE:-/usr/lib/wine/wine64}
wineserver=${WINESERVER:-/usr/lib/wine/wineserver64}

xvfb_pid="" openbox_pid="" app_pid=""

# Polls a command every 0.1 s until it succeeds or the seconds have passed.
poll() {
  local seconds=$1
  shift
  local deadline=$((SECONDS + seconds))

  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

end_session() {
  set +e
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ] && "$wineserver" -k 2>/dev/null
  [ -n "$openbox_pid" ] && kill "$openbox_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}

# Everything the app and Wine write goes under a folder of the test's own, HOME included: Wine
# links the prefix's document folders to HOME's, and would add menu entries there.
start_session() {
  local tool

  for tool in Xvfb openbox xdotool xprop xwininfo import convert compare "$wine" "$wineserver"; do
    command -v "$tool" >/dev/null || {
      echo "missing: $tool" >&2
      return 1
    }
  done

  work=$(mktemp -d "${TMPDIR:-/tmp}/brindlex-wine.XXXXXX")
  trap end_session EXIT
  mkdir -p "$work/home"
  export HOME=$work/home WINEPREFIX=$work/prefix WINEDEBUG=-all
  # No menu entries, no offers to install .NET or Gecko, and no sound devices: the app runs
  # silent, whatever the machine has.
  export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree,mshtml=;winealsa.drv,winepulse.drv,wineoss.drv=d"

  # -displayfd: the server takes a free display and writes its number once it accepts clients.
  # Tall enough for the window at 75 %, placed in the middle, to grow to 100 % on the screen.
  : >"$work/display"
  Xvfb -displayfd 1 -screen 0 1600x1600x24 -nolisten tcp -noreset >"$work/display" 2>"$out/xvfb.log" &
  xvfb_pid=$!
  poll 20 grep -q '[0-9]' "$work/display" || return 1
  DISPLAY=:$(tr -dc 0-9 <"$work/display")
  export DISPLAY

  openbox --sm-disable >"$out/openbox.log" 2>&1 &
  openbox_pid=$!
  poll 20 has_window_manager || return 1

  # The prefix is made, and its server kept running, before the app starts, so that the app's
  # start is its own. Every Wine process writes to a log: one holding this script's output open
  # would keep a caller reading it waiting.
  "$wineserver" -p >"$out/wineserver.log" 2>&1 </dev/null
  "$wine" wineboot -i >"$out/wineboot.log" 2>&1 </dev/null || return 1

  # The user's folder is named after the user running the test.
  local folder
  roaming=

  for folder in "$WINEPREFIX"/drive_c/users/*/AppData/Roaming; do
    [[ $folder == */users/Public/* ]] || roaming=$folder
  done

  [ -d "$roaming" ]
}

# A window manager has taken charge of the screen and says so on the root window.
has_window_manager() {
  xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"
}

# Starts the app; its output goes to the named log in the output folder.
start_app() {
  "$wine" "$exe" >"$out/$1" 2>&1 </dev/null &
  app_pid=$!
}

# An app that has ended stays a zombie until waited for.
app_is_running() {
  ps -o stat= -p "$app_pid" | grep -qv Z
}

app_has_ended() {
  ! app_is_running
}

# Waits for the app to end and sets app_status to its exit code; false when it does not end.
wait_for_app_to_end() {
  poll "$1" app_has_ended || return 1
  app_status=0
  wait "$app_pid" || app_status=$?
  app_pid=
}
