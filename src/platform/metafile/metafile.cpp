/*
 * Reads a metafile whole into memory, works out its natural size in 96 dpi pixels from the header,
 * and plays its records through a QPainter. Opening goes from readall to frombytes, which refuses
 * an unreadable header or an impossible size before a Metafile exists. Drawing parses the header
 * again from the kept bytes, so it needs no file. The loaders at the end check the natural size
 * against the picture limits before they render at it.
 */
#include "metafile.h"

#include <QMimeData>
#include <QPainter>
#include <cmath>
#include <sys/stat.h>
#include <unistd.h>

#include "emf.h"
#include "picturefile.h"
#include "wmf.h"

namespace {

// A metafile beyond this is no clip art; reading it would only cost memory.
constexpr std::int64_t maxmetafilebytes = 256 << 20;
// Ten metres at 96 dpi.
constexpr double maxnaturalside = 37795;

metafile::Bytes view(const QByteArray &bytes) {
  return metafile::Bytes(reinterpret_cast<const unsigned char *>(bytes.constData()),
                         static_cast<std::size_t>(bytes.size()));
}

// The extension alone picks the format, with ASCII capitals folded, so "A.EMF" is enhanced.
// Everything else is read as WMF, a name without a dot included. A dot in a folder name does no
// harm: "a.emf/b" yields "emf/b", which does not match.
bool isenhanced(const std::string &path) {
  const auto dot = path.rfind('.');
  if (dot == std::string::npos)
    return false;
  std::string ext = path.substr(dot + 1);
  for (char &c : ext)
    c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return ext == "emf";
}

QByteArray readall(const std::string &nativepath) {
  const int fd = openpicture(nativepath);
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    throw cannotopen(nativepath, ArgText::utf8);
  }
  // Checked before the buffer is allocated. The limit is 268,435,456 bytes, and a file of exactly
  // that size still passes.
  if (st.st_size > maxmetafilebytes) {
    ::close(fd);
    throw picturetoolarge(nativepath);
  }
  QByteArray bytes(static_cast<qsizetype>(st.st_size), Qt::Uninitialized);
  qsizetype done = 0;
  // read may return fewer bytes than asked for, so it is repeated from where the last one stopped.
  while (done < bytes.size()) {
    const ssize_t n =
        ::read(fd, bytes.data() + done, static_cast<std::size_t>(bytes.size() - done));
    if (n < 0) {
      // Saved first, because close may overwrite errno.
      const int error = errno;
      ::close(fd);
      throw ioerror(error);
    }
    if (n == 0)
      break;
    done += n;
  }
  ::close(fd);
  // If the file shrank after fstat, the loop ended early; this cuts off the tail of the buffer
  // that was never filled.
  bytes.truncate(done);
  return bytes;
}

// Pixels at 96 dpi of a length in 0.01 mm.
double screenpixels(double hundredthsmm) {
  // An inch is 2540 hundredths of a millimetre, so 2540 gives 96 pixels and 21000 (210 mm) gives
  // about 793.7.
  return hundredthsmm * 96 / 2540;
}

} // namespace

Metafile Metafile::open(const std::string &nativepath) {
  return frombytes(readall(nativepath), isenhanced(nativepath), nativepath);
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
  // Anything under half a pixel would round to a side of 0. Infinities and NaN must be caught here
  // too, as they have no int value for the casts below.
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
  // Intersecting keeps a narrower clip the caller has set; the save and restore around it give the
  // caller's painter its state back.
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
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  if (image.isNull())
    return image;
  // A new QImage has undefined pixels, and what the records leave unpainted must show through.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  draw(painter, QRectF(QPointF(0, 0), QSizeF(size)));
  painter.end();
  return image;
}

QImage loadmetafile(const std::string &nativepath) {
  const Metafile m = Metafile::open(nativepath);
  // frombytes lets sides of up to 37795 through, which at four bytes a pixel would be some 5.7 GB,
  // so the check comes before render allocates.
  checkpicturesize(m.naturalsize().width(), m.naturalsize().height(), nativepath);
  return m.render(m.naturalsize());
}

QMimeData *metafilemimedata(const std::string &nativepath) {
  const Metafile m = Metafile::open(nativepath);
  checkpicturesize(m.naturalsize().width(), m.naturalsize().height(), nativepath);
  auto *data = new QMimeData;
  // Both forms are offered: the rendered picture for programs that take plain images, and below it
  // the file's own bytes for those that can play the records. The object has no parent, so the
  // caller must see to its deletion.
  data->setImageData(m.render(m.naturalsize()));
  data->setData(m.enhanced() ? QStringLiteral("image/emf") : QStringLiteral("image/wmf"),
                m.bytes());
  return data;
}
