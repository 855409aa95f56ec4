// A 1/8 decode from the DC coefficients alone must give libjpeg's own 1/8
// pixels; where it gives up (damage, what it does not take on) libjpeg
// decodes instead, so decodejpeg's result is libjpeg's in every case.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <string>
#include <vector>

#include "../../../core/tempdir.h"
#include "../../../fixtures/camerafile.h"
#include "platform/picture/jpeg/jpegdc.h"
#include "platform/picture/jpeg/jpegdecode.h"
#include "platform/picture/picturefile.h"

namespace {
using Bytes = std::vector<unsigned char>;

// Smooth colour under fine noise: codes of every length, long ones
// included, turn up in the AC data.
QImage textured(QSize size, unsigned seed = 1) {
  QImage image(size, QImage::Format_RGB32);
  unsigned state = seed;
  for (int y = 0; y < size.height(); ++y) {
    auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
    for (int x = 0; x < size.width(); ++x) {
      state = state * 1103515245u + 12345u;
      const int noise = static_cast<int>((state >> 16) % 48u);
      line[x] = qRgb((x * 3 + noise) & 0xFF, (y * 2 + noise / 2) & 0xFF,
                     ((x + y) / 3 + (x / 11 % 2) * 90) & 0xFF);
    }
  }
  return image;
}

// A photo's colour: smooth changes across the picture, fine grain on top.
QImage photolike(QSize size) {
  QImage image(size, QImage::Format_RGB32);
  for (int y = 0; y < size.height(); ++y) {
    auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
    for (int x = 0; x < size.width(); ++x) {
      const int grain = static_cast<int>((x * 7919u ^ y * 104729u) % 23u);
      const int r = static_cast<int>(128 + 100 * std::sin(x * 0.013 + y * 0.004)) + grain;
      const int g = static_cast<int>(128 + 90 * std::sin(y * 0.019)) + grain / 2;
      const int b = static_cast<int>(128 + 80 * std::cos((x + y) * 0.008)) + grain / 3;
      line[x] = qRgb(qBound(0, r, 255), qBound(0, g, 255), qBound(0, b, 255));
    }
  }
  return image;
}

using camerafile::Encoding;

// Huffman tables fitted to the picture, as cameras' own often are: more
// codes too long for one lookup.
Bytes jpegof(const QImage &picture, Encoding e) {
  e.optimize = true;
  return camerafile::encode(picture, e);
}

struct Quiet {
  jpeg_error_mgr pub{};
  std::jmp_buf jump{};
};

// Reads the header and asks for libjpeg's 1/8 decode into BGRA or grey.
void eighth(jpeg_decompress_struct &cinfo, const Bytes &bytes) {
  jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&cinfo, TRUE);
  cinfo.scale_denom = 8;
  cinfo.out_color_space = cinfo.jpeg_color_space == JCS_GRAYSCALE ? JCS_GRAYSCALE : JCS_EXT_BGRA;
  jpeg_calc_output_dimensions(&cinfo);
}

QImage pictureof(const jpeg_decompress_struct &cinfo) {
  return QImage(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height),
                cinfo.out_color_space == JCS_GRAYSCALE ? QImage::Format_Grayscale8
                                                       : QImage::Format_RGB32);
}

// libjpeg's own 1/8 decode, warnings ignored; null when it gives up.
QImage libjpegeighth(const Bytes &bytes) {
  jpeg_decompress_struct cinfo{};
  Quiet error;
  cinfo.err = jpeg_std_error(&error.pub);
  error.pub.output_message = [](j_common_ptr) {};
  error.pub.error_exit = [](j_common_ptr c) {
    std::longjmp(reinterpret_cast<Quiet *>(c->err)->jump, 1);
  };
  jpeg_create_decompress(&cinfo);
  static QImage image; // outlives a longjmp
  image = QImage();
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return QImage();
  }
  eighth(cinfo, bytes);
  jpeg_start_decompress(&cinfo);
  image = pictureof(cinfo);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = image.scanLine(static_cast<int>(cinfo.output_scanline));
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_destroy_decompress(&cinfo);
  return image;
}

// The DC pass alone on the bytes; null when it gives up.
QImage dcpass(const Bytes &bytes) {
  jpeg_decompress_struct cinfo{};
  jpeg_error_mgr error{};
  cinfo.err = jpeg_std_error(&error);
  jpeg_create_decompress(&cinfo);
  eighth(cinfo, bytes);
  QImage image;
  if (jpegdcdecodable(cinfo)) {
    image = pictureof(cinfo);
    if (!decodejpegdc(cinfo, JpegDcInput{cinfo.src->next_input_byte, cinfo.src->bytes_in_buffer},
                      image))
      image = QImage();
  }
  jpeg_destroy_decompress(&cinfo);
  return image;
}

