#include "platform/picture/qtreaders/qtpicture.h"

#include <QFile>
#include <QImageReader>
#include <unistd.h>

#include "platform/picture/picturefile.h"

void fitqtallocationlimit() {
  static const bool done = [] {
    constexpr std::int64_t megabyte = 1 << 20;
    QImageReader::setAllocationLimit(
        static_cast<int>((maxpicturepixels * 4 + megabyte - 1) / megabyte));
    return true;
  }();
  (void)done;
}

void openforqt(QFile &file, const std::string &nativepath) {
  const int fd = openpicture(nativepath);
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    throw cannotopen(nativepath, ArgText::utf8);
  }
}

namespace {
// Qt's name for the kind: its own extensions, except tif.
QByteArray formatof(std::string_view ext) {
  QByteArray format = QByteArray(ext.data(), static_cast<qsizetype>(ext.size())).toLower();
  return format == "tif" ? QByteArrayLiteral("tiff") : format;
}
} // namespace

QImage readqtpicture(const std::string &nativepath, std::string_view ext) {
  const QByteArray format = formatof(ext);
  if (!QImageReader::supportedImageFormats().contains(format))
    throw AppError("拡張子 .%s の画像形式は処理できません", std::string(ext), ArgText::utf8);
  fitqtallocationlimit();
  QFile file;
  openforqt(file, nativepath);
  QImageReader reader(&file, format);
  reader.setAutoDetectImageFormat(false); // the extension decides, not the content
  reader.setAutoTransform(true);
  // Every one of these readers takes its size from the header alone; a
  // header it cannot read is a damaged file.
  const QSize size = reader.size();
  if (!size.isValid() || size.isEmpty())
    throw damagedpicture(nativepath);
  checkpicturesize(size.width(), size.height(), nativepath);
  QImage image;
  if (!reader.read(&image) || image.isNull())
    throw damagedpicture(nativepath);
  // What was decoded can still exceed what was declared: Qt's GIF reader
  // reports a screen over ten times its first frame as the frame's size,
  // then draws into the whole screen.
  checkpicturesize(image.width(), image.height(), nativepath);
  return image;
}
