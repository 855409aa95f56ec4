#include "platform/picture/qtreaders/qtpicture.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QImageReader>
#include <QtEndian>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <utility>

#include "platform/picture/picturefile.h"
#include "platform/picture/qtreaders/embeddedprofile.h"
#include "platform/picture/qtreaders/iconpick.h"

namespace {
// Qt refuses by default to allocate over 256 MB for one picture, less than a
// picture within our own limits needs (4 bytes a pixel); this raises it to
// fit. It stays the backstop for what a header does not declare.
void fitqtallocationlimit() {
  static const bool done = [] {
    constexpr std::int64_t megabyte = 1 << 20;
    QImageReader::setAllocationLimit(
        static_cast<int>((maxpicturepixels * 4 + megabyte - 1) / megabyte));
    return true;
  }();
  (void)done;
}

// The picture file as a device for a Qt reader, read from its start; the
// descriptor stays the file's.
void openforqt(QFile &device, const PictureFile &file) {
  fitqtallocationlimit();
  file.rewind();
  if (!device.open(file.fd(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
    throw cannotopen(file.path(), ArgText::utf8);
}

// Qt's name for the kind: its own extensions, except tif.
QByteArray formatof(std::string_view ext) {
  QByteArray format = QByteArray(ext.data(), static_cast<qsizetype>(ext.size())).toLower();
  return format == "tif" ? QByteArrayLiteral("tiff") : format;
}

// The width and height a BMP header declares. Qt's reader cannot be asked:
// its size() gives a top-down picture a negative height and reports nothing
// past 16384² pixels. Nothing when the header is not a plausible BMP's, so
// that junk is called damaged rather than too large.
std::optional<std::pair<std::int64_t, std::int64_t>> bmpsize(QIODevice &device) {
  const QByteArray head = device.peek(30);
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

// Where a PNG's chunks stop being believable: the start of a chunk other
// than the picture's data that declares more bytes than the file holds
// (libpng allocates a text chunk's declared length, up to 2 GB, before
// finding the file too short). Nothing when every chunk fits, or the
// picture's data itself is cut (Qt shows what it has of it).
std::optional<std::int64_t> pngcut(const PictureFile &file) {
  std::int64_t at = 8;
  for (int chunks = 0; chunks < 100000 && at + 8 <= file.size(); ++chunks) {
    char head[8];
    if (file.read(head, 8, at) != 8)
      return std::nullopt;
    const std::int64_t length = qFromBigEndian<quint32>(head);
    const std::string_view type(head + 4, 4);
    if (type == "IEND")
      return std::nullopt;
    if (type != "IDAT" && at + 12 + length > file.size())
      return at;
    at += 12 + length;
  }
  return std::nullopt;
}

QImage readall(QImageReader &reader, const PictureFile &file) {
  QImage image;
  if (!reader.read(&image) || image.isNull())
    throw file.damaged();
  return image;
}
} // namespace

bool qtcanread(std::string_view ext) {
  return QImageReader::supportedImageFormats().contains(formatof(ext));
}

QImage readqtpicture(const PictureFile &file, std::string_view ext) {
  const QByteArray format = formatof(ext);
  if (format == "png")
    file.noteprofile(pngprofile(file)); // Qt keeps only the profiles it can parse itself
  QFile device;
  openforqt(device, file);
  // A PNG whose chunk runs past its end is read up to that chunk, with the
  // end chunk it would have come before.
  QBuffer cut;
  if (format == "png") {
    if (const auto end = pngcut(file)) {
      QByteArray bytes = device.read(*end);
      bytes.append("\0\0\0\0IEND\xae\x42\x60\x82", 12);
      cut.setData(bytes);
      cut.open(QIODevice::ReadOnly);
    }
  }
  QImageReader reader(cut.isOpen() ? static_cast<QIODevice *>(&cut) : &device, format);
  reader.setAutoDetectImageFormat(false); // the extension decides, not the content
  reader.setAutoTransform(true);
  // Every one of these readers takes its size from the header alone; a
  // header it cannot read is a damaged file.
  const QSize size = reader.size();
  if (!size.isValid() || size.isEmpty())
    throw file.damaged();
  file.checksize(size.width(), size.height());
  const QImage image = readall(reader, file);
  // What was decoded can still exceed what was declared: Qt's GIF reader
  // reports a screen over ten times its first frame as the frame's size,
  // then draws into the whole screen.
  file.checksize(image.width(), image.height());
  if (format == "webp" || format == "tiff")
    file.noteprofile(image.colorSpace().iccProfile());
  return image;
}

QImage readbmp(const PictureFile &file) {
  QFile device;
  openforqt(device, file);
  QImageReader reader(&device, "bmp");
  reader.setAutoDetectImageFormat(false);
  // The limit applies before read() allocates anything.
  const auto size = bmpsize(device);
  if (!size)
    throw file.damaged();
  file.checksize(size->first, size->second);
  file.noteprofile(bmpprofile(file));
  return readall(reader, file);
}

QImage readicon(const PictureFile &file) {
  QFile device;
  openforqt(device, file);
  QImageReader reader(&device, "ico");
  reader.setAutoDetectImageFormat(false);
  // Icon images are at most 256×256 (Qt's reader insists), and one stored as
  // a PNG is held to the allocation limit.
  const int index = pickicon(device);
  if (index > 0 && !reader.jumpToImage(index))
    throw file.damaged();
  return readall(reader, file);
}
