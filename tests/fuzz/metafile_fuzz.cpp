// libFuzzer target for the metafile reader and renderer: the first byte
// picks EMF or WMF, the rest is the file. Built with -DQUILLANE_FUZZ=ON and
// clang; run as
//   LSAN_OPTIONS=suppressions=lsan.supp metafile_fuzz -max_total_time=60 corpus/
// with "leak:libfontconfig" in lsan.supp: the font cache lives until exit.
#include <QGuiApplication>
#include <QImage>
#include <cstddef>
#include <cstdint>

#include "apperror.h"
#include "metafile/metafile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  static QGuiApplication *app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "metafile_fuzz";
    static char *argv[] = {name, nullptr};
    return new QGuiApplication(argc, argv);
  }();
  (void)app;
  if (size < 1)
    return 0;
  try {
    const Metafile m = Metafile::frombytes(
        QByteArray(reinterpret_cast<const char *>(data + 1), static_cast<qsizetype>(size - 1)),
        (data[0] & 1) == 0, "fuzz");
    // Small, so the run spends its time in the records, not in filling pixels.
    m.render(m.naturalsize().scaled(128, 128, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
  } catch (const AppError &) {
  }
  return 0;
}
