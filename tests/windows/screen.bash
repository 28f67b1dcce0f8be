# What the user sees and does: screen pictures, the app's windows, pointer and keys.
# Sourced by app-under-wine; needs xdotool and ImageMagick.

# The whole screen as the display shows it. Not xwd: with the 32-bit windows the framework makes
# for drop shadows on the screen, xwd -root pieces the picture together per visual and leaves
# the dialog or menu under the shadows black, though the display shows it drawn.
capture() {
  import -window root "$1"
}

# Saves a part of a screen picture: crop SHOT X Y WIDTH HEIGHT PICTURE.
crop() {
  convert "$1" -crop "$4x$5+$2+$3" +repage "$6"
}

# The number of different colours in a part of a screen picture and the first of them (RRGGBB).
colours_in() {
  convert "$1" -crop "$4x$5+$2+$3" +repage -depth 8 -format '%k %[hex:u.p{0,0}]' info:
}

# Two colours (RRGGBB) differ by at most this much in each channel: is_near COLOUR OTHER MOST.
is_near() {
  local i
  [ ${#1} = 6 ] && [ ${#2} = 6 ] || return 1

  for i in 0 2 4; do
    local difference=$((16#${1:i:2} - 16#${2:i:2}))
    ((difference <= $3 && difference >= -$3)) || return 1
  done
}

# How far a part of the screen is from a picture of the same size, from 0 (alike) to 1: the root
# mean square difference of both reduced to a tenth, which overlooks how each resamples fine grain.
distance_from() {
  local shot=$1 x=$2 y=$3 width=$4 height=$5 reference=$6
  local grid="$((width / 10))x$((height / 10))!"

  convert "$shot" -crop "${width}x${height}+$x+$y" +repage -resize "$grid" "$shot.screen.ppm" &&
    convert "$reference" -resize "$grid" "$shot.reference.ppm" &&
    compare -metric RMSE "$shot.screen.ppm" "$shot.reference.ppm" null: 2>&1 | sed -n 's/.*(\(.*\)).*/\1/p'
}

# The visible window with exactly this title, if any.
window_named() {
  xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1
}

# A window's place on the screen: "x y width height".
window_place() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  echo "$X $Y $WIDTH $HEIGHT"
}

# The app's visible windows: its main window, dialogs, menus and their shadows.
app_windows() {
  xdotool search --onlyvisible --class 'brindlex\.exe' 2>/dev/null | sort
}

# Where the window find_new_window found is: x, y, width, height.
new_window=()

# Sets new_window to the place of the largest of the app's windows that are not in the given
# list: a menu just opened, not its shadows, strips 12 pixels thick. False when there is none.
find_new_window() {
  local before=$1 window geometry best=0
  new_window=()

  for window in $(comm -13 <(echo "$before") <(app_windows)); do
    read -r -a geometry < <(window_place "$window")

    if ((geometry[2] > 16 && geometry[3] > 16 && geometry[2] * geometry[3] > best)); then
      best=$((geometry[2] * geometry[3]))
      new_window=("${geometry[@]}")
    fi
  done

  ((best > 0))
}

# Minimises and restores a window, as a user can, for it to paint itself afresh, the whole of it.
# Wine 8 shows only what a window paints when the system asks for it: the framework hands the
# repaints the app asks for to the display's vertical blank, and Wine's wait for one
# (IDXGIOutput::WaitForVBlank) is a stub that never returns one. A restore that comes before the
# app has seen the window minimised paints nothing, so callers look for what they expect and try
# again.
paint_afresh() {
  xdotool windowminimize "$1"
  poll 5 is_hidden "$1" || return 1
  sleep 0.2
  xdotool windowactivate "$1" 2>/dev/null
  poll 5 is_viewable "$1"
}

is_viewable() {
  xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'
}

is_hidden() {
  ! is_viewable "$1"
}

# Pointer gestures take a point on the screen as one argument, "x y".
click() {
  local x y
  read -r x y <<<"$1"
  xdotool mousemove "$x" "$y"
  sleep 0.05
  xdotool click 1
}

# Moves onto a menu item and clicks it once the menu has seen the pointer there for a moment;
# a menu takes no click from a pointer that has only just arrived.
click_menu_item() {
  local x y
  read -r x y <<<"$1"
  xdotool mousemove "$x" "$y"
  sleep 0.4
  xdotool click 1
}

# Drags from the point straight up by the given pixels (down when negative), in steps, as a hand
# turns a knob.
drag_up() {
  local x y step
  read -r x y <<<"$1"
  xdotool mousemove "$x" "$y"
  sleep 0.05
  xdotool mousedown 1

  for step in $(seq 1 10); do
    xdotool mousemove "$x" $((y - $2 * step / 10))
    sleep 0.02
  done

  xdotool mouseup 1
}
