// A photo-like test picture: smooth gradients with fine texture, so that a
// JPEG of it costs what a camera's photo costs to decode.
#pragma once

#include <QFile>
#include <QImage>
#include <QString>
#include <cmath>

inline QImage photoimage(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const int noise = static_cast<int>((x * 7919u ^ y * 104729u) % 23u);
      const int r = static_cast<int>(128 + 100 * std::sin(x * 0.0021 + y * 0.0007)) + noise;
      const int g = static_cast<int>(128 + 90 * std::sin(y * 0.0031)) + noise / 2;
      const int b = static_cast<int>(128 + 80 * std::cos((x + y) * 0.0013)) + noise / 3;
      line[x] = qRgb(qBound(0, r, 255), qBound(0, g, 255), qBound(0, b, 255));
    }
  }
  return image;
}

inline void writephoto(const QString &path, int width, int height, int quality = 90) {
  photoimage(width, height).save(path, "JPEG", quality);
}

// The Adobe RGB (1998) profile Debian's colord-data installs, as cameras set
// to Adobe RGB embed one.
inline QByteArray adobergbicc() {
  QFile file(QStringLiteral("/usr/share/color/icc/colord/AdobeRGB1998.icc"));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A copy of the JPEG at from with icc in an APP2 ICC_PROFILE marker after its
// SOI (one marker: the profile is under 64 KB).
inline void writewithprofile(const QString &from, const QString &to, const QByteArray &icc) {
  QFile in(from);
  if (!in.open(QIODevice::ReadOnly))
    return;
  QByteArray bytes = in.readAll();
  const QByteArray payload = QByteArray("ICC_PROFILE\0\1\1", 14) + icc;
  const auto length = static_cast<int>(payload.size() + 2);
  bytes.insert(2, QByteArray("\xFF\xE2", 2) + char(length >> 8) + char(length & 0xFF) + payload);
  QFile out(to);
  if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
    out.write(bytes);
}
