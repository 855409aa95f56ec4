#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "editorfixture.h"
#include "forms.h"
#include "sld3.h"
#include "sld5.h"
#include "spinedit.h"

namespace {
QString u(const char *utf8) {
  return QString::fromUtf8(utf8);
}
} // namespace

class ShowTest : public EditorTest {
protected:
  void SetUp() override {
    EditorTest::SetUp();
    start();
    for (int n = 1; n <= 12; ++n)
      gfile[n] = {"a.bmp", "c" + std::to_string(n), "", "1"};
    Form3 = new TForm3;
  }
  void TearDown() override {
    delete Form3;
    Form3 = nullptr;
    EditorTest::TearDown();
  }
  // Runs the reveal clock until the picture is revealed.
  void reveal() {
    for (int i = 0; i < 1000 && Form3->reveal().effect() != Reveal::none; ++i)
      Form3->Timer2Timer();
  }
  QColor at(int x, int y) { return Form3->screen().pixelColor(x, y); }
};

TEST_F(ShowTest, RangeDialogFindsTheLastFrameAndBoundsTheRange) {
  gfile[20].sound = "only.wav";
  gfile[30].comment = "only a caption";
  showfrom = 5;
  showto = 9;
  auto *dialog = new TForm5;
  EXPECT_EQ(lastframe, 20);
  EXPECT_EQ(dialog->Edit1->text(), "20");
  EXPECT_EQ(dialog->SpinEdit1->value(), 5) << "opens with the last range";
  EXPECT_EQ(dialog->SpinEdit2->value(), 9);
  dialog->Button2->click();
  EXPECT_EQ((std::pair{showfrom, showto}), (std::pair{1, 20}));
  EXPECT_TRUE(Form3->isVisible());
  Form3->hide();

  gfile[20].sound.clear();
  const std::tuple<const char *, const char *, int, int> typed[] = {
      {"0", "500", 1, 12}, {"abc", "7", 1, 7}, {"8", "3", 8, 3}, {" 4", "12", 4, 12}};
  for (auto [first, last, from, to] : typed) {
    dialog = new TForm5;
    EXPECT_EQ(lastframe, 12);
    dialog->SpinEdit1->edit()->setText(first);
    dialog->SpinEdit2->edit()->setText(last);
    dialog->Button1->click();
    EXPECT_EQ((std::pair{showfrom, showto}), (std::pair{from, to})) << first << " " << last;
  }
  QTest::qWait(1); // the closed dialogs go
}

TEST_F(ShowTest, WaitingRunningAndHidden) {
  Form3->show();
  EXPECT_EQ(Form3->Button1->text(), "Start");
  EXPECT_EQ(Form3->Edit1->text(), u("←Startボタンで開始します"));
  EXPECT_TRUE(Form3->clock.idle());
  EXPECT_EQ(at(400, 400), QColor(Qt::white)) << "filled with bgcolor";

  QTest::mouseDClick(Form3->Edit1, Qt::LeftButton);
  EXPECT_TRUE(Form3->Panel1->isVisible()) << "before Start the bar stays";

  showfrom = 2;
  showto = 4;
  Form3->Button1->click();
  EXPECT_EQ(Form3->Button1->text(), "End");
  EXPECT_EQ(Form3->Edit1->text(), "c2");
  EXPECT_TRUE(Form3->Timer1->isActive());
  EXPECT_TRUE(Form3->Timer2->isActive());
  EXPECT_EQ(Form3->Edit1->toolTip(), u("ダブルクリックで隠す。終了は画面のダブルクリック"));
  EXPECT_EQ(Form3->Edit1->palette().color(QPalette::Text), QColor(Qt::blue));
  EXPECT_EQ(Form3->Edit1->width(), Form3->width());

  QTest::mouseDClick(Form3->Edit1, Qt::LeftButton);
  EXPECT_FALSE(Form3->Panel1->isVisible());
  EXPECT_EQ(Form3->topoffset, 0);

  QTest::mouseDClick(Form3, Qt::LeftButton, {}, QPoint(400, 400));
  EXPECT_FALSE(Form3->isVisible());
  EXPECT_FALSE(Form3->Timer1->isActive());

  Form3->show();
  EXPECT_TRUE(Form3->Panel1->isVisible()) << "the next showing brings the bar back";
  EXPECT_EQ(Form3->topoffset, 32);
}

TEST_F(ShowTest, TheCaptionLineIsWhiteOnBlackForABlackBackground) {
  bgcolor = 0;
  Form3->show();
  Form3->Button1->click();
  EXPECT_EQ(Form3->Edit1->palette().color(QPalette::Base), QColor(Qt::black));
  EXPECT_EQ(Form3->Edit1->palette().color(QPalette::Text), QColor(Qt::white));
  EXPECT_EQ(at(400, 400), QColor(Qt::black));
}

TEST_F(ShowTest, RevealsThePictureUnscaledAtItsPlace) {
  // 8×8 green picture on the 800×800 offscreen screen: a = 386, b = 316 + 32.
  Form3->show();
  showfrom = showto = 1;
  Form3->Button1->click();
  reveal();
  EXPECT_EQ(at(386, 348), picturecolour);
  EXPECT_EQ(at(393, 355), picturecolour);
  EXPECT_EQ(at(394, 348), QColor(Qt::white));
  EXPECT_EQ(at(385, 348), QColor(Qt::white));
  EXPECT_TRUE(Form3->Timer2->isActive()) << "the reveal clock keeps ticking between pictures";

  // A picture that cannot be loaded shows mascot.bmp.
  gfile[2].image = "gone.jpg";
  Form3->drawframe(2);
  reveal();
  EXPECT_EQ(at(386, 348), mascotcolour);

  // A frame without a picture clears the screen and stops the reveal.
  Form3->clearframe();
  EXPECT_EQ(at(386, 348), QColor(Qt::white));
  EXPECT_FALSE(Form3->Timer2->isActive());
}
