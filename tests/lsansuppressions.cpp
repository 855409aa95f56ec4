// Leaks LeakSanitizer finds in the system's libraries, not ours: the sound
// server client when no server answers, GLib's one-time allocations (its
// printf-made strings show only as vasprintf: the unwinder cannot walk GLib),
// GStreamer's registry and fontconfig's cache, all kept until exit; and the
// few bytes libheif's AV1 decoding leaves behind in dav1d when a file's coded
// image is empty (heif-convert alone leaks them too), and x265's encoder
// state when a test writes a HEIC through libheif; and the Wayland client's
// objects, Mesa's EGL set-up and the D-Bus client's connection, kept for
// the session's life. The sanitizer asks for this list by name; without it
// the function is unused.
extern "C" const char *__lsan_default_suppressions();
extern "C" const char *__lsan_default_suppressions() {
  return "leak:libpulse.so\n"
         "leak:libglib-2.0.so\n"
         "leak:__vasprintf_internal\n"
         "leak:libgstreamer-1.0.so\n"
         "leak:libfontconfig.so\n"
         "leak:libdav1d.so\n"
         "leak:libx265.so\n"
         "leak:libwayland-client.so\n"
         "leak:libEGL_mesa.so\n"
         "leak:libdbus-1.so\n";
}
