// libFuzzer target for the metafile reader and renderer. The input is a
// whole file, so the real files of the corpus seed it as they are: it is an
// EMF when it starts with an EMF header record (type 1 in its first 32-bit
// word; a WMF starts with its placeable key or a 16-bit type and header
// size), else a WMF. Built with -DQUILLANE_FUZZ=ON and clang; run as
//   LSAN_OPTIONS=suppressions=lsan.supp metafile_fuzz -max_total_time=60 corpus/
// with "leak:libfontconfig" in lsan.supp: the font cache lives until exit.
#include <QGuiApplication>
#include <QImage>
#include <cstddef>
#include <cstdint>

#include "core/apperror.h"
#include "platform/picture/metafile/metafile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  static QGuiApplication *app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "metafile_fuzz";
    static char *argv[] = {name, nullptr};
    return new QGuiApplication(argc, argv);
  }();
  (void)app;
  const bool enhanced = size >= 4 && data[0] == 1 && data[1] == 0 && data[2] == 0 && data[3] == 0;
  try {
    const Metafile m = Metafile::frombytes(
        QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)), enhanced,
        "fuzz");
    // Small, so the run spends its time in the records, not in filling pixels.
    m.render(m.naturalsize().scaled(128, 128, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
  } catch (const AppError &) {
  }
  return 0;
}
