#include <gtest/gtest.h>

#include <QImage>
#include <cstdint>

#include "platform/picture/picturememory.h"

namespace {
struct Case {
  int width, height;
  QImage::Format format;
  bool ownmapping; // 1 MiB and more: its own 2 MiB-aligned mapping
};

TEST(PictureMemory, LaysOutRowsAsQImageDoesAndMapsLargeBuffersAligned) {
  const Case cases[] = {
      {1, 1, QImage::Format_RGB32, false},
      {511, 511, QImage::Format_RGB32, false},       // just under 1 MiB
      {750, 500, QImage::Format_RGB32, true},        // a thumbnail's 1/8 decode
      {1023, 1025, QImage::Format_Grayscale8, true}, // odd widths pad their rows
      {1920, 1080, QImage::Format_RGB32, true},      // over one huge page
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    QImage picture = newpicture(c.width, c.height, c.format);
    const QImage reference(c.width, c.height, c.format);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.format(), c.format);
    EXPECT_EQ(picture.bytesPerLine(), reference.bytesPerLine());
    const auto address = reinterpret_cast<std::uintptr_t>(picture.constBits());
    EXPECT_EQ(address % (std::uintptr_t{2} << 20) == 0, c.ownmapping);
    // Every byte is there to be written; a copy written to detaches from it.
    picture.fill(0x5a);
    QImage copy = picture;
    copy.setPixel(c.width - 1, c.height - 1, 0);
    EXPECT_EQ(picture.constScanLine(c.height - 1)[(c.width - 1) * picture.depth() / 8], 0x5a);
  }
}

TEST(PictureMemory, RefusesEmptySizes) {
  EXPECT_TRUE(newpicture(0, 10, QImage::Format_RGB32).isNull());
  EXPECT_TRUE(newpicture(10, -1, QImage::Format_RGB32).isNull());
}
} // namespace
