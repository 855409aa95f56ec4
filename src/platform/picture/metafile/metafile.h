// Windows metafiles (EMF and WMF), drawn by our own renderer over QPainter.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <string>

class PictureFile;
class QMimeData;
class QPainter;

class Metafile {
public:
  // Reads the metafile at nativepath; the extension (emf or wmf, any case)
  // says which kind it must be. Raises AppError as loadpicture does: cannot
  // open, damaged (not a metafile of that kind) or too large (a natural
  // size over ten metres).
  static Metafile open(const std::string &nativepath);
  // The same from the picture file already open (picturefile.h).
  static Metafile open(const PictureFile &file);
  // The same from bytes already read; name is what the messages show.
  static Metafile frombytes(QByteArray bytes, bool enhanced, const std::string &name);

  bool enhanced() const { return enhanced_; }
  const QByteArray &bytes() const { return bytes_; }
  // The size a picture control shows it at: the EMF frame or the placeable
  // header's box at 96 dpi, or a plain WMF's window extent in pixels.
  QSize naturalsize() const { return natural_; }

  // Draws the picture stretched over target. Only what the picture draws is
  // painted: the background stays as it was.
  void draw(QPainter &painter, const QRectF &target) const;
  // The picture at size on a transparent background.
  QImage render(QSize size) const;

private:
  QByteArray bytes_;
  bool enhanced_ = true;
  QSize natural_;
};

// The picture at its natural size, for loadpicture; one past the picture
// limits is refused as too large.
QImage loadmetafile(const PictureFile &file);

// An enhanced metafile that draws picture at its size in pixels as its
// natural size: one alpha-blended bitmap.
QByteArray emfofpicture(const QImage &picture);

// What the clipboard gets for a metafile picture: a bitmap of it at its
// natural size and an enhanced metafile, the file itself for an EMF, one of
// emfofpicture for a WMF, whose own bytes go along as image/wmf. The caller
// owns the result.
QMimeData *metafilemimedata(const std::string &nativepath);
