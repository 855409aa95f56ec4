/*
 * Puts a picture on the clipboard, choosing by the file name's extension between plain image data
 * and the richer data built from a metafile.
 */
#include "platform/picture/pictureclipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <string_view>

#include "platform/picture/metafile/metafile.h"

namespace {
bool ismetafile(std::string_view path) {
  const auto slash = path.find_last_of("/\\");
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const auto dot = name.rfind('.');
  // The dot and three characters make 4, so longer or shorter extensions are no metafile.
  if (dot == std::string_view::npos || name.size() - dot != 4)
    return false;
  std::string ext(name.substr(dot + 1));
  for (char &c : ext)
    c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  return ext == "emf" || ext == "wmf";
}
} // namespace

void copypicture(const std::string &nativepath, const QImage &picture) {
  QMimeData *data = nullptr;
  if (ismetafile(nativepath)) {
    data = metafilemimedata(nativepath);
  } else {
    data = new QMimeData;
    data->setImageData(picture);
  }
  // Comes last, so an exception while building the data leaves the clipboard as it was. The
  // clipboard takes ownership of data.
  QGuiApplication::clipboard()->setMimeData(data);
}
