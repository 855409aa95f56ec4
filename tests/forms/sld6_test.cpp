#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <filesystem>
#include <sys/mount.h>

#include "forms/sld6.h"
#include "outputfixture.h"
#include "platform/widgets/picturebox.h"

namespace fs = std::filesystem;

namespace {
QString u(const char *utf8) {
  return QString::fromUtf8(utf8);
}
} // namespace

class ActualSizeTest : public OutputTest {
protected:
  void SetUp() override {
    OutputTest::SetUp();
    // Larger than the window, with a pattern that shows which part is seen.
    QImage big(1500, 1000, QImage::Format_RGB32);
    // Red grows to the right, green grows downwards, and blue alternates in squares of 50 pixels.
    // At (750, 500) this gives red 127, green 127 and, as 15 + 10 is odd, blue 255.
    for (int y = 0; y < big.height(); ++y)
      for (int x = 0; x < big.width(); ++x)
        big.setPixel(x, y, qRgb(x * 255 / 1500, y * 255 / 1000, (x / 50 + y / 50) % 2 * 255));
    big.save(q(d() + "/big.bmp"), "BMP");
    picture(d() + "/small.bmp", Qt::green, {100, 50});
  }
  // As the event loop would: the scroll bars follow the picture's size.
  void show(const std::string &image) {
    form.showpicture(image);
    QCoreApplication::processEvents();
  }
  TForm6 form;
};

TEST_F(ActualSizeTest, ShowsUnscaledWithScrollBarsWhenLarger) {
  show("big.bmp");
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.windowTitle(), "big.bmp");
  EXPECT_EQ(form.Image1->size(), QSize(1500, 1000));
  EXPECT_EQ(form.Image1->pos(), QPoint(0, 0));
  EXPECT_TRUE(form.ScrollBox->horizontalScrollBar()->isVisible());
  EXPECT_TRUE(form.ScrollBox->verticalScrollBar()->isVisible());

  show("small.bmp");
  EXPECT_EQ(form.Image1->size(), QSize(100, 50)) << "shrinks to the next picture";
  EXPECT_FALSE(form.ScrollBox->horizontalScrollBar()->isVisible());

  // A failed load keeps the picture and caption, with the window up.
  form.hide();
  guard([&] { form.showpicture(""); });
  guard([&] { form.showpicture("gone.jpg"); });
  EXPECT_EQ(dialogs.errors.size(), 2);
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.windowTitle(), "small.bmp");
  EXPECT_EQ(form.Image1->picture().pixelColor(0, 0), QColor(Qt::green));

  // Only a left double-click closes it: on the picture, beside it, on the window.
  for (auto button : {Qt::RightButton, Qt::MiddleButton})
    for (QWidget *target : {static_cast<QWidget *>(form.Image1), form.ScrollBox->viewport(),
                            static_cast<QWidget *>(&form)})
      QTest::mouseDClick(target, button, {}, QPoint(3, 3));
  EXPECT_TRUE(form.isVisible());
  QTest::mouseDClick(form.Image1, Qt::LeftButton);
  EXPECT_FALSE(form.isVisible());
  show("small.bmp");
  QTest::mouseDClick(form.ScrollBox->viewport(), Qt::LeftButton, {}, QPoint(400, 300));
  EXPECT_FALSE(form.isVisible()) << "the free area too";
}

TEST_F(ActualSizeTest, PrintsWhatIsScrolledIntoViewOnOnePage) {
  show("big.bmp");
  form.N1->trigger(); // cancelled
  EXPECT_EQ(dialogs.asked, QStringList{"print"});

  const QString pdf = q(d() + "/page.pdf");
  dialogs.printers = {pdf};
  form.N1->trigger();
  QFile file(pdf);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString text = QString::fromLatin1(file.readAll());
  // The word boundary keeps the page tree's /Pages entry out of the count.
  EXPECT_EQ(text.count(QRegularExpression("/Type\\s*/Page\\b")), 1);
  // The picture placed on the page is the visible part, not all 1500×1000.
  const QSize visible = form.ScrollBox->viewport()->size();
  // If the view were as wide as the picture, the width check below could not tell the visible part
  // from the whole.
  EXPECT_LT(visible.width(), 1500);
  EXPECT_TRUE(text.contains(QStringLiteral("/Width %1").arg(visible.width())))
      << text.left(2000).toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("/Height %1").arg(visible.height())));
  EXPECT_TRUE(dialogs.informs.isEmpty()) << "the user named the file";
  EXPECT_TRUE(dialogs.errors.isEmpty());
}

