// "動画に書き出し" in the show range dialog: the save dialog, the size
// choice, the export of the chosen range, the progress dialog and its 中止.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <gtest/gtest.h>

#include "../core/tempdir.h"
#include "core/show/transition.h"
#include "core/sld0.h"
#include "forms/sld5.h"
#include "platform/export/moviereader.h"
#include "platform/widgets/spinedit.h"
#include "scripteddialogs.h"

namespace {
// Clicks Button3 of a real TForm5 and follows the export through to the movie file. SetUp fills
// the global table gfile with three pictures and sets the global range to frames 2 to 3.
// ScriptedDialogs holds the answers a test queues before the click, and records what was asked,
// told or reported as an error. The tests then check those records, the folder's listing or the
// movie itself.
class ExportDialogTest : public ::testing::Test {
protected:
  void SetUp() override {
    resettable(gfile, "1");
    for (int n = 1; n <= 3; ++n) {
      const std::string path = dir.file("p" + std::to_string(n) + ".png");
      QImage image(200, 100, QImage::Format_RGB32);
      // Hues 100, 200 and 300 give each frame a colour of its own.
      image.fill(QColor::fromHsv(n * 100, 255, 255));
      ASSERT_TRUE(image.save(QString::fromStdString(path)));
      gfile[std::size_t(n)].image = path;
    }
    homedir = dir.path().string() + "/";
    showfrom = 2;
    showto = 3;
  }

  TempDir dir;
  ScriptedDialogs dialogs;
};
} // namespace

TEST_F(ExportDialogTest, TheButtonFitsTheDialog) {
  TForm5 form;
  const QRect at = form.Button3->geometry();
  // QRect::contains lets the button touch the edge of the area but not pass it.
  EXPECT_TRUE(QRect(0, 0, 399, 258).contains(at));
  const std::vector<QWidget *> others = {form.Label1,    form.Label2,    form.Label3,
                                         form.SpinEdit1, form.SpinEdit2, form.Edit1,
                                         form.Button1,   form.Button2,   form.CheckBox1};
  for (QWidget *other : others)
    EXPECT_FALSE(at.intersects(other->geometry())) << other->geometry().x();
  EXPECT_EQ(form.Button3->text(), QStringLiteral("動画に書き出し"));
}

// The effect's choice sits in room the range dialog leaves free, and the
// export writes the effect at the frame rate chosen.
TEST_F(ExportDialogTest, TheEffectChoiceFitsAndTheExportTakesItAndTheRate) {
  auto *form = new TForm5;
  const std::vector<QWidget *> specified = {form->Label1,    form->Label2,    form->Label3,
                                            form->SpinEdit1, form->SpinEdit2, form->Edit1,
                                            form->Button1,   form->Button2};
  const std::vector<QWidget *> ours = {form->CheckBox1, form->Button3, form->Label4,
                                       form->ComboBox1};
  for (QWidget *added :
       {static_cast<QWidget *>(form->Label5), static_cast<QWidget *>(form->ComboBox2)}) {
    EXPECT_TRUE(QRect(0, 0, 399, 258).contains(added->geometry()));
    for (QWidget *other : specified)
      EXPECT_FALSE(added->geometry().intersects(other->geometry())) << other->geometry().x();
    for (QWidget *other : ours)
      EXPECT_FALSE(added->geometry().intersects(other->geometry())) << other->geometry().x();
  }
  form->ComboBox2->setCurrentIndex(1);
  emit form->ComboBox2->activated(1);
  const QString out = QString::fromStdString(dir.file("fade.mp4"));
  dialogs.files.push_back({out});
  dialogs.items.push_back(3); // 1280×720 at 60 frames a second
  form->Button3->click();
  showtransition = Transition::tiles;
  EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(QLatin1Char('\n')).toStdString();
  const auto movie = probemovie(out.toStdString());
  ASSERT_TRUE(movie);
  EXPECT_EQ(movie->size, QSize(1280, 720));
  EXPECT_NEAR(double(movie->nanoseconds) / 1e9, 2.0, 1.0 / 30);
  form->close();
  delete form;
}

