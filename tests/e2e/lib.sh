# Shared by the end-to-end runs: a private X server, the program in a working
# folder of its own, waiting and failing.
# Needs: program (the binary), share (the share folder).
# E2E_WM=openbox runs them under openbox with a tint2 panel, as on a desktop;
# without it the X server has no window manager.

# E2E_WORK names the working folder instead of a temporary one (it is removed
# at the end like one).
work=${E2E_WORK:-$(mktemp -d)}
shots=${E2E_SCREENSHOTS:-$work}
xvfb="" app="" wm="" panel=""
cleanup() {
  [ -n "$app" ] && kill "$app" 2> /dev/null
  [ -n "$panel" ] && kill "$panel" 2> /dev/null
  [ -n "$wm" ] && kill "$wm" 2> /dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2> /dev/null && wait "$xvfb" 2> /dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  cat "$work/out.log" 2> /dev/null || true
  exit 1
}

# Waits up to ten seconds for a command to succeed.
waitfor() {
  for _ in $(seq 100); do "$@" && return 0; sleep 0.1; done
  return 1
}

# The working folder: the program's pictures, the demo, a settings file
# naming the slide file given.
prepare() {
  cp "$share"/mascot.bmp "$share"/avi.bmp "$share"/blank.bmp "$share"/demo/* "$work"/
  printf '[SLIDEFILE]\r\nslidefilename=%s\r\n' "$1" > "$work/karvent.ini"
}

startx() {
  # Xvfb picks a free display and tells us which.
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3> "$work/display" 2> /dev/null &
  xvfb=$!
  waitfor test -s "$work/display" || fail "Xvfb did not start"
  export DISPLAY=:$(head -1 "$work/display")
  case "${E2E_WM-}" in
    "") ;;
    openbox)
      openbox > "$work/wm.log" 2>&1 &
      wm=$!
      # Ready once it answers for the desktop (EWMH), then its panel.
      waitfor xdotool get_desktop > /dev/null 2>&1 || fail "openbox did not start"
      tint2 > "$work/panel.log" 2>&1 &
      panel=$!
      waitfor xdotool search --onlyvisible --class tint2 > /dev/null 2>&1 || fail "tint2 did not start"
      ;;
    *) fail "unknown E2E_WM: $E2E_WM" ;;
  esac
}

startprogram() {
  (cd "$work" && exec "$program" > "$work/out.log" 2>&1) &
  app=$!
}

visible() { xdotool search --onlyvisible --name "^$1\$" > /dev/null 2>&1; }

# The id of the visible window titled exactly $1.
window() { xdotool search --onlyvisible --name "^$1\$" 2> /dev/null | head -1; }

# Where the client area of the window titled $1 is, as "x y width height".
# Scripts place clicks and pixels relative to it: a window manager puts its
# frame and title bar around it, and dialogs where it likes.
# (xwininfo: xdotool's getwindowgeometry counts a reparenting window
# manager's frame offset twice.)
geometry() {
  xwininfo -id "$(window "$1")" |
    awk '/Absolute upper-left X:/ {x = $NF} /Absolute upper-left Y:/ {y = $NF}
         /^ *Width:/ {w = $NF} /^ *Height:/ {h = $NF} END {print x, y, w, h}'
}

# Clicks at $2,$3 of the client area of the window titled $1.
clickin() {
  local x y w h
  read -r x y w h <<< "$(geometry "$1")"
  xdotool mousemove $((x + $2)) $((y + $3)) click 1
}

# The colour of pixel $2,$3 of the client area of the window titled $1.
pixelin() {
  local x y w h
  read -r x y w h <<< "$(geometry "$1")"
  pixel $((x + $2)) $((y + $3))
}

# The colour of one pixel of the screen as "r,g,b".
pixel() {
  import -window root "$shots/screen.png"
  convert "$shots/screen.png" -crop "1x1+$1+$2" -format '%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]' info:
}

editortitle="Quillane  スライドショーファイル作成　Ver 1.88 M"
