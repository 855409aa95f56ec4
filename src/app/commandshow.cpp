/*
 * Makes typed paths absolute and loads the show; resolve all paths before loading, because a
 * successful load changes the current folder that commandpath falls back on.
 */
#include "app/commandshow.h"

#include <QDir>
#include <QFileInfo>

#include "platform/system/materialfile.h"
#include "platform/text/sjiscodec.h"

std::string commandpath(const QString &path) {
  QString base = qEnvironmentVariable("QUILLANE_CALLERDIR");
  if (base.isEmpty())
    base = QDir::currentPath();
  return tonative(QDir::cleanPath(QDir(base).absoluteFilePath(path)));
}

SldLoad loadcommandshow(const std::string &show) {
  const SldLoad load = readsldfile(gfile, show);
  if (load.opened) {
    QDir::setCurrent(QFileInfo(fromnative(show)).absolutePath());
    findmaterialsbeside(show);
  }
  return load;
}
