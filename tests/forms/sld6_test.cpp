#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "forms/sld6.h"
#include "outputfixture.h"
#include "platform/widgets/picturebox.h"

class ActualSizeTest : public OutputTest {
protected:
  void SetUp() override {
    OutputTest::SetUp();
    // Larger than the window, with a pattern that shows which part is seen.
    QImage big(1500, 1000, QImage::Format_RGB32);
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
  EXPECT_EQ(text.count(QRegularExpression("/Type\\s*/Page\\b")), 1);
  // The picture placed on the page is the visible part, not all 1500×1000.
  const QSize visible = form.ScrollBox->viewport()->size();
  EXPECT_LT(visible.width(), 1500);
  EXPECT_TRUE(text.contains(QStringLiteral("/Width %1").arg(visible.width())))
      << text.left(2000).toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("/Height %1").arg(visible.height())));
  EXPECT_TRUE(dialogs.informs.isEmpty()) << "the user named the file";
  EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(ActualSizeTest, APdfPrintWithoutAFileNameTellsWhereItWent) {
  const QByteArray home = qgetenv("HOME");
  qputenv("HOME", QByteArray::fromStdString(d()));
  show("small.bmp");
  dialogs.printers = {QString(), QString()}; // PDF, no name chosen
  form.N1->trigger();
  form.N1->trigger();
  qputenv("HOME", home);
  const QString first = q(d() + "/quillane-print.pdf"), second = q(d() + "/quillane-print-2.pdf");
  EXPECT_EQ(dialogs.informs,
            (QStringList{QStringLiteral("PDF ファイル %1 に印刷しました").arg(first),
                         QStringLiteral("PDF ファイル %1 に印刷しました").arg(second)}));
  EXPECT_TRUE(QFile::exists(first));
  EXPECT_TRUE(QFile::exists(second)) << "the first is not replaced";
  EXPECT_TRUE(dialogs.errors.isEmpty());
}