// Without a print system the dialog offers a PDF file in the home folder that
// can be written and replaces nothing, and the user is told where it went; a
// name the user chose is kept for the next print.
TEST_F(ActualSizeTest, APdfPrintOffersAFileThatCanBeWritten) {
  const QByteArray home = qgetenv("HOME");
  qputenv("HOME", QByteArray::fromStdString(d()));
  show(d() + "/small.bmp");
  const QString mine = q(d() + "/mine.pdf");
  dialogs.printers = {QString(), QString(), mine, QString()}; // null: 印刷 on what is offered
  for (int i = 0; i < 4; ++i)
    form.N1->trigger();
  qputenv("HOME", home);
  const QString first = q(d() + "/quillane-print.pdf"), second = q(d() + "/quillane-print-2.pdf");
  // The job is named by the picture's file, which Qt's dialog would otherwise
  // join to the home folder, folders and all.
  EXPECT_EQ(dialogs.printnames,
            (QStringList{first + "|small.bmp", second + "|small.bmp",
                         q(d() + "/quillane-print-3.pdf|small.bmp"), mine + "|small.bmp"}));
  EXPECT_EQ(dialogs.informs,
            (QStringList{QStringLiteral("PDF ファイル %1 に印刷しました").arg(first),
                         QStringLiteral("PDF ファイル %1 に印刷しました").arg(second)}));
  EXPECT_TRUE(QFile::exists(first));
  EXPECT_TRUE(QFile::exists(second)) << "the first is not replaced";
  EXPECT_TRUE(QFile::exists(mine));
  EXPECT_FALSE(QFile::exists(q(d() + "/quillane-print-3.pdf")));
  EXPECT_TRUE(dialogs.errors.isEmpty());
}

// A print that cannot be written whole is an error, never a cut file that
// looks printed: for a name the user chose and for the one offered.
TEST_F(ActualSizeTest, APrintThatCannotBeWrittenSaysSoAndKeepsTheOldFile) {
  show("big.bmp");
  dialogs.printers = {q(d() + "/nofolder/page.pdf"), q(d() + "/page.pdf")};
  form.N1->trigger();
  EXPECT_EQ(dialogs.errors, QStringList{q("ﾌｧｲﾙ " + d() + "/nofolder/page.pdf を作成できません")});
  form.N1->trigger();
  const auto pdfsize = readbytes(d() + "/page.pdf").size();

  const std::string full = d() + "/full";
  fs::create_directory(full);
  if (::mount("tmpfs", full.c_str(), "tmpfs", 0, "size=16k") != 0)
    GTEST_SKIP() << "cannot mount a small filesystem here";
  ASSERT_GT(pdfsize, 16384u) << "the page must not fit the small filesystem";
  writebytes(full + "/page.pdf", "old");
  const QByteArray home = qgetenv("HOME");
  qputenv("HOME", QByteArray::fromStdString(full));
  dialogs.errors.clear();
  dialogs.printers = {q(full + "/page.pdf"), QString()};
  form.N1->trigger();
  form.N1->trigger();
  qputenv("HOME", home);
  EXPECT_EQ(dialogs.errors, (QStringList{u("ﾃﾞｨｽｸがいっぱいです"), u("ﾃﾞｨｽｸがいっぱいです")}));
  EXPECT_TRUE(dialogs.informs.isEmpty()) << "nothing was printed";
  EXPECT_EQ(readbytes(full + "/page.pdf"), "old");
  EXPECT_EQ(listing(full), std::vector<std::string>{"page.pdf"}) << "no cut or temporary file";
  ::umount(full.c_str());
}