// An endless show, written once and said so.
TEST_F(ExportDialogTest, ExportsTheChosenRange) {
  gfile[0].comment = "-1";
  TForm5 form;
  const QString out = QString::fromStdString(dir.file("range.mp4"));
  dialogs.files.push_back({out});
  dialogs.items.push_back(0);
  form.Button3->click();
  ASSERT_EQ(dialogs.asked.size(), 2);
  EXPECT_TRUE(dialogs.asked[0].contains(QStringLiteral("*.mp4")));
  EXPECT_TRUE(dialogs.asked[0].contains(QStringLiteral("*.webm")));
  // The three sizes, 1920×1080 offered first, then the same at 60 frames a
  // second.
  EXPECT_TRUE(dialogs.asked[1].endsWith(
      QStringLiteral("|1280×720,1920×1080,3840×2160,1280×720（毎秒 60 コマ）,1920×1080（毎秒 60 "
                     "コマ）,3840×2160（毎秒 60 コマ）|1")))
      << dialogs.asked[1].toStdString();
  EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(QLatin1Char('\n')).toStdString();
  ASSERT_EQ(dialogs.informs.size(), 1);
  EXPECT_TRUE(dialogs.informs[0].contains(QStringLiteral("1 回分")));
  const auto movie = probemovie(out.toStdString());
  ASSERT_TRUE(movie);
  EXPECT_EQ(movie->size, QSize(1280, 720));
  EXPECT_NEAR(double(movie->nanoseconds) / 1e9, 2.0, 1.0 / 30);
  // The range is the spin edits' and is left for the show as it was.
  EXPECT_EQ(showfrom, 2);
  EXPECT_EQ(showto, 3);
}

TEST_F(ExportDialogTest, NoFileOrSizeChosenExportsNothing) {
  const QString out = QString::fromStdString(dir.file("none.mp4"));
  // In the first pass no file is queued, so the file dialog counts as cancelled. In the second a
  // file is given but no item, so it is the size dialog that is cancelled.
  for (const bool file : {false, true}) {
    SCOPED_TRACE(file ? "the size dialog cancelled" : "the file dialog cancelled");
    TForm5 form;
    const std::vector<std::string> before = listing(dir.path());
    if (file)
      dialogs.files.push_back({out});
    form.Button3->click();
    EXPECT_EQ(listing(dir.path()), before);
    EXPECT_TRUE(dialogs.informs.isEmpty());
    EXPECT_TRUE(dialogs.errors.isEmpty());
  }
}

TEST_F(ExportDialogTest, CancelLeavesNoFile) {
  // Half an hour of video: held pictures cost the encoder next to nothing,
  // and a minute's video was written before 中止 was pressed.
  for (int n = 1; n <= 3; ++n)
    gfile[std::size_t(n)].interval = "600";
  TForm5 form;
  const std::vector<std::string> before = listing(dir.path());
  dialogs.files.push_back({QString::fromStdString(dir.file("cancelled.mp4"))});
  dialogs.items.push_back(1);
  // 中止 pressed while the export runs: the window answers meanwhile.
  QTimer press;
  QObject::connect(&press, &QTimer::timeout, [] {
    for (QWidget *w : QApplication::topLevelWidgets())
      if (qobject_cast<QProgressDialog *>(w))
        for (QPushButton *b : w->findChildren<QPushButton *>())
          if (b->text() == QStringLiteral("中止"))
            b->click();
  });
  press.start(300);
  form.Button3->click();
  EXPECT_EQ(listing(dir.path()), before);
  EXPECT_TRUE(dialogs.informs.isEmpty());
  EXPECT_TRUE(dialogs.errors.isEmpty());
}
