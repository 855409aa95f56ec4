/*
 * Loads the GStreamer module on first use and hands out its entry table, or the reason there is
 * none.
 */
#include "platform/export/gstlibrary.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include "platform/export/gst/gstmodule.h"
#include "platform/system/modulepath.h"

namespace {
struct Loaded {
  const GstModule *module = nullptr;
  QString error;
};

const Loaded &loaded() {
  // The static runs this once, even with several threads calling; a failure is kept too, not tried
  // again.
  static const Loaded once = [] {
    Loaded l;
    const QString path = modulepath(QStringLiteral("libquillane_gst.so"));
    if (!QFileInfo::exists(path)) {
      l.error = QStringLiteral("%1 がありません").arg(QDir::toNativeSeparators(path));
      return l;
    }
    // QLibrary's destructor does not unload, so the module outlives this local.
    QLibrary library(path);
    if (!library.load()) {
      l.error = library.errorString();
      return l;
    }
    const auto get = reinterpret_cast<GetGstModule>(library.resolve(QUILLANE_GST_ENTRY));
    if (get)
      l.module = get();
    else
      l.error = library.errorString();
    return l;
  }();
  return once;
}
} // namespace

const GstModule *gstmodule() {
  return loaded().module;
}

QString gstmoduleerror() {
  return loaded().error;
}
