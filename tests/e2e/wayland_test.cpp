// The program on a Wayland compositor, as a native client: the editor starts
// as the program starts it, opens the slide list, and a three-frame show runs
// through the range dialog to its end. Run by wayland_e2e.sh against a
// headless weston; every window must be mapped by the compositor, not just
// shown by Qt.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include "../core/tempdir.h"
#include "app/startfile.h"
#include "core/sld0.h"
#include "forms/forms.h"
#include "forms/sld1.h"
#include "forms/sld2.h"
#include "forms/sld3.h"
#include "forms/sld5.h"
#include "platform/widgets/firstpaint.h"
#include "platform/widgets/picturebox.h"

namespace {
void copyshare(const QString &name, const TempDir &to) {
  const QString from = QStringLiteral(QUILLANE_SOURCE_DIR "/share/") + name;
  ASSERT_TRUE(
      QFile::copy(from, QString::fromStdString(to.file(QFileInfo(name).fileName().toStdString()))))
      << name.toStdString();
}

template <typename Form> Form *openform() {
  for (QWidget *w : QApplication::topLevelWidgets())
    if (auto *form = qobject_cast<Form *>(w); form && form->isVisible())
      return form;
  return nullptr;
}
} // namespace

TEST(Wayland, EditorListAndAShowToItsEnd) {
  ASSERT_EQ(QGuiApplication::platformName(), "wayland") << "run by wayland_e2e.sh";
  TempDir dir;
  for (const char *name :
       {"mascot.bmp", "avi.bmp", "blank.bmp", "demo/hyoshi.jpg", "demo/haru.jpg", "demo/natsu.jpg"})
    copyshare(QString::fromUtf8(name), dir);
  // Play once; three one-second frames.
  writebytes(dir.file("three.sld"), "\r\n0\r\n\r\n1\r\nhyoshi.jpg\r\none\r\n\r\n1\r\n"
                                    "haru.jpg\r\ntwo\r\n\r\n1\r\nnatsu.jpg\r\nthree\r\n\r\n1\r\n");
  writebytes(dir.file("karvent.ini"),
             "[SLIDEFILE]\r\nslidefilename=" + dir.file("three.sld") + "\r\n");
  const QString previous = QDir::currentPath();
  QDir::setCurrent(QString::fromStdString(dir.path().string()));

  // As main() starts the program.
  createforms();
  startdesktop(*Form1, {QStringLiteral("quillane")});
  Form1->show();
  whenfirstpainted(Form1, [] {
    setprogramicon();
    createremainingforms();
  });
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1)) << "the compositor maps the editor";
  // The settings' slide file loads a second after start.
  EXPECT_TRUE(QTest::qWaitFor([] { return gfile[3].image == "natsu.jpg"; }, 5000));

  QTest::mouseClick(Form1->Button14, Qt::LeftButton);
  EXPECT_TRUE(QTest::qWaitForWindowExposed(Form2)) << "the slide list";
  // Its first thumbnail is hyoshi.jpg's navy corner.
  const QImage thumbnail = Form2->Images[0]->picture();
  ASSERT_FALSE(thumbnail.isNull());
  EXPECT_LT(thumbnail.pixelColor(2, 2).red(), 80);
  EXPECT_GT(thumbnail.pixelColor(2, 2).blue(), 60);

  QTest::mouseClick(Form1->Button1, Qt::LeftButton);
  TForm5 *range = nullptr;
  ASSERT_TRUE(QTest::qWaitFor([&] { return (range = openform<TForm5>()) != nullptr; }));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(range)) << "the range dialog";
  QTest::mouseClick(range->Button2, Qt::LeftButton); // 全コマ上映へ
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Form3)) << "the show";
  // Full screen as the compositor configures it: the whole output.
  const QSize output = Form3->QWidget::screen()->geometry().size();
  EXPECT_EQ(output, QSize(1280, 800));
  EXPECT_TRUE(QTest::qWaitFor([&] { return Form3->size() == output; }))
      << Form3->width() << "x" << Form3->height();

  QTest::mouseClick(Form3->Button1, Qt::LeftButton); // Start
  // hyoshi.jpg, 800×600, stands at 230,52 on a 1280×800 screen; its corner is
  // navy.
  EXPECT_TRUE(QTest::qWaitFor(
      [] {
        const QColor c = Form3->screen().pixelColor(240, 62);
        return c.blue() > 60 && c.red() < 80;
      },
      5000))
      << "frame 1 revealed";
  // Three frames of one second each, then the show hides itself and the
  // editor is there again.
  EXPECT_TRUE(QTest::qWaitFor([] { return !Form3->isVisible(); }, 10000)) << "the show ends";
  EXPECT_TRUE(Form1->isVisible());
  EXPECT_TRUE(Form1->windowHandle()->isExposed());

  destroyforms();
  QDir::setCurrent(previous);
}

// A movie frame: the movie is drawn inside the show's own surface (a child
// window of it), which the compositor cannot stack apart from the show.
TEST(Wayland, AMovieIsDrawnInsideTheShow) {
  TempDir dir;
  for (const char *name : {"mascot.bmp", "avi.bmp", "blank.bmp", "demo/hyoshi.jpg"})
    copyshare(QString::fromUtf8(name), dir);
  const std::string movie = dir.file("movie.avi");
  const std::string command =
      "gst-launch-1.0 -q videotestsrc num-buffers=100 ! "
      "video/x-raw,width=320,height=240,framerate=10/1 ! jpegenc ! avimux ! filesink location='" +
      movie + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const QString previous = QDir::currentPath();
  QDir::setCurrent(QString::fromStdString(dir.path().string()));
  createforms();
  createremainingforms();
  resettable(gfile, "1");
  gfile[1] = {"hyoshi.jpg", "movie", "movie.avi", "10"};
  showfrom = showto = 1;
  Form3->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Form3));
  QTest::mouseClick(Form3->Button1, Qt::LeftButton); // Start
  QWidget *shown = nullptr;
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        for (QWidget *w : Form3->findChildren<QWidget *>())
          if (QByteArray(w->metaObject()->className()) == "QVideoWidget" && w->isVisible())
            shown = w;
        return shown != nullptr;
      },
      5000))
      << "the movie is on the show";
  if (shown) {
    EXPECT_EQ(shown->window(), static_cast<QWidget *>(Form3.get()));
    for (QWindow *w : Form3->windowHandle()->findChildren<QWindow *>())
      EXPECT_TRUE(QTest::qWaitFor([w] { return w->isExposed(); }, 5000))
          << "the compositor maps the movie's part of the show";
  }
  for (QWidget *w : QApplication::topLevelWidgets())
    EXPECT_FALSE(w != Form3 && w->isVisible() && w->windowHandle() &&
                 w->windowHandle()->isExposed() && w->geometry().intersects(Form3->geometry()) &&
                 QByteArray(w->metaObject()->className()) == "QVideoWidget")
        << "no movie window of its own";
  Form3->FormDblClick();
  destroyforms();
  QDir::setCurrent(previous);
}
