// Large JPEGs are decoded by two threads, each taking a band of rows; the
// picture must come out exactly as one decoder alone makes it.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdio>
#include <jpeglib.h>
#include <string>

#include "../../../core/tempdir.h"
#include "../../../fixtures/camerafile.h"
#include "platform/picture/jpeg/jpegdecode.h"
#include "platform/picture/jpeg/rowsplit.h"
#include "platform/picture/picturefile.h"

namespace {
// Smooth colour with fine texture, so the file costs what a photo costs.
QImage photolike(QSize size) {
  QImage image(size, QImage::Format_RGB32);
  for (int y = 0; y < size.height(); ++y) {
    auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
    for (int x = 0; x < size.width(); ++x) {
      const int noise = static_cast<int>((x * 7919u ^ y * 104729u) % 29u);
      line[x] = qRgb((x / 7 + noise) & 0xFF, (y / 5 + noise / 2) & 0xFF, ((x + y) / 9) & 0xFF);
    }
  }
  return image;
}

// One libjpeg decoder alone, from the top: the whole stored picture at
// 1/denom, or only its part at full scale.
QImage alone(const std::string &path, int denom, QRect part = {}) {
  std::FILE *file = std::fopen(path.c_str(), "rb");
  jpeg_decompress_struct cinfo{};
  jpeg_error_mgr error{};
  cinfo.err = jpeg_std_error(&error);
  error.output_message = [](j_common_ptr) {};
  jpeg_create_decompress(&cinfo);
  jpeg_stdio_src(&cinfo, file);
  jpeg_read_header(&cinfo, TRUE);
  cinfo.scale_denom = static_cast<unsigned>(denom);
  cinfo.out_color_space = JCS_EXT_BGRA;
  jpeg_start_decompress(&cinfo);
  if (part.isNull())
    part = QRect(0, 0, static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height));
  auto x = static_cast<JDIMENSION>(part.x()), w = static_cast<JDIMENSION>(part.width());
  jpeg_crop_scanline(&cinfo, &x, &w);
  jpeg_skip_scanlines(&cinfo, static_cast<JDIMENSION>(part.y()));
  QImage image(static_cast<int>(cinfo.output_width), part.height(), QImage::Format_RGB32);
  while (static_cast<int>(cinfo.output_scanline) < part.bottom() + 1) {
    JSAMPROW row = image.scanLine(static_cast<int>(cinfo.output_scanline) - part.y());
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_abort_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  std::fclose(file);
  return image.copy(part.x() - static_cast<int>(x), 0, part.width(), part.height());
}

struct SplitCase {
  const char *name;
  int hsample, vsample;
  int denom;   // the whole picture at 1/denom
  bool region; // or the top-left 1920×1080 at full scale
  double keep; // the share of the file kept (a file cut short)
  int orientation = 1;
};

void PrintTo(const SplitCase &c, std::ostream *os) {
  *os << c.name;
}

class SplitDecode : public ::testing::TestWithParam<SplitCase> {};
} // namespace

TEST_P(SplitDecode, MatchesOneDecoderAlone) {
  const SplitCase &c = GetParam();
  camerafile::Parts parts;
  parts.photo = camerafile::encode(photolike({3400, 2400}), 90, c.hsample, c.vsample);
  parts.orientation = c.orientation;
  auto bytes = camerafile::assemble(parts);
  bytes.resize(static_cast<std::size_t>(static_cast<double>(bytes.size()) * c.keep));
  const TempDir dir;
  const std::string path = dir.file("photo.jpg");
  camerafile::write(path, bytes);

  QImage split, reference;
  if (c.region) {
    QSize natural;
    split = decodejpegregion(PictureFile(path), QSize(1920, 1080), natural);
    // Upside down (3), the upright top-left is the stored bottom-right.
    reference =
        c.orientation == 3
            ? alone(path, 1, QRect(3400 - 1920, 2400 - 1080, 1920, 1080)).mirrored(true, true)
            : alone(path, 1, QRect(0, 0, 1920, 1080));
  } else {
    split = decodejpeg(PictureFile(path), c.denom);
    reference = alone(path, c.denom);
  }
  ASSERT_EQ(split.size(), reference.size());
  for (int y = 0; y < split.height(); ++y)
    ASSERT_EQ(0, std::memcmp(split.constScanLine(y), reference.constScanLine(y),
                             static_cast<std::size_t>(split.width()) * 4))
        << "row " << y;
}

INSTANTIATE_TEST_SUITE_P(
    Photos, SplitDecode,
    ::testing::Values(SplitCase{"whole 4:2:0", 2, 2, 1, false, 1.0},
                      SplitCase{"whole 4:2:2", 2, 1, 1, false, 1.0},
                      SplitCase{"whole 4:4:4", 1, 1, 1, false, 1.0},
                      SplitCase{"half size 4:2:0", 2, 2, 2, false, 1.0},
                      SplitCase{"region 4:2:2", 2, 1, 1, true, 1.0},
                      SplitCase{"region of a photo upside down", 2, 1, 1, true, 1.0, 3},
                      SplitCase{"cut short in the lower band", 2, 2, 1, false, 0.8},
                      SplitCase{"cut short in the upper band", 2, 2, 1, false, 0.3}));

// The meeting row balances the two threads' remaining work: the first at
// `first` decoding, the second at `second` skipping up to it and decoding
// the rest.
TEST(RowSplit, TheMeetingRowBalancesTheWork) {
  struct Case {
    unsigned end, first, second;
    double skipns, decodens;
    unsigned meet;
  } cases[] = {
      {4000, 0, 0, 15, 25, 2857},       // from the top: end × c / (2c − e)
      {4000, 0, 0, 25, 25, 4000},       // decoding no dearer than skipping: no gain
      {4000, 1000, 2000, 15, 25, 2714}, // under way
      {4000, 0, 0, 30, 20, 4000},       // a measured skip dearer than a decode counts as equal
  };
  for (const Case &c : cases)
    EXPECT_EQ(balancedsplit(c.end, c.first, c.second, c.skipns, c.decodens), c.meet)
        << c.end << " " << c.first << " " << c.second;
}

TEST(RowSplit, NeitherThreadDecodesARowTheOtherDoes) {
  // The second settles after the first has claimed a few chunks: it starts
  // no higher than what the first claimed, and the first stops there.
  RowSplit split(0, 4000, 32);
  unsigned at = 0;
  for (int chunk = 0; chunk < 5; ++chunk)
    at = split.claim(at, 25);
  EXPECT_EQ(at, 160u);
  const unsigned meet = split.settle(split.probe(), 15);
  EXPECT_GE(meet, 160u);
  EXPECT_EQ(split.claim(at, 25), meet);
  EXPECT_EQ(split.claim(meet, 25), meet);

  // A second thread late to start finds everything claimed and leaves it.
  RowSplit late(0, 300, 32);
  at = 0;
  while (at < 300)
    at = late.claim(at, 25);
  EXPECT_EQ(late.settle(late.probe(), 15), 300u);

  // Too little left for the second: the first does it all.
  RowSplit small(0, 4000, 32);
  EXPECT_EQ(small.settle(3990, 15), 4000u);
  EXPECT_EQ(small.claim(0, 0), 4000u);
}
