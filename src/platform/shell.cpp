#include "platform/shell.h"

#include <QDesktopServices>
#include <QUrl>

bool shellopen(const QString &path) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
