/*
 * Settles from the raw arguments, before an application object exists, whether the run ends here
 * with an exit code or goes on to the editor. Help, version, export and check are recognised by
 * the first argument alone. Otherwise the options are checked one by one up to "--", and an
 * unknown one ends the run with 2.
 */
#include "app/commandline.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "app/checkcommand.h"
#include "app/exportcommand.h"

const char *const programversion = "Quillane Ver1.88M";

namespace {
void printusage(std::FILE *to) {
  std::fprintf(to,
               "使い方: quillane [スライドファイル]\n       %s\n       %s\n"
               "       quillane --help | --version\n",
               exportusage(), checkusage());
}

// Qt's own options: the application object takes them off the command line
// before the program reads it (some with a value after them).
bool isqtoption(std::string_view a, bool &takesvalue) {
  static constexpr std::string_view withvalue[] = {
      "platform",    "platformpluginpath", "platformtheme", "plugin",  "qwindowgeometry",
      "qwindowicon", "qwindowtitle",       "session",       "display", "geometry",
      "style",       "stylesheet",         "qmljsdebugger"};
  static constexpr std::string_view flags[] = {"reverse", "widgetcount", "nograb", "dograb",
                                               "sync"};
  // One dash or two are accepted. "--style=fusion" gives the name "style" and brings its value
  // along; a bare "-style" makes the next argument its value.
  a.remove_prefix(a.starts_with("--") ? 2 : 1);
  const std::size_t equals = a.find('=');
  const std::string_view name = a.substr(0, equals);
  for (std::string_view o : withvalue)
    if (name == o) {
      takesvalue = equals == std::string_view::npos;
      return true;
    }
  takesvalue = false;
  // Compared whole, "=" included, so "-sync=1" is refused.
  for (std::string_view o : flags)
    if (a == o)
      return true;
  return false;
}
} // namespace

std::optional<int> answercommandline(int argc, char *argv[]) {
  if (argc < 2)
    return std::nullopt;
  const std::string_view first = argv[1];
  if (first == "--help" || first == "-h") {
    printusage(stdout);
    return 0;
  }
  if (first == "--version") {
    std::printf("%s\n", programversion);
    return 0;
  }
  if (isexportcommand(argc, argv))
    return runexportcommand(argc, argv);
  if (ischeckcommand(argc, argv))
    return runcheckcommand(argc, argv);
  // The editor: a slide file to open, after "--" anything.
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--")
      break;
    // The size test also keeps a[0] off an empty argument; a lone "-" passes as a file name.
    if (a.size() < 2 || a[0] != '-')
      continue;
    bool takesvalue = false;
    if (!isqtoption(a, takesvalue)) {
      std::fprintf(stderr, "quillane: 不明な引数です: %s\n", argv[i]);
      printusage(stderr);
      return 2;
    }
    // The value is stepped over unchecked, as it may itself start with a dash. If it is absent, i
    // passes argc and the loop ends.
    i += takesvalue ? 1 : 0;
  }
  return std::nullopt;
}
