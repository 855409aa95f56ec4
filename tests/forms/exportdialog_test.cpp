// "動画に書き出し" in the show range dialog: the save dialog, the export of the
// chosen range at 1920×1080, the progress dialog and its 中止.
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <gtest/gtest.h>

#include "../core/tempdir.h"
#include "core/sld0.h"
#include "forms/sld5.h"
#include "platform/spinedit.h"
#include "scripteddialogs.h"

namespace {
class ExportDialogTest : public ::testing::Test {
protected:
  void SetUp() override {
    resettable(gfile, "1");
    for (int n = 1; n <= 3; ++n) {
      const std::string path = dir.file("p" + std::to_string(n) + ".png");
      QImage image(200, 100, QImage::Format_RGB32);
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
  EXPECT_TRUE(QRect(0, 0, 399, 258).contains(at));
  const std::vector<QWidget *> others = {form.Label1,    form.Label2,    form.Label3,
                                         form.SpinEdit1, form.SpinEdit2, form.Edit1,
                                         form.Button1,   form.Button2,   form.CheckBox1};
  for (QWidget *other : others)
    EXPECT_FALSE(at.intersects(other->geometry())) << other->geometry().x();
  EXPECT_EQ(form.Button3->text(), QStringLiteral("動画に書き出し"));
}

TEST_F(ExportDialogTest, ExportsTheChosenRange) {
  TForm5 form;
  const QString out = QString::fromStdString(dir.file("range.mp4"));
  dialogs.files.push_back({out});
  form.Button3->click();
  ASSERT_EQ(dialogs.asked.size(), 1);
  EXPECT_TRUE(dialogs.asked[0].contains(QStringLiteral("*.mp4")));
  EXPECT_TRUE(dialogs.asked[0].contains(QStringLiteral("*.webm")));
  EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(QLatin1Char('\n')).toStdString();
  ASSERT_EQ(dialogs.informs.size(), 1);
  EXPECT_TRUE(std::filesystem::file_size(out.toStdString()) > 0);
  // The range is the spin edits' and is left for the show as it was.
  EXPECT_EQ(showfrom, 2);
  EXPECT_EQ(showto, 3);
}

TEST_F(ExportDialogTest, NoFileChosenExportsNothing) {
  TForm5 form;
  const std::vector<std::string> before = listing(dir.path());
  form.Button3->click();
  EXPECT_EQ(listing(dir.path()), before);
  EXPECT_TRUE(dialogs.informs.isEmpty());
  EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(ExportDialogTest, CancelLeavesNoFile) {
  for (int n = 1; n <= 3; ++n)
    gfile[std::size_t(n)].interval = "20";
  TForm5 form;
  const std::vector<std::string> before = listing(dir.path());
  dialogs.files.push_back({QString::fromStdString(dir.file("cancelled.mp4"))});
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
