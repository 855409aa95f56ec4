/*
 * Falls back to the path beside the program when the variable is unset, so the result may name no
 * existing file.
 */
#include "platform/system/modulepath.h"

#include <QCoreApplication>
#include <QFileInfo>

QString modulepath(const QString &filename) {
  // Without an application object the program's folder is unknown, and the bare name is used.
  const QString beside = QCoreApplication::instance()
                             ? QCoreApplication::applicationDirPath() + QLatin1Char('/') + filename
                             : filename;
  if (QFileInfo::exists(beside))
    return beside;
  const QString dir = qEnvironmentVariable("QUILLANE_MODULE_DIR");
  return dir.isEmpty() ? beside : dir + QLatin1Char('/') + filename;
}
