#!/usr/bin/env bash
# The one list of Debian 12 packages Quillane needs to build, run and test.
# Installs only what is missing; works as root or through sudo.
set -euo pipefail

packages=(
  # build
  cmake g++ ninja-build pkg-config clang-format
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev libqt6opengl6-dev
  libjpeg62-turbo-dev libexif-dev libheif-dev libfontconfig-dev
  # pictures' colour profiles: Little CMS, the display's profile from X, PNG's zlib
  liblcms2-dev libxcb1-dev zlib1g-dev
  # the video export: appsrc and the discoverer (gstreamer-app, gstreamer-pbutils)
  libgstreamer-plugins-base1.0-dev
  # MIDI sounds decoded for an exported video (GStreamer's fluidsynth decoder)
  timgm6mb-soundfont
  # runtime: media backend, Japanese fonts and dialog translations
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad gstreamer1.0-libav
  fonts-ipafont-gothic qt6-translations-l10n qt6-image-formats-plugins
  # runtime: the characters symbol fonts (Symbol, Wingdings, Webdings) draw in metafiles
  fonts-dejavu-core fonts-opensymbol fonts-symbola
  # runtime: a native window on a Wayland desktop
  qt6-wayland
  # tests and real-window runs (heif-enc makes the tests' HEIC pictures,
  # ffmpeg the AVIs in old Windows codecs and decodes an exported video as a
  # standard player does: its colours, SSIM in the benchmark)
  libgtest-dev libgmock-dev xvfb xauth xdotool imagemagick libheif-examples ffmpeg
  # colour tests: real profiles and Little CMS's own converter to compare with
  icc-profiles-free colord-data ghostscript liblcms2-utils
  # end-to-end runs under a real window manager with a panel
  openbox tint2 x11-utils
  # end-to-end runs on a Wayland compositor with no screen (weston's headless backend)
  weston
  # the Debian package (cpack -G DEB, dpkg-shlibdeps) and its metainfo check
  dpkg-dev file appstream
  # benchmarks (the soak makes its movie with gst-launch and plays its sounds
  # to a sound server of its own with a null output)
  libbenchmark-dev libjpeg-turbo-progs libvips-tools gstreamer1.0-tools pulseaudio
  # test movies: a phone's H.264 in MP4 (x264enc); ffmpeg, listed above, writes
  # the AVIs of Windows shows (MS Video 1, Cinepak, MJPEG, uncompressed; PCM
  # and MS ADPCM sound)
  gstreamer1.0-plugins-ugly
  # fuzzing: libFuzzer and its sanitizers
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
