#include "platform/picture/pictureload.h"

#include <algorithm>
#include <string_view>

#include "core/fit.h"
#include "platform/picture/colour/showncolours.h"
#include "platform/picture/heif/heifdecode.h"
#include "platform/picture/jpeg/jpegdecode.h"
#include "platform/picture/metafile/metafile.h"
#include "platform/picture/picturefile.h"
#include "platform/picture/pictureshrink.h"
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

// The kind the name gives; one the program cannot read here is refused
// before the file is opened.
PictureKind readablekind(std::string_view ext) {
  const PictureKind kind = kindof(ext);
  if (kind == PictureKind::unknown || (kind == PictureKind::qtreader && !qtcanread(ext)))
    throw AppError("拡張子 .%s の画像形式は処理できません", std::string(ext), ArgText::utf8);
  return kind;
}

QImage decodewhole(const PictureFile &file, PictureKind kind, std::string_view ext,
                   int scaledenom) {
  switch (kind) {
  case PictureKind::bmp:
    return readbmp(file);
  case PictureKind::ico:
    return readicon(file);
  case PictureKind::jpeg:
    return decodejpeg(file, scaledenom);
  case PictureKind::metafile:
    return loadmetafile(file); // drawn at its natural size whatever scaledenom asks
  case PictureKind::qtreader:
    return readqtpicture(file, ext); // these too come at full size
  case PictureKind::heif:
    return decodeheif(file);
  case PictureKind::unknown:
    break;
  }
  throw file.damaged(); // not reached: readablekind refused it
}

// The smaller copy a JPEG or HEIF file carries; null for other kinds.
QImage carriedpreview(const PictureFile &file, PictureKind kind, QSize box) {
  switch (kind) {
  case PictureKind::jpeg:
    return decodejpegpreview(file, box);
  case PictureKind::heif:
    return decodeheifpreview(file, box);
  default:
    return {};
  }
}

// The picture in its own colours, once it has the size it is shown at.
QImage incolour(QImage image, const PictureFile &file) {
  showincolour(image, file.profile());
  return image;
}

QImage shrunktofit(QImage image, QSize area) {
  const FitSize fitted = fitsize(image.width(), image.height(), area.width(), area.height());
  if (QSize(fitted.width, fitted.height) != image.size())
    image = shrinkpicture(image, QSize(fitted.width, fitted.height));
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
  const PictureKind kind = readablekind(ext);
  const PictureFile file(nativepath);
  return incolour(decodewhole(file, kind, ext, scaledenom), file);
}

QImage loadpicturepreview(const std::string &nativepath, QSize box) {
  const PictureKind kind = kindof(extensionof(nativepath));
  if (kind != PictureKind::jpeg && kind != PictureKind::heif)
    return {};
  const PictureFile file(nativepath);
  return incolour(carriedpreview(file, kind, box), file);
}

QImage loadthumbnail(const std::string &nativepath, QSize box) {
  const std::string_view ext = extensionof(nativepath);
  const PictureKind kind = readablekind(ext);
  const PictureFile file(nativepath);
  QImage image = carriedpreview(file, kind, box);
  if (image.isNull())
    image =
        kind == PictureKind::jpeg ? decodejpegcovering(file, box) : decodewhole(file, kind, ext, 1);
  // Stretched to the box when it has the box's shape, so each side shrinks
  // on its own; any other keeps its proportions. A smaller picture stays as
  // it is.
  if (image.width() > box.width() || image.height() > box.height()) {
    QSize shrunk = image.size().boundedTo(box);
    if (!sameshape(image.width(), image.height(), box.width(), box.height())) {
      const FitSize f = fitsize(image.width(), image.height(), box.width(), box.height());
      shrunk = QSize(f.width, f.height);
    }
    image = image.scaled(shrunk, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  return incolour(std::move(image), file);
}

PictureRegion loadpictureregion(const std::string &nativepath, QSize limit) {
  const std::string_view ext = extensionof(nativepath);
  const PictureKind kind = readablekind(ext);
  const PictureFile file(nativepath);
  PictureRegion region;
  if (kind == PictureKind::jpeg) {
    region.image = decodejpegregion(file, limit, region.natural);
  } else {
    region.image = decodewhole(file, kind, ext, 1);
    region.natural = region.image.size();
  }
  region.image = incolour(std::move(region.image), file);
  return region;
}

PictureRegion loadshowpicture(const std::string &nativepath, QSize limit, QSize fitarea) {
  if (!fitarea.isValid())
    return loadpictureregion(nativepath, limit);
  const std::string_view ext = extensionof(nativepath);
  const PictureKind kind = readablekind(ext);
  const PictureFile file(nativepath);
  PictureRegion picture;
  if (kind == PictureKind::jpeg) {
    QSize natural;
    picture.image = decodejpegfitted(file, fitarea, natural);
  } else {
    picture.image = shrunktofit(decodewhole(file, kind, ext, 1), fitarea);
  }
  picture.image = incolour(std::move(picture.image), file);
  picture.natural = picture.image.size();
  return picture;
}
