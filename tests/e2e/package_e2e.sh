#!/usr/bin/env bash
# The Debian package: CPack builds it from the build folder; its contents and
# dependencies are checked; it is unpacked into a private root, whose
# launcher then starts the program under Xvfb in a fresh home whose path has
# a space and Japanese letters: the working folder receives the pictures
# (a picture of the user's own is kept), the demo and a settings file, and
# the editor shows the demo; started again with a slide file, it shows that.
# Usage: package_e2e.sh <build folder>
set -euo pipefail
build=$(realpath "$1")
source "$(dirname "$0")/lib.sh"

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/pkg" > "$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$(echo "$work"/pkg/quillane_*.deb)
[ -f "$deb" ] || fail "no package in $work/pkg"

dpkg-deb -c "$deb" | awk '{print $6}' > "$work/contents"
for f in ./usr/bin/quillane ./usr/libexec/quillane/quillane ./usr/libexec/quillane/libquillane_media.so \
         ./usr/libexec/quillane/libquillane_gst.so \
         ./usr/share/quillane/mascot.bmp ./usr/share/quillane/avi.bmp ./usr/share/quillane/blank.bmp \
         ./usr/share/quillane/demo/demo.sld ./usr/share/quillane/help/index.html \
         ./usr/share/applications/org.quillane.Quillane.desktop \
         ./usr/share/metainfo/org.quillane.Quillane.metainfo.xml \
         ./usr/share/mime/packages/org.quillane.Quillane.mime.xml \
         ./usr/share/icons/hicolor/16x16/apps/quillane.png ./usr/share/icons/hicolor/256x256/apps/quillane.png \
         ./usr/share/icons/hicolor/scalable/apps/quillane.svg; do
  grep -qxF "$f" "$work/contents" || fail "the package lacks $f"
done
! grep -q "_test\|/include/" "$work/contents" || fail "tests or headers in the package"

depends=$(dpkg-deb -f "$deb" Depends)
for d in libqt6widgets6 libqt6multimedia6 libjpeg62-turbo libheif1 gstreamer1.0-plugins-good \
         gstreamer1.0-libav fonts-ipafont-gothic qt6-image-formats-plugins; do
  grep -q "\b$d\b" <<< "$depends" || fail "Depends lacks $d: $depends"
done
# Native windows on a Wayland desktop.
recommends=$(dpkg-deb -f "$deb" Recommends)
grep -q "\bqt6-wayland\b" <<< "$recommends" || fail "Recommends lacks qt6-wayland: $recommends"

root=$work/root
dpkg-deb -x "$deb" "$root"
if command -v appstreamcli > /dev/null; then
  appstreamcli validate --no-net "$root/usr/share/metainfo/org.quillane.Quillane.metainfo.xml" ||
    fail "metainfo does not validate"
fi
grep -qx "Categories=Graphics;Presentation;" "$root/usr/share/applications/org.quillane.Quillane.desktop" ||
  fail "desktop entry categories"
grep -qx "MimeType=application/x-quillane-slideshow;" "$root/usr/share/applications/org.quillane.Quillane.desktop" ||
  fail "desktop entry MIME type"
grep -qx "Exec=quillane %f" "$root/usr/share/applications/org.quillane.Quillane.desktop" ||
  fail "desktop entry does not pass the file"
grep -q '<glob pattern="\*.sld"/>' "$root/usr/share/mime/packages/org.quillane.Quillane.mime.xml" ||
  fail "no .sld glob"

export HOME="$work/ホーム フォルダ" XDG_DATA_HOME=
unset QUILLANE_WORKDIR
home="$HOME/.local/share/quillane"
mkdir -p "$home"
cp "$root/usr/share/quillane/demo/fuyu.bmp" "$home/mascot.bmp" # the user's own picture

# The launcher's command line, without a display (and in a home of its own,
# so the first start below stays the first): the usage, a refusal, and
# --check from the caller's folder.
env -u DISPLAY HOME="$work/cli" "$root/usr/bin/quillane" --help > "$work/out.log" 2>&1 || fail "--help exited $?"
grep -q "quillane \[--here\]" "$work/out.log" && grep -q "quillane --check SHOW.sld" "$work/out.log" ||
  fail "launcher usage: $(cat "$work/out.log")"
set +e
env -u DISPLAY HOME="$work/cli" "$root/usr/bin/quillane" --bogus > "$work/out.log" 2>&1
[ $? -eq 2 ] || fail "an unknown option should exit 2"
(cd "$root/usr/share/quillane" && env -u DISPLAY HOME="$work/cli" "$root/usr/bin/quillane" --check demo/demo.sld) \
  > "$work/out.log" 2>&1
[ $? -eq 0 ] || fail "--check of the demo: $(cat "$work/out.log")"
set -e
grep -q "素材 7 件: そのままあり 7" "$work/out.log" || fail "--check: $(cat "$work/out.log")"

startx
"$root/usr/bin/quillane" > "$work/out.log" 2>&1 &
app=$!
waitfor visible "$editortitle" || fail "no main window titled '$editortitle'"
navy() {
  local r g b
  IFS=, read -r r g b <<< "$(pixel 30 40)"
  [ "$b" -gt 60 ] && [ "$r" -lt 80 ] && [ "$g" -lt 90 ]
}
waitfor navy || fail "the demo is not shown"

cmp "$root/usr/share/quillane/demo/fuyu.bmp" "$home/mascot.bmp" || fail "the user's own mascot.bmp was overwritten"
cmp "$root/usr/share/quillane/avi.bmp" "$home/avi.bmp" || fail "avi.bmp not copied"
cmp "$root/usr/share/quillane/demo/demo.sld" "$home/demo.sld" || fail "demo not copied"
grep -qF "slidefilename=$home/demo.sld" "$home/karvent.ini" || fail "settings: $(cat "$home/karvent.ini")"

# A slide file named to the launcher (as the desktop entry's %f does), here
# relative to the folder it is started in, is shown instead of the demo;
# its bare picture names are found beside it.
kill "$app"
wait "$app" 2> /dev/null || true
mkdir -p "$work/shows"
convert -size 64x64 xc:'#ff8000' "BMP3:$work/shows/orange.bmp"
printf '\r\n0\r\n\r\n3\r\norange.bmp\r\n\r\n\r\n3\r\n' > "$work/shows/orange.sld"
(cd "$work/shows" && exec "$root/usr/bin/quillane" orange.sld > "$work/out.log" 2>&1) &
app=$!
waitfor visible "$editortitle" || fail "no main window with a slide file named"
orange() {
  local r g b
  IFS=, read -r r g b <<< "$(pixelin "$editortitle" 28 38)"
  [ "$r" -gt 200 ] && [ "$g" -gt 100 ] && [ "$g" -lt 160 ] && [ "$b" -lt 60 ]
}
waitfor orange || fail "the named slide file is not shown"
echo "PASS"
