/*
 * Gives the current folder ready for appending a name; the root "/" gains no second slash.
 */
#include "platform/system/workingfolder.h"

#include <QDir>

#include "platform/text/sjiscodec.h"

std::string workingfolder() {
  std::string folder = tonative(QDir::currentPath());
  if (folder.empty() || folder.back() != '/')
    folder += '/';
  return folder;
}
