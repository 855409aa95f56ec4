# Shared by the end-to-end runs: a private X server, the program in a working
# folder of its own, waiting and failing.
# Needs: program (the binary), share (the share folder).

work=$(mktemp -d)
shots=${E2E_SCREENSHOTS:-$work}
xvfb="" app=""
cleanup() {
  [ -n "$app" ] && kill "$app" 2> /dev/null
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
}

startprogram() {
  (cd "$work" && exec "$program" > "$work/out.log" 2>&1) &
  app=$!
}

visible() { xdotool search --onlyvisible --name "^$1\$" > /dev/null 2>&1; }

# The colour of one pixel of the screen as "r,g,b".
pixel() {
  import -window root "$shots/screen.png"
  convert "$shots/screen.png" -crop "1x1+$1+$2" -format '%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]' info:
}

editortitle="Quillane  スライドショーファイル作成　Ver 1.88 M"
