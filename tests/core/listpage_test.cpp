#include <gtest/gtest.h>

#include "core/listpage.h"

TEST(ListPage, AFramesPageStartsAtItsRowOfThree) {
  const std::pair<int, int> cases[] = {
      {1, 1},     {2, 1},      {3, 1},     {4, 4},     {5, 4},     {6, 4},
      {7, 7},     {991, 991},  {992, 991}, {993, 991}, {994, 994}, {996, 994},
      {999, 994}, {1200, 994}, {0, 1},     {-1, 1},    {-5, 1},
  };
  for (const auto &[n, top] : cases)
    EXPECT_EQ(pagetopfor(n), top) << n;
  EXPECT_EQ(lastpagetop + listslots - 1, maxframe) << "the last page ends at the last frame";
}

TEST(ListPage, IconsAndTheNewerKindsKeepTheirTransparency) {
  const std::pair<const char *, bool> cases[] = {
      {"a.ico", true},
      {"A.ICO", true},
      {"a.Ico", true},
      {"ico", true},               // no dot: the first three characters
      {"icon.bmp", false},         // what follows the first dot, not the name
      {"pics.icons\\a.bmp", true}, // a folder's dot wins
      {"pics.x\\a.ico", false},    // and hides the icon
      {"a.bmp", false},
      {"a.jpg", false},
      {"a.png", true},
      {"a.PNG", true},
      {"a.tiff", true},
      {"a.heic", true},
      {"a.avif", true},
      {"pics.x\\a.webp", true}, // the newer kinds by their last extension
      {"a.png.jpg", false},
      {"", false},
  };
  for (const auto &[image, transparent] : cases)
    EXPECT_EQ(thumbnailtransparent(image), transparent) << '"' << image << '"';
}
