#include "platform/picture/pictureload.h"

#include <QFile>
#include <QImageReader>
#include <QtEndian>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <unistd.h>

#include "core/fit.h"
#include "platform/picture/heif/heifdecode.h"
#include "platform/picture/jpeg/jpegdecode.h"
#include "platform/picture/metafile/metafile.h"
#include "platform/picture/picturefile.h"
#include "platform/picture/pictureshrink.h"
#include "platform/picture/qtreaders/iconpick.h"
#include "platform/picture/qtreaders/qtpicture.h"

namespace {
enum class PictureKind { bmp, ico, jpeg, metafile, qtreader, heif, unknown };

// What follows the last dot of the name (not of a folder); empty when none.
// A Windows-made path's "\" separates too: in UTF-8 that byte is never part
// of another character.
std::string_view extensionof(std::string_view path) {
  const auto slash = path.find_last_of("/\\");
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const auto dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

bool sameletters(std::string_view a, std::string_view lower) {
  if (a.size() != lower.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const char c = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
    if (c != lower[i])
      return false;
  }
  return true;
}

PictureKind kindof(std::string_view ext) {
  if (sameletters(ext, "bmp"))
    return PictureKind::bmp;
  if (sameletters(ext, "ico"))
    return PictureKind::ico;
  if (sameletters(ext, "jpg") || sameletters(ext, "jpeg"))
    return PictureKind::jpeg;
  if (sameletters(ext, "emf") || sameletters(ext, "wmf"))
    return PictureKind::metafile;
  if (sameletters(ext, "png") || sameletters(ext, "gif") || sameletters(ext, "webp") ||
      sameletters(ext, "tif") || sameletters(ext, "tiff"))
    return PictureKind::qtreader;
  if (sameletters(ext, "heic") || sameletters(ext, "heif") || sameletters(ext, "avif"))
    return PictureKind::heif;
  return PictureKind::unknown;
}

// The width and height a BMP header declares. Qt's reader cannot be asked:
// its size() gives a top-down picture a negative height and reports nothing
// past 16384² pixels. Nothing when the header is not a plausible BMP's, so
// that junk is called damaged rather than too large.
std::optional<std::pair<std::int64_t, std::int64_t>> bmpsize(QIODevice &file) {
  const QByteArray head = file.peek(30);
  if (head.size() < 26 || !head.startsWith("BM"))
    return std::nullopt;
  const char *p = head.constData();
  const auto infosize = qFromLittleEndian<quint32>(p + 14);
  std::int64_t w, h;
  int planes, bits;
  if (infosize == 12) { // OS/2 core header: 16-bit sides
    w = qFromLittleEndian<quint16>(p + 18);
    h = qFromLittleEndian<quint16>(p + 20);
    planes = qFromLittleEndian<quint16>(p + 22);
    bits = qFromLittleEndian<quint16>(p + 24);
  } else if (infosize >= 40 && head.size() >= 30) {
    w = std::abs(std::int64_t{qFromLittleEndian<qint32>(p + 18)});
    h = std::abs(std::int64_t{qFromLittleEndian<qint32>(p + 22)});
    planes = qFromLittleEndian<quint16>(p + 26);
    bits = qFromLittleEndian<quint16>(p + 28);
  } else {
    return std::nullopt;
  }
  const bool knownbits =
      bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
  if (planes != 1 || !knownbits)
    return std::nullopt;
  return std::pair(w, h);
}

QImage readwithqt(const std::string &nativepath, PictureKind kind) {
  fitqtallocationlimit();
  QFile file;
  openforqt(file, nativepath);
  const bool icon = kind == PictureKind::ico;
  QImageReader reader(&file, icon ? "ico" : "bmp");
  reader.setAutoDetectImageFormat(false); // the extension decides, not the content
  // The limits apply before read() allocates anything.
  if (icon) {
    // Icon images are at most 256×256 (Qt's reader insists), and one stored
    // as a PNG is held to the allocation limit set above.
    const int index = pickicon(file);
    if (index > 0 && !reader.jumpToImage(index))
      throw damagedpicture(nativepath);
  } else {
    const auto size = bmpsize(file);
    if (!size)
      throw damagedpicture(nativepath);
    checkpicturesize(size->first, size->second, nativepath);
  }
  QImage image;
  if (!reader.read(&image))
    throw damagedpicture(nativepath);
  return image;
}
} // namespace

QImage loadpicture(const std::string &nativepath) {
  return loadpicture(nativepath, 1);
}

bool readablepicturename(const std::string &nativepath) {
  return kindof(extensionof(nativepath)) != PictureKind::unknown;
}

QImage loadpicture(const std::string &nativepath, int scaledenom) {
  const std::string_view ext = extensionof(nativepath);
  switch (kindof(ext)) {
  case PictureKind::bmp:
    return readwithqt(nativepath, PictureKind::bmp);
  case PictureKind::ico:
    return readwithqt(nativepath, PictureKind::ico);
  case PictureKind::jpeg:
    return decodejpeg(nativepath, scaledenom);
  case PictureKind::metafile:
    return loadmetafile(nativepath); // drawn at its natural size whatever scaledenom asks
  case PictureKind::qtreader:
    return readqtpicture(nativepath, ext); // these too come at full size
  case PictureKind::heif:
    return decodeheif(nativepath);
  case PictureKind::unknown:
    break;
  }
  throw AppError("拡張子 .%s の画像形式は処理できません", std::string(ext), ArgText::utf8);
}

QImage loadpicturepreview(const std::string &nativepath, QSize box) {
  switch (kindof(extensionof(nativepath))) {
  case PictureKind::jpeg:
    return decodejpegpreview(nativepath, box);
  case PictureKind::heif:
    return decodeheifpreview(nativepath, box);
  default:
    return {};
  }
}

PictureRegion loadpictureregion(const std::string &nativepath, QSize limit) {
  PictureRegion region;
  if (kindof(extensionof(nativepath)) == PictureKind::jpeg) {
    region.image = decodejpegregion(nativepath, limit, region.natural);
  } else {
    region.image = loadpicture(nativepath);
    region.natural = region.image.size();
  }
  return region;
}

PictureRegion loadshowpicture(const std::string &nativepath, QSize limit, QSize fitarea) {
  if (!fitarea.isValid())
    return loadpictureregion(nativepath, limit);
  PictureRegion picture;
  if (kindof(extensionof(nativepath)) == PictureKind::jpeg) {
    QSize natural;
    picture.image = decodejpegfitted(nativepath, fitarea, natural);
  } else {
    picture.image = loadpicture(nativepath);
    const FitSize fitted =
        fitsize(picture.image.width(), picture.image.height(), fitarea.width(), fitarea.height());
    if (QSize(fitted.width, fitted.height) != picture.image.size())
      picture.image = shrinkpicture(picture.image, QSize(fitted.width, fitted.height));
  }
  picture.natural = picture.image.size();
  return picture;
}
