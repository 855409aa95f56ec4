/*
 * Both functions end in one openUrl call; table paths are first decoded and made absolute.
 */
#include "platform/shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include "platform/sjiscodec.h"

bool shellopen(const QString &path) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void shellopentable(const std::string &path) {
  shellopen(QFileInfo(QString::fromStdString(nativename(path))).absoluteFilePath());
}
