#include "platform/picture/metafile/metafile.h"

#include <QMimeData>
#include <QPainter>
#include <cmath>
#include <cstring>

#include "platform/picture/metafile/emf.h"
#include "platform/picture/metafile/wmf.h"
#include "platform/picture/picturefile.h"

namespace {

// A metafile beyond this is no clip art; reading it would only cost memory.
constexpr std::int64_t maxmetafilebytes = 256 << 20;
// Ten metres at 96 dpi.
constexpr double maxnaturalside = 37795;

metafile::Bytes view(const QByteArray &bytes) {
  return metafile::Bytes(reinterpret_cast<const unsigned char *>(bytes.constData()),
                         static_cast<std::size_t>(bytes.size()));
}

bool isenhanced(const std::string &path) {
  const auto dot = path.rfind('.');
  if (dot == std::string::npos)
    return false;
  std::string ext = path.substr(dot + 1);
  for (char &c : ext)
    c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return ext == "emf";
}

QByteArray readall(const PictureFile &file) {
  if (file.size() > maxmetafilebytes)
    throw file.toolarge();
  QByteArray bytes(static_cast<qsizetype>(file.size()), Qt::Uninitialized);
  bytes.truncate(
      static_cast<qsizetype>(file.read(bytes.data(), static_cast<std::size_t>(bytes.size()), 0)));
  return bytes;
}

// Pixels at 96 dpi of a length in 0.01 mm.
double screenpixels(double hundredthsmm) {
  return hundredthsmm * 96 / 2540;
}

} // namespace

Metafile Metafile::open(const std::string &nativepath) {
  return open(PictureFile(nativepath));
}

Metafile Metafile::open(const PictureFile &file) {
  return frombytes(readall(file), isenhanced(file.path()), file.path());
}

Metafile Metafile::frombytes(QByteArray bytes, bool enhanced, const std::string &name) {
  Metafile m;
  m.bytes_ = std::move(bytes);
  m.enhanced_ = enhanced;
  double w = 0, h = 0;
  if (enhanced) {
    const auto header = metafile::reademfheader(view(m.bytes_));
    if (!header)
      throw damagedpicture(name);
    const QRectF picture = metafile::emfpicturerect(*header);
    w = screenpixels(picture.width());
    h = screenpixels(picture.height());
  } else {
    const auto header = metafile::readwmfheader(view(m.bytes_));
    if (!header)
      throw damagedpicture(name);
    w = header->natural.width();
    h = header->natural.height();
  }
  if (!std::isfinite(w) || !std::isfinite(h) || w < 0.5 || h < 0.5)
    throw damagedpicture(name);
  // A picture can be drawn smaller than its natural size, so only a size
  // no header of a real picture declares is refused here; drawing at the
  // natural size checks it against the picture limits.
  const double rw = std::round(w), rh = std::round(h);
  if (rw > maxnaturalside || rh > maxnaturalside)
    throw picturetoolarge(name);
  m.natural_ = QSize(static_cast<int>(rw), static_cast<int>(rh));
  return m;
}

void Metafile::draw(QPainter &painter, const QRectF &target) const {
  if (target.isEmpty())
    return;
  painter.save();
  painter.setClipRect(target, Qt::IntersectClip);
  const metafile::Bytes file = view(bytes_);
  if (enhanced_) {
    if (const auto header = metafile::reademfheader(file))
      metafile::playemf(file, *header, painter, target);
  } else {
    if (const auto header = metafile::readwmfheader(file))
      metafile::playwmf(file, *header, painter, target);
  }
  painter.restore();
}

QImage Metafile::render(QSize size) const {
  // Ordinary memory, not a huge-page mapping of its own: the picture is
  // cleared before it is drawn, so every page is touched at once, and the
  // allocator hands the next render the memory the last one gave back,
  // where a fresh mapping would fault in (and compact for) every page again.
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  if (image.isNull())
    return image;
  image.fill(Qt::transparent);
  QPainter painter(&image);
  draw(painter, QRectF(QPointF(0, 0), QSizeF(size)));
  painter.end();
  return image;
}

QImage loadmetafile(const PictureFile &file) {
  const Metafile m = Metafile::open(file);
  file.checksize(m.naturalsize().width(), m.naturalsize().height());
  return m.render(m.naturalsize());
}

