/*
 * Checks the window that lists the table six frames at a time, slot i showing frame topframe + i
 * with its picture, number and caption. Tests change gfile or the picture files, make the window
 * fill again by scrolling, jumping, showing it or calling FormShow, and read the result from the
 * slots. Plain colours let a single pixel tell which picture is shown. Text typed into a caption
 * goes the other way, back into the entry behind the slot.
 */
#include <QFile>
#include <QPainter>
#include <filesystem>

#include "fieldinput.h"
#include "listfixture.h"
#include "platform/picture/cache/thumbnailcache.h"
#include "platform/text/sjiscodec.h"
#include "platform/widgets/picturebox.h"

namespace {
// An icon whose corner pixel is see-through and whose middle is red.
void writeicon(const std::string &path) {
  QImage icon(32, 32, QImage::Format_ARGB32);
  icon.fill(Qt::transparent);
  // The square covers pixels 8 to 23, so (16, 16) is red and (0, 0) stays see-through. The
  // temporary painter ends with this statement, before the image is saved.
  QPainter(&icon).fillRect(8, 8, 16, 16, Qt::red);
  ASSERT_TRUE(icon.save(QString::fromStdString(path), "ICO"));
}
} // namespace

class PageTest : public ListTest {
protected:
  void SetUp() override {
    ListTest::SetUp();
    l().show();
  }
};

TEST_F(PageTest, AFreshWindowShowsFramesOneToSix) {
  EXPECT_EQ(l().windowTitle(), u("スライド一覧"));
  EXPECT_EQ(numbers(), (QStringList{"1", "2", "3", "4", "5", "6"}));
  EXPECT_EQ(l().Edit15->text(), "0");
  EXPECT_EQ(slot(0), blankcolour);
}

TEST_F(PageTest, ScrollBarPositions) {
  gfile[994].image = "a.bmp";
  struct Case {
    QAbstractSlider::SliderAction action;
    int top;
  };
  // 994 is the highest top frame, as 994 + 5 = 999. The cases run as a chain: from there back to
  // 1, one step of 3 to 4, one page of 6 to 10.
  const Case cases[] = {{QAbstractSlider::SliderToMaximum, 994},
                        {QAbstractSlider::SliderToMinimum, 1},
                        {QAbstractSlider::SliderSingleStepAdd, 4},
                        {QAbstractSlider::SliderPageStepAdd, 10}};
  for (const auto &c : cases) {
    l().ScrollBar1->triggerAction(c.action);
    EXPECT_EQ(l().topframe, c.top);
    EXPECT_EQ(l().Numbers[0]->text(), QString::number(c.top));
    EXPECT_EQ(l().Numbers[5]->text(), QString::number(c.top + 5));
  }
  l().ScrollBar1->setValue(994);
  EXPECT_EQ(slot(0), picturecolour);
  EXPECT_EQ(l().Edit15->text(), "0") << "paging leaves the last-frame box";
}

TEST_F(PageTest, JumpBoxGoesToTheRowAndShowsTheLastFrameAgain) {
  gfile[20].comment = "only a caption";
  // Rows hold three frames, and a jump puts the frame's row on top: (n - 1) / 3 * 3 + 1 in whole
  // numbers, so 5 gives 4 and 992 gives 991. Results are held within 1 to 994.
  const std::pair<const char *, int> cases[] = {{"5", 4},     {"6", 4},     {"7", 7},
                                                {"1", 1},     {"0", 1},     {"-3", 1},
                                                {"992", 991}, {"994", 994}, {"1200", 994}};
  for (auto [typed, top] : cases) {
    l().Edit15->setText(typed);
    QTest::keyClick(l().Edit15, Qt::Key_Return);
    EXPECT_EQ(l().topframe, top) << typed;
    EXPECT_EQ(l().ScrollBar1->value(), top) << typed;
    EXPECT_EQ(l().Numbers[0]->text(), QString::number(top)) << typed;
    EXPECT_EQ(l().Edit15->text(), "20") << typed;
  }
  l().Edit15->setText("7");
  for (auto button : {Qt::RightButton, Qt::MiddleButton})
    QTest::mouseDClick(l().Edit15, button);
  EXPECT_EQ(l().topframe, 994) << "only a left double-click jumps";
  QTest::mouseDClick(l().Edit15, Qt::LeftButton);
  EXPECT_EQ(l().topframe, 7);

  // Text that is no number has to fail before the page or the scroll bar moves.
  l().Edit15->setText("x");
  QTest::keyClick(l().Edit15, Qt::Key_Return);
  EXPECT_EQ(dialogs.errors, QStringList{u("'x' は整数ではありません")});
  EXPECT_EQ(l().topframe, 7);
  EXPECT_EQ(l().ScrollBar1->value(), 7);
}

