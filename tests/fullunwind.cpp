// Memory the system's libraries keep until exit (a movie's frames, held by
// GLib; Mesa's EGL set-up for a Wayland window) is found by the leak
// suppressions' library names only through a full unwind of each
// allocation: the fast unwinder stops inside those libraries. Linked into
// the movie and Wayland tests of a sanitizer build; the sanitizer asks for
// it by name.
extern "C" const char *__asan_default_options();
extern "C" const char *__asan_default_options() {
  return "fast_unwind_on_malloc=0";
}
