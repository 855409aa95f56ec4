#include "platform/picture/orientation.h"

#include <libexif/exif-data.h>

int exiforientation(const unsigned char *exif, std::size_t size) {
  ExifData *data = exif_data_new();
  if (!data)
    return 1;
  // Only read: no tags added or fixed up, maker notes left alone.
  exif_data_unset_option(data, EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
  exif_data_set_option(data, EXIF_DATA_OPTION_DONT_CHANGE_MAKER_NOTE);
  exif_data_load_data(data, exif, static_cast<unsigned int>(size));
  int orientation = 1;
  if (ExifEntry *e = exif_content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
      e && e->format == EXIF_FORMAT_SHORT && e->components >= 1 && e->data && e->size >= 2) {
    const int value = exif_get_short(e->data, exif_data_get_byte_order(data));
    if (value >= 1 && value <= 8)
      orientation = value;
  }
  exif_data_unref(data);
  return orientation;
}

bool swapssides(int orientation) {
  return orientation >= 5 && orientation <= 8;
}

QSize uprightsize(QSize stored, int orientation) {
  return swapssides(orientation) ? stored.transposed() : stored;
}

QTransform uprighttransform(QSize stored, int orientation) {
  // x' = m11·x + m21·y + dx, y' = m12·x + m22·y + dy, on pixel edges, so a
  // rectangle maps onto a rectangle exactly.
  const qreal w = stored.width(), h = stored.height();
  switch (orientation) {
  case 2: // mirrored left to right
    return QTransform(-1, 0, 0, 1, w, 0);
  case 3: // turned half round
    return QTransform(-1, 0, 0, -1, w, h);
  case 4: // mirrored top to bottom
    return QTransform(1, 0, 0, -1, 0, h);
  case 5: // mirrored along the diagonal
    return QTransform(0, 1, 1, 0, 0, 0);
  case 6: // to be turned a quarter clockwise
    return QTransform(0, 1, -1, 0, h, 0);
  case 7: // mirrored along the other diagonal
    return QTransform(0, -1, -1, 0, h, w);
  case 8: // to be turned a quarter anticlockwise
    return QTransform(0, -1, 1, 0, 0, w);
  default:
    return QTransform();
  }
}

QRect storedrect(QSize stored, int orientation, const QRect &part) {
  return uprighttransform(stored, orientation).inverted().mapRect(QRectF(part)).toAlignedRect();
}

QImage upright(const QImage &stored, int orientation) {
  switch (orientation) {
  case 2:
    return stored.mirrored(true, false);
  case 3:
    return stored.mirrored(true, true);
  case 4:
    return stored.mirrored(false, true);
  case 5:
  case 6:
  case 7:
  case 8:
    // Qt turns an image by a quarter with its own fast copy; the mirrored
    // kinds are a quarter turn and a flip.
    {
      const QImage turned = stored.transformed(QTransform().rotate(orientation <= 6 ? 90 : 270));
      return orientation == 5 || orientation == 7 ? turned.mirrored(true, false) : turned;
    }
  default:
    return stored;
  }
}
