/*
 * Opens files through the desktop; table paths are resolved by materialfile first.
 */
#include "platform/system/openwith.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include "platform/system/materialfile.h"
#include "platform/text/sjiscodec.h"

bool shellopen(const QString &path) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void shellopentable(const std::string &path) {
  // Made absolute because a file URL carries no current folder.
  shellopen(QFileInfo(QString::fromStdString(materialfile(path))).absoluteFilePath());
}