TEST_F(PageTest, WhatEachSlotShows) {
  writeicon(dir.file("i.ico"));
  // The dotted folder name puts a dot in the path ahead of the file's own ending, and the check
  // for an icon goes by the first dot. For d.x/i.ico that leaves "x/i.ico" and not "ico", so the
  // icon loses its transparency and its corner turns black.
  std::filesystem::create_directory(dir.file("d.x"));
  writeicon(dir.file("d.x/i.ico"));
  gfile[1] = {"a.bmp", "", "movie/clip.avi", "3"}; // movie with a picture
  gfile[2] = {"missing.bmp", "", "", "3"};
  gfile[3] = {"a.txt", "", "", "3"};
  gfile[4] = {dir.file("i.ico"), "", "", "3"};
  gfile[5] = {dir.file("d.x/i.ico"), "", "", "3"};
  gfile[6] = {"", "caption only", "", "3"};
  l().FormShow();
  EXPECT_EQ(slot(0), avicolour);
  EXPECT_EQ(slot(1), blankcolour);
  EXPECT_EQ(slot(2), blankcolour);
  EXPECT_EQ(slot(3).alpha(), 0) << "an icon is see-through";
  EXPECT_EQ(l().Images[3]->picture().pixelColor(16, 16), QColor(Qt::red));
  EXPECT_EQ(slot(4), QColor(Qt::black)) << "the first dot is the folder's";
  EXPECT_EQ(slot(5), blankcolour);
  EXPECT_EQ(l().Captions[5]->text(), u("caption only"));
  EXPECT_EQ(l().Edit15->text(), "6") << "a caption counts";
  EXPECT_TRUE(dialogs.errors.isEmpty());

  // The hint names the movie when the frame has one and otherwise the picture, even if that file
  // does not exist.
  QTest::mouseMove(l().Images[0], {5, 5});
  EXPECT_EQ(l().Images[0]->toolTip(), "movie/clip.avi");
  QTest::mouseMove(l().Images[1], {5, 5});
  EXPECT_EQ(l().Images[1]->toolTip(), "missing.bmp");
}

// The newer kinds with transparency show it as an icon does, even where the
// path's first dot is a folder's.
TEST_F(PageTest, TransparentPngsAreSeeThroughAsIconsAre) {
  std::filesystem::create_directory(dir.file("d.x"));
  QImage png(32, 32, QImage::Format_ARGB32);
  png.fill(Qt::transparent);
  // The upper-case ending is part of the check: it must be recognised just like "png".
  ASSERT_TRUE(png.save(QString::fromStdString(dir.file("d.x/p.PNG")), "PNG"));
  gfile[1] = {dir.file("d.x/p.PNG"), "", "", "3"};
  l().FormShow();
  EXPECT_EQ(slot(0).alpha(), 0);
}

TEST_F(PageTest, AMissingBlankBitmapAbandonsTheRestOfTheFill) {
  gfile[7] = {"a.bmp", "seven", "", "3"};
  gfile[8] = {"", "eight", "", "3"};
  // Removed only after SetUp has filled the window once. Slots are filled in order: slot 0 needs
  // just a.bmp, but slot 1 stands for frame 8, which has no picture, and fails on blank.bmp. That
  // stops the fill before the caption "eight" and the new numbers are set.
  QFile::remove(QString::fromStdString(dir.file("blank.bmp")));
  l().Edit15->setText("7");
  QTest::keyClick(l().Edit15, Qt::Key_Return);
  EXPECT_EQ(slot(0), picturecolour);
  EXPECT_EQ(l().Captions[0]->text(), "seven");
  EXPECT_EQ(slot(1), blankcolour) << "kept from before";
  EXPECT_EQ(l().Captions[1]->text(), "");
  EXPECT_EQ(numbers(), (QStringList{"1", "2", "3", "4", "5", "6"}));
  EXPECT_EQ(dialogs.errors, QStringList{u("ﾌｧｲﾙ ") + pic("blank.bmp") + u(" は開けません")})
      << "one box for the jump";
}

TEST_F(PageTest, TypedCaptionsGoToTheEntryTheSlotShows) {
  gfile[5].comment = "\x82\xA0\xFF"; // あ and a byte that is not Shift-JIS
  // With 4 on top, Captions[1] stands for frame 5, Captions[2] for frame 6 and Captions[4] for
  // frame 8.
  l().ScrollBar1->setValue(4);
  EXPECT_EQ(gfile[5].comment, "\x82\xA0\xFF") << "showing writes nothing back";
  l().Captions[2]->setText("");
  QTest::keyClicks(l().Captions[2], "spring");
  EXPECT_EQ(gfile[6].comment, "spring");
  // あ takes two bytes, so 24 of them make exactly 48 and even a one-byte letter is refused.
  l().Captions[0]->setText(QString(24, QChar(0x3042)));
  QTest::keyClick(l().Captions[0], Qt::Key_A);
  EXPECT_EQ(l().Captions[0]->text().size(), 24) << "48 bytes already";

  // Pasted, dropped and input-method text: one line, within 48 bytes.
  for (const auto &c : captioncases) {
    for (Entry how : entries) {
      SCOPED_TRACE(std::string(entryname(how)) + " of " + c.added);
      gfile[8].comment = c.before;
      l().FormShow();
      EXPECT_EQ(l().Captions[4]->text(), fromcp932(c.before)) << "shown as held";
      enter(l().Captions[4], how, u(c.added));
      EXPECT_EQ(gfile[8].comment, c.after);
      EXPECT_EQ(l().Captions[4]->text(), fromcp932(c.after));
    }
  }
}

