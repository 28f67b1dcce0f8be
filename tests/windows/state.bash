# What the app keeps in the user's %APPDATA% (the variable roaming): its settings and presets.
# Sourced by app-under-wine.

settings_file() {
  echo "$roaming/Brindlex/Brindlex.settings"
}

preset_file() {
  echo "$roaming/Wendlor/Brindlex/Presets/$1.wdlpreset"
}

# The processor state the shell saved on closing, as XML. It is stored as the framework's
# base64 ("N." and six bits a character, each group read from its lowest bit up) of "VC2!",
# the text's length in four bytes, lowest first, and the text.
saved_state() {
  local encoded
  encoded=$(sed -n 's/.*name="filterState" val="\([^"]*\)".*/\1/p' "$(settings_file)")
  [ -n "$encoded" ] || return 1

  awk -v text="$encoded" '
    BEGIN {
      table = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"
      dot = index(text, ".")
      n = substr(text, 1, dot - 1) + 0
      chars = substr(text, dot + 1)

      for (group = 0; group < length(chars); ++group) {
        value = index(table, substr(chars, group + 1, 1)) - 1

        for (bit = 0; bit < 6; ++bit) {
          position = group * 6 + bit

          if (int(value / 2 ^ bit) % 2 == 1 && position < n * 8)
            bytes[int(position / 8)] += 2 ^ (position % 8)
        }
      }

      if (bytes[0] != 86 || bytes[1] != 67 || bytes[2] != 50 || bytes[3] != 33)
        exit 1

      size = bytes[4] + 256 * (bytes[5] + 256 * (bytes[6] + 256 * bytes[7]))

      for (i = 8; i < 8 + size && i < n; ++i)
        if (bytes[i] != 0)
          printf "%c", bytes[i]

      print ""
    }'
}

# A parameter's value in a saved state: state_parameter XML ID.
state_parameter() {
  sed -n "s/.*<PARAM id=\"$2\" value=\"\([^\"]*\)\".*/\1/p" <<<"$1"
}

# The window size in a saved state, in percent.
state_size() {
  sed -n 's/.*uiSizePercent="\([^"]*\)".*/\1/p' <<<"$1"
}

# A preset's knobs: "dist tone level mode", as the file writes them.
preset_knobs() {
  local file
  file=$(preset_file "$1")
  [ -f "$file" ] || return 1
  local name

  for name in dist tone level mode; do
    sed -n "s/.* $name=\"\([^\"]*\)\".*/\1/p" "$file"
  done | paste -sd ' '
}

# The same four from a saved state, in the same form.
state_knobs() {
  local name

  for name in dist tone level mode; do
    state_parameter "$1" "$name"
  done | paste -sd ' '
}
