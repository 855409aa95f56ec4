// Leaks LeakSanitizer finds in the system's libraries, not ours: the sound
// server client when no server answers, GLib's one-time allocations (its
// printf-made strings show only as vasprintf: the unwinder cannot walk GLib),
// GStreamer's registry and fontconfig's cache, all kept until exit. The
// sanitizer asks for this list by name; without it the function is unused.
extern "C" const char *__lsan_default_suppressions();
extern "C" const char *__lsan_default_suppressions() {
  return "leak:libpulse.so\n"
         "leak:libglib-2.0.so\n"
         "leak:__vasprintf_internal\n"
         "leak:libgstreamer-1.0.so\n"
         "leak:libfontconfig.so\n";
}