QImage throughfile(const Bytes &bytes) {
  const TempDir dir;
  const std::string path = dir.file("picture.jpg");
  std::FILE *f = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  return decodejpeg(PictureFile(path), 8);
}

struct ExactCase {
  const char *name;
  QSize size;
  Encoding encoding;
};

TEST(JpegDc, GivesLibjpegsEighthPixelForPixel) {
  const ExactCase cases[] = {
      {"4:2:2, a camera's", {640, 480}, {2, 1}},
      {"4:4:4, sides not whole blocks", {203, 117}, {1, 1}},
      {"4:4:0", {150, 94}, {1, 2}},
      {"4:1:1", {333, 90}, {4, 1}},
      {"grayscale", {241, 161}, {1, 1, 90, 0, true}},
      {"restart every MCU", {160, 96}, {2, 1, 90, 1}},
      {"restart every 7 MCUs, 4:4:4", {300, 200}, {1, 1, 95, 7}},
      {"quality 100: large values", {256, 128}, {2, 1, 100}},
      {"quality 20: long runs", {256, 128}, {2, 1, 20}},
      {"one pixel", {1, 1}, {2, 1}},
      {"a 9×9, one block and a row of padding", {9, 9}, {1, 1}},
  };
  for (const ExactCase &c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes bytes = jpegof(textured(c.size), c.encoding);
    const QImage reference = libjpegeighth(bytes);
    ASSERT_FALSE(reference.isNull());
    const QImage fast = dcpass(bytes);
    ASSERT_FALSE(fast.isNull()) << "the DC pass gave up";
    EXPECT_EQ(fast, reference);
    EXPECT_EQ(throughfile(bytes), reference); // and the file decoder uses it
  }
}

TEST(JpegDc, FollowsHalvedChromaWhereLibjpegTransformsIt) {
  // 4:2:0 (phones): libjpeg brings the chroma to full size with a 2×2
  // transform; a triangle filter of the DC follows a photo's colour within
  // a step or two, and only colour can differ.
  const Bytes bytes = jpegof(photolike({800, 600}), {2, 2});
  const QImage reference = libjpegeighth(bytes), fast = dcpass(bytes);
  ASSERT_FALSE(fast.isNull());
  ASSERT_EQ(fast.size(), reference.size());
  double total = 0;
  int largest = 0;
  for (int y = 0; y < fast.height(); ++y)
    for (int x = 0; x < fast.width(); ++x) {
      const QRgb a = fast.pixel(x, y), b = reference.pixel(x, y);
      for (const int step : {qRed(a) - qRed(b), qGreen(a) - qGreen(b), qBlue(a) - qBlue(b)}) {
        total += std::abs(step);
        largest = std::max(largest, std::abs(step));
      }
    }
  const double mean = total / (3.0 * fast.width() * fast.height());
  EXPECT_LT(mean, 1.0);
  EXPECT_LE(largest, 8);
}

TEST(JpegDc, LeavesToLibjpegWhatItDoesNotTakeOn) {
  EXPECT_TRUE(dcpass(jpegof(textured({64, 64}), {2, 1, 90, 0, false, true})).isNull())
      << "progressive";
  // Damaged data: cut short, bytes changed, a stray marker. Where libjpeg
  // decodes it anyway, the file decoder must give exactly what it gives.
  const Bytes good = jpegof(textured({320, 240}, 7), {2, 1, 90, 5});
  struct Damage {
    const char *name;
    Bytes bytes;
  };
  std::vector<Damage> damages;
  damages.push_back({"cut in the middle", Bytes(good.begin(), good.begin() + good.size() / 2)});
  damages.push_back({"cut before the end", Bytes(good.begin(), good.end() - 40)});
  for (const std::size_t at : {good.size() / 3, good.size() / 2 + 17, good.size() - 100}) {
    Bytes changed = good;
    changed[at] ^= 0x5A;
    damages.push_back({"a byte changed", changed});
  }
  Bytes marker = good;
  marker[good.size() / 2] = 0xFF;
  marker[good.size() / 2 + 1] = 0xD9;
  damages.push_back({"an end marker inside", marker});
  Bytes table = good;
  for (std::size_t i = 0; i + 12 < table.size(); ++i)
    if (table[i] == 0xFF && table[i + 1] == 0xC0) {
      table[i + 12] = 198; // the first component's quantisation table number
      break;
    }
  damages.push_back({"a table number out of range", table});
  for (const Damage &d : damages) {
    SCOPED_TRACE(d.name);
    const QImage reference = libjpegeighth(d.bytes);
    if (reference.isNull())
      EXPECT_THROW(throughfile(d.bytes), AppError);
    else
      EXPECT_EQ(throughfile(d.bytes), reference);
  }
}
} // namespace
