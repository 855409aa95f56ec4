/*
 * Builds camera JPEGs whose photo and embedded previews are each one flat colour, so the colour of
 * a decoded picture tells which image it came from. Each case goes through one parameterised test,
 * which writes the assembled file, asks for a preview covering a 201×151 box, then loads the same
 * path through the thumbnail cache. Where no preview qualifies, the preview decoder must return
 * null and the thumbnail must come from the photo.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <optional>
#include <string>

#include "../../../core/tempdir.h"
#include "../../../fixtures/camerafile.h"
#include "platform/picture/cache/thumbnailcache.h"
#include "platform/picture/jpeg/jpegdecode.h"
#include "platform/picture/picturefile.h"

namespace {
camerafile::Bytes plain(QSize size, QColor colour, int hsample = 2, int vsample = 2) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(colour);
  return camerafile::encode(image, 90, hsample, vsample);
}

// JPEG coding shifts flat colours slightly, hence the margin; red, green and blue differ by 255 in
// two channels, so none can pass for another.
bool near(QRgb a, QColor b) {
  return std::abs(qRed(a) - b.red()) < 16 && std::abs(qGreen(a) - b.green()) < 16 &&
         std::abs(qBlue(a) - b.blue()) < 16;
}

struct PreviewCase {
  const char *name;
  int orientation;
  QSize exifthumbnail;        // empty: none
  QSize preview;              // empty: none
  std::optional<QColor> used; // the preview expected, by colour; none: the photo itself
  // Left empty when `used` is none, since the test then never reads it.
  QSize shown;                // the decoded preview's upright size
};

// GoogleTest finds this by argument type and prints the name in place of raw bytes.
void PrintTo(const PreviewCase &c, std::ostream *os) {
  *os << c.name;
}

class CameraPreview : public ::testing::TestWithParam<PreviewCase> {};
} // namespace

// The photo is red 600×400; the EXIF thumbnail blue, the MPF preview green.
TEST_P(CameraPreview, TheSmallestPreviewThatCoversTheBoxInTheSameShape) {
  const PreviewCase &c = GetParam();
  camerafile::Parts parts;
  parts.photo = plain({600, 400}, Qt::red, 2, 1);
  parts.orientation = c.orientation;
  if (!c.exifthumbnail.isEmpty())
    parts.exifthumbnail = plain(c.exifthumbnail, Qt::blue);
  if (!c.preview.isEmpty())
    parts.preview = plain(c.preview, Qt::green);
  const TempDir dir;
  const std::string path = dir.file("DSC00001.JPG");
  camerafile::write(path, camerafile::assemble(parts));

  const QImage preview = decodejpegpreview(PictureFile(path), QSize(201, 151));
  if (!c.used) {
    EXPECT_TRUE(preview.isNull());
  } else {
    // Stops here on null, as the pixel read below needs a real image.
    ASSERT_FALSE(preview.isNull());
    EXPECT_EQ(preview.size(), c.shown);
    EXPECT_TRUE(near(preview.pixel(preview.width() / 2, preview.height() / 2), *c.used));
  }

  // The list's thumbnails take it, and the photo when there is none.
  ThumbnailCache thumbnails(QSize(201, 151), 1 << 20);
  const QImage thumbnail = thumbnails.load(path);
  ASSERT_FALSE(thumbnail.isNull());
  // Its middle: a turned photo keeps its upright shape in the box.
  EXPECT_TRUE(near(thumbnail.pixel(thumbnail.width() / 2, thumbnail.height() / 2),
                   c.used.value_or(Qt::red)));
}

// Sizes sit close to the box's limits: 480×320 at 4/8 gives 240×160, while 3/8 would give 180×120
// and miss 201×151. Orientation 6 swaps the sides, so 300×200 becomes 200×300, one pixel too
// narrow, and 450×300 becomes 300×450, which covers. Names become part of the test names, so keep
// them unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Cases, CameraPreview,
    ::testing::Values(
        PreviewCase{"MpfPreview", 1, {160, 120}, {300, 200}, QColor(Qt::green), {300, 200}},
        PreviewCase{"ExifThumbnailTooSmall", 1, {160, 120}, {}, std::nullopt, {}},
        PreviewCase{"LargeExifThumbnail", 1, {240, 160}, {}, QColor(Qt::blue), {240, 160}},
        PreviewCase{
            "SmallestCoveringWins", 1, {240, 160}, {480, 320}, QColor(Qt::blue), {240, 160}},
        PreviewCase{"PreviewScaledByEighths", 1, {}, {480, 320}, QColor(Qt::green), {240, 160}},
        PreviewCase{"NeverLargerThanThePhoto", 1, {}, {1200, 800}, std::nullopt, {}},
        PreviewCase{"OtherShapeIsNotThePicture", 1, {}, {300, 300}, std::nullopt, {}},
        PreviewCase{"TurnedWithThePhoto", 6, {}, {450, 300}, QColor(Qt::green), {300, 450}},
        PreviewCase{"TurnedTooNarrowForTheBox", 6, {}, {300, 200}, std::nullopt, {}}),
    [](const auto &param) { return std::string(param.param.name); });
