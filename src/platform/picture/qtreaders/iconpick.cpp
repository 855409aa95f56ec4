#include "platform/picture/qtreaders/iconpick.h"

#include <QByteArray>
#include <QIODevice>
#include <QtEndian>
#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {
constexpr int dirsize = 6;    // reserved, type, count
constexpr int entrysize = 16; // width, height, colours, reserved, planes, bits, bytes, offset
constexpr int wanted = 32;

quint16 u16(const char *p) {
  return qFromLittleEndian<quint16>(p);
}
quint32 u32(const char *p) {
  return qFromLittleEndian<quint32>(p);
}

struct Entry {
  int distance;
  int dirbits;
  quint32 offset;
};

// Bits per pixel of an image, from its own header as Qt's decoder takes it:
// a BITMAPINFOHEADER's biBitCount, or a PNG's bit depth times its channels.
// The directory's count is the fallback, since many tools leave it 0.
int imagebits(QIODevice &device, const Entry &entry) {
  if (!device.seek(entry.offset))
    return entry.dirbits;
  const QByteArray head = device.read(26);
  if (head.startsWith("\x89PNG\r\n\x1a\n")) {
    if (head.size() < 26)
      return entry.dirbits;
    static constexpr int channels[] = {1, 0, 3, 1, 2, 0, 4};
    const int depth = static_cast<uchar>(head[24]);
    const int type = static_cast<uchar>(head[25]);
    return type < 7 ? depth * channels[type] : entry.dirbits;
  }
  const int bits = head.size() >= 16 ? u16(head.constData() + 14) : 0;
  return bits ? bits : entry.dirbits;
}
} // namespace

int pickicon(QIODevice &device) {
  const qint64 start = device.pos();
  const QByteArray dir = device.read(dirsize);
  if (dir.size() < dirsize) {
    device.seek(start);
    return 0;
  }
  const int count = u16(dir.constData() + 4);
  const QByteArray table = device.read(qint64{count} * entrysize);
  std::vector<Entry> entries;
  entries.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i * entrysize + entrysize <= table.size(); ++i) {
    const char *e = table.constData() + i * entrysize;
    // A width or height byte of 0 means 256.
    const int w = static_cast<uchar>(e[0]) ? static_cast<uchar>(e[0]) : 256;
    const int h = static_cast<uchar>(e[1]) ? static_cast<uchar>(e[1]) : 256;
    entries.push_back({std::abs(w - wanted) + std::abs(h - wanted), u16(e + 6), u32(e + 12)});
  }

  int best = 0;
  int bestbits = -1;
  int nearest = 1 << 30;
  for (const Entry &e : entries)
    nearest = std::min(nearest, e.distance);
  // Only the nearest images need their headers read for the colours.
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].distance != nearest)
      continue;
    const int bits = imagebits(device, entries[i]);
    if (bits > bestbits) {
      best = static_cast<int>(i);
      bestbits = bits;
    }
  }
  device.seek(start);
  return best;
}
