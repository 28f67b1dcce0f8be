# Where things are on the pedal. Sourced by app-under-wine.
#
# The window is the framework's own, title bar and all: the editor fills it below the title bar
# (and the muted-input notice, while there is one) inside a one-pixel border. The editor draws
# a 28-pixel bar over the pedal picture, which is 768 pixels wide in its own pixels ("design").

background=$(dirname "${BASH_SOURCE[0]}")/../../assets/background.png

# The editor's size at the window sizes the test uses, as the editor sets it.
editor_size() {
  case $1 in
    75) echo "390 715" ;;
    100) echo "520 943" ;;
  esac
}

# The editor's place on the screen: x, y, width, height.
editor=()

# Sets editor for a main window at window_place and an editor of the given size.
locate_editor() {
  local x y width height editor_width editor_height
  read -r x y width height <<<"$1"
  read -r editor_width editor_height <<<"$2"
  editor=($((x + (width - editor_width) / 2)) $((y + height - 1 - editor_height)) "$editor_width" "$editor_height")
}

# Screen coordinates of a point of the pedal picture.
design_x() {
  awk -v x="${editor[0]}" -v w="${editor[2]}" -v d="$1" 'BEGIN { printf "%d", x + w / 768 * d }'
}

design_y() {
  awk -v y="${editor[1]}" -v w="${editor[2]}" -v d="$1" 'BEGIN { printf "%d", y + 28 + w / 768 * d }'
}

# The controls on the pedal and in its bar, and a place between them where a click does
# nothing, as "x y" on the screen.
dist_knob() { echo "$(design_x 467.5) $(design_y 196.5)"; }
tone_knob() { echo "$(design_x 299.5) $(design_y 197.5)"; }
footswitch() { echo "$(design_x 384) $(design_y 1035)"; }
pedal_ground() { echo "$(design_x 384) $(design_y 600)"; }
preset_box() { echo $((editor[0] + 40)) $((editor[1] + 14)); }
save_button() { echo $((editor[0] + editor[2] - 3 - 62 - 4 - 38 - 2 - 23)) $((editor[1] + 14)); }
size_box() { echo $((editor[0] + editor[2] - 3 - 31)) $((editor[1] + 14)); }

# The lamp's colour on the screen (RRGGBB), read in its core, halfway out below and to the right
# of the centre, which carries a highlight.
lamp_colour() {
  local x y
  x=$(awk -v x="${editor[0]}" -v w="${editor[2]}" 'BEGIN { s = w / 768; printf "%d", x + s * 386 + 0.45 * 13 * s }')
  y=$(awk -v y="${editor[1]}" -v w="${editor[2]}" 'BEGIN { s = w / 768; printf "%d", y + 28 + s * 95 + 0.45 * 13 * s }')
  colours_in "$1" "$x" "$y" 1 1 | cut -d ' ' -f 2
}

# The core's colour lit, as the editor draws it, and dark, as the pedal picture has it.
lit_lamp=e81c10
dark_lamp=460805

# The editor has painted: the three rows at the top of its bar are its bare ground colour, from
# one side to the other. The row above them belongs to the window, and is not.
editor_is_drawn() {
  [ "$(colours_in "$1" "${editor[0]}" "${editor[1]}" "${editor[2]}" 3)" = "1 050505" ] &&
    [ "$(colours_in "$1" "${editor[0]}" $((editor[1] - 1)) "${editor[2]}" 1)" != "1 050505" ]
}

# How far the pedal on the screen is from the pedal picture scaled to the editor, below the
# knobs and the lamp, which the editor draws over the picture.
pedal_distance() {
  local width=${editor[2]} content_height=$((editor[3] - 28))
  local skip=$((width * 300 / 768))
  local scaled="$work/background-$width.png"

  [ -f "$scaled" ] ||
    convert "$background" -resize "${width}x${content_height}!" -crop "${width}x$((content_height - skip))+0+$skip" +repage "$scaled"

  distance_from "$1" "${editor[0]}" $((editor[1] + 28 + skip)) "$width" $((content_height - skip)) "$scaled"
}

# The title bar's close button, near the window's top right corner.
close_button() {
  local x y width height
  read -r x y width height <<<"$1"
  echo $((x + width - 18)) $((y + 14))
}
