// A photo-like test picture: smooth gradients with fine texture, so that a
// JPEG of it costs what a camera's photo costs to decode.
#pragma once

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