QByteArray emfofpicture(const QImage &picture) {
  const QImage bits = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (bits.isNull())
    return {};
  const auto w = static_cast<std::uint32_t>(bits.width());
  const auto h = static_cast<std::uint32_t>(bits.height());
  constexpr std::uint32_t headersize = 108, blendsize = 108, infosize = 40, eofsize = 20;
  const std::uint32_t bitssize = w * h * 4;
  QByteArray out;
  out.reserve(static_cast<qsizetype>(headersize + blendsize + infosize + bitssize + eofsize));
  const auto u32 = [&out](std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
      out.append(static_cast<char>(v >> (8 * i) & 0xff));
  };
  const auto u16 = [&out](std::uint16_t v) {
    out.append(static_cast<char>(v & 0xff));
    out.append(static_cast<char>(v >> 8));
  };
  const auto f32 = [&u32](float v) {
    std::uint32_t b;
    std::memcpy(&b, &v, 4);
    u32(b);
  };
  const auto rect = [&u32](std::uint32_t l, std::uint32_t t, std::uint32_t r, std::uint32_t b) {
    u32(l), u32(t), u32(r), u32(b);
  };
  // A reference device of 960 pixels to 254 mm: 96 dpi, so a pixel of the
  // picture is one of the natural size.
  const auto hundredths = [](std::uint32_t pixels) {
    return static_cast<std::uint32_t>(std::lround(pixels * 2540.0 / 96));
  };
  const std::uint32_t total = headersize + blendsize + infosize + bitssize + eofsize;
  u32(1), u32(headersize);                           // EMR_HEADER
  rect(0, 0, w - 1, h - 1);                          // bounds, device pixels
  rect(0, 0, hundredths(w), hundredths(h));          // frame, 0.01 mm
  u32(0x464D4520), u32(0x10000), u32(total), u32(3); // " EMF", version, bytes, records
  u16(1), u16(0), u32(0), u32(0), u32(0);            // handles, reserved, no description, palette
  u32(960), u32(960), u32(254), u32(254);            // device: pixels, millimetres
  u32(0), u32(0), u32(0), u32(254000), u32(254000);  // no pixel format, no OpenGL, micrometres

  u32(114), u32(blendsize + infosize + bitssize); // EMR_ALPHABLEND
  rect(0, 0, w - 1, h - 1);
  u32(0), u32(0), u32(w), u32(h); // destination
  u32(0x01FF0000);                // source over, constant alpha 255, per-pixel alpha
  u32(0), u32(0);                 // source corner
  f32(1), f32(0), f32(0), f32(1), f32(0), f32(0); // source transform
  u32(0), u32(0);                                 // background colour, RGB colours
  u32(blendsize), u32(infosize), u32(blendsize + infosize), u32(bitssize);
  u32(w), u32(h);                                 // source size
  u32(infosize), u32(w), u32(h), u16(1), u16(32); // BITMAPINFOHEADER, bottom-up
  u32(0), u32(bitssize), u32(3780), u32(3780), u32(0), u32(0);
  for (int y = bits.height() - 1; y >= 0; --y) {
    const auto *line = reinterpret_cast<const QRgb *>(bits.constScanLine(y));
    for (int x = 0; x < bits.width(); ++x)
      u32(line[x]); // B, G, R, A
  }

  u32(14), u32(eofsize), u32(0), u32(16), u32(eofsize); // EMR_EOF
  return out;
}

QMimeData *metafilemimedata(const std::string &nativepath) {
  const Metafile m = Metafile::open(nativepath);
  checkpicturesize(m.naturalsize().width(), m.naturalsize().height(), nativepath);
  auto *data = new QMimeData;
  const QImage picture = m.render(m.naturalsize());
  data->setImageData(picture);
  if (m.enhanced()) {
    data->setData(QStringLiteral("image/emf"), m.bytes());
  } else {
    // A metafile goes to the clipboard as an enhanced metafile, an old one
    // too: here one that draws its picture. The file's own bytes go along.
    data->setData(QStringLiteral("image/emf"), emfofpicture(picture));
    data->setData(QStringLiteral("image/wmf"), m.bytes());
  }
  return data;
}