TEST_F(PageTest, ShowingAgainShowsTheTableAsItIsNow) {
  l().ScrollBar1->setValue(4);
  l().hide();
  // Changed while the window is hidden, so the new entry has to appear through the fill on
  // showing; the page stays at 4.
  gfile[4] = {"a.bmp", "new", "", "3"};
  l().show();
  EXPECT_EQ(slot(0), picturecolour);
  EXPECT_EQ(l().Captions[0]->text(), "new");
  EXPECT_EQ(l().Edit15->text(), "4");
}

TEST_F(PageTest, AReplacedFileShowsItsNewPicture) {
  gfile[1].image = "a.bmp";
  l().FormShow();
  EXPECT_EQ(slot(0), picturecolour);
  // Same size, and possibly the same second.
  solidbmp(dir.file("a.bmp"), Qt::yellow);
  // A picture remembered only by path, size and whole-second time could still show the old colour
  // here.
  l().FormShow();
  EXPECT_EQ(slot(0), QColor(Qt::yellow));
  QFile::remove(pic("a.bmp"));
  l().FormShow();
  EXPECT_EQ(slot(0), blankcolour);
}

TEST_F(PageTest, LargeJpegsBecomeThumbnailsThatCoverTheBox) {
  QImage photo(1700, 1300, QImage::Format_RGB32);
  photo.fill(Qt::darkCyan);
  photo.save(pic("p.jpg"), "JPEG", 90);
  gfile[1].image = "p.jpg";
  l().FormShow();
  const QSize size = l().Images[0]->picture().size();
  EXPECT_EQ(size, QSize(201, 151) * l().devicePixelRatio());
  // Held in full, the photo would take 1700 × 1300 × 4 = 8,840,000 bytes against a limit of
  // 485,616, so the check fails if the decoded original is kept.
  EXPECT_LE(l().thumbnails().bytes(), 4u * 201 * 151 * 4) << "two pictures of the box's size";
}

// A picture of the box's shape (4:3 within a few per cent) fills the box as
// it always did; any other keeps its proportions, centred on the window's
// background, and its thumbnail keeps them too.
TEST_F(PageTest, PicturesOfOtherShapesKeepTheirProportions) {
  struct Case {
    const char *name;
    QSize size;
    QColor colour;
    QSize thumbnail;                // for the 201×151 box
    std::vector<QPoint> background; // points of the box beside the picture
  };
  // The box is 201 / 151 = 1.33 times as wide as high. 412 × 300 gives 1.37 and still fills it.
  // 900 × 1200 becomes 151 × 900 / 1200 = 113 wide, leaving 44 pixels on each side, and 640 × 360
  // becomes 113 high, leaving 19 above and below. small.bmp already fits, so its thumbnail is not
  // enlarged.
  const std::vector<Case> cases = {
      {"landscape.jpg", {1600, 1200}, Qt::darkGreen, {201, 151}, {}},
      {"nearly.png", {412, 300}, Qt::darkCyan, {201, 151}, {}},
      {"portrait.jpg", {900, 1200}, Qt::darkRed, {113, 151}, {{5, 75}, {195, 75}}},
      {"wide.png", {640, 360}, Qt::darkBlue, {201, 113}, {{100, 5}, {100, 145}}},
      {"small.bmp", {20, 40}, Qt::darkMagenta, {20, 40}, {{5, 75}, {195, 75}}},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    QImage picture(cases[i].size, QImage::Format_RGB32);
    picture.fill(cases[i].colour);
    ASSERT_TRUE(picture.save(pic(cases[i].name)));
    gfile[i + 1] = {cases[i].name, "", "", "3"};
  }
  l().FormShow();
  const QColor background = l().palette().color(QPalette::Window);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case &c = cases[i];
    PictureBox *box = l().Images[i];
    EXPECT_EQ(box->picture().size(), c.thumbnail) << c.name;
    // grab paints the box, so the checks below see what appears on screen and not just the picture
    // it holds.
    const QImage shown = box->grab().toImage();
    // JPEG does not keep colours exactly, so the differences of the three channels may add up to
    // 23.
    const auto near = [](QColor a, QColor b) {
      return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                 std::abs(a.blue() - b.blue()) <
             24;
    };
    const QPoint middle = shown.rect().center();
    EXPECT_TRUE(near(shown.pixelColor(middle), c.colour)) << c.name;
    if (c.background.empty()) {
      for (QPoint corner : {QPoint(0, 0), QPoint(shown.width() - 1, shown.height() - 1)})
        EXPECT_TRUE(near(shown.pixelColor(corner), c.colour)) << c.name << " fills the box";
    }
    // The background does not pass through JPEG, so it has to match exactly.
    for (QPoint beside : c.background)
      EXPECT_EQ(shown.pixelColor(beside), background)
          << c.name << " " << beside.x() << "," << beside.y();
  }
}
