// The slide file named on the command line.
#include <QGuiApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <filesystem>

#include "../forms/editorfixture.h"
#include "app/startfile.h"
#include "platform/text/sjiscodec.h"
#include "platform/widgets/firstpaint.h"

TEST(StartFile, IsTheFirstArgumentThatIsNotAnOption) {
  // Element 0 is the program's own name and is passed over. An argument that begins with a dash is
  // skipped without knowing whether it takes a value, so x after --export counts as the file. A
  // bare -- ends the options, which lets -x.sld through.
  const std::pair<QStringList, QString> cases[] = {
      {{"quillane"}, ""},
      {{"quillane", "/s/a.sld"}, "/s/a.sld"},
      {{"quillane", "--export", "x"}, "x"}, // options are someone else's
      {{"quillane", "-", "b.sld"}, "-"},    // a lone "-" is a name
      {{"quillane", "--", "-x.sld", "c.sld"}, "-x.sld"},
      {{"quillane", "a.sld", "b.sld"}, "a.sld"},
      {{"quillane", "--"}, ""},
  };
  for (const auto &[arguments, file] : cases)
    EXPECT_EQ(startfile(arguments), file) << arguments.join(' ').toStdString();
}

TEST_F(EditorTest, AFileOnTheCommandLineIsLoadedASecondAfterStartInsteadOfTheSettingsFile) {
  // The settings file will name this show. It has b.bmp and no sound, so the checks on frame 1 and
  // Edit7 tell which of the two was loaded.
  writebytes(dir.file("other.sld"), "\r\n0\r\n\r\n3\r\nb.bmp\r\n\r\n\r\n3\r\n");
  std::filesystem::create_directory(dir.file("shows"));
  const std::string given = dir.file("shows/given sld.sld");
  writebytes(given, "\r\n0\r\nbgm.mid\r\n5\r\na.bmp\r\nx\r\n\r\n4\r\n");
  solidbmp(dir.file("shows/a.bmp"), picturecolour); // a bare name: beside the file
  // With this copy gone, the bare name a.bmp can be found only beside the slide file, once the
  // current folder has become shows.
  std::filesystem::remove(dir.file("a.bmp"));
  auto &f = start("[SLIDEFILE]\r\nslidefilename=" + dir.file("other.sld") + "\r\n");
  startdesktop(f, {"quillane", QString::fromStdString(given)});
  EXPECT_EQ(slidefile, given) << "the settings file's name from now on";
  EXPECT_EQ(f.Edit3->text().toStdString(), given);
  EXPECT_EQ(QDir::currentPath().toStdString(), dir.file("shows"));
  EXPECT_EQ(homedir, dir.path().string() + "/") << "the program's own folder stays";
  EXPECT_EQ(gfile[1].image, "") << "nothing is loaded before the timer fires";
  EXPECT_TRUE(f.Timer1->isActive());

  f.show();
  // The spy has to exist before the timer fires; three seconds leave slack for a wait of one.
  QSignalSpy fired(f.Timer1, &QTimer::timeout);
  ASSERT_TRUE(fired.wait(3000));
  EXPECT_EQ(gfile[1], (gfileb{"a.bmp", "x", "", "4"}));
  EXPECT_EQ(f.Edit7->text(), "bgm.mid");
  EXPECT_EQ(f.lastfile, given);
  EXPECT_EQ(shown(), picturecolour);
  EXPECT_EQ(QGuiApplication::desktopFileName(), "org.quillane.Quillane");
  setprogramicon();
  EXPECT_FALSE(QGuiApplication::windowIcon().isNull());
}

TEST(FirstPaint, WorkWaitsForTheWindowToBeDrawnAndRunsOnce) {
  QWidget window;
  window.resize(100, 80);
  int calls = 0;
  whenfirstpainted(&window, [&] { ++calls; });
  // Gives work queued too early the chance to run, so that the zero below means something.
  QCoreApplication::processEvents();
  EXPECT_EQ(calls, 0) << "not before the window is shown";
  window.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return calls == 1; }, 3000));
  // A second paint must not start the work again; the pause lets a late call arrive before the
  // count is read.
  window.repaint();
  QTest::qWait(50);
  EXPECT_EQ(calls, 1);
}

TEST_F(EditorTest, ARelativeNameOnTheCommandLineIsTakenFromTheCurrentFolder) {
  writebytes(dir.file("rel.sld"), "\r\n0\r\n\r\n3\r\na.bmp\r\n\r\n\r\n3\r\n");
  auto &f = start();
  EXPECT_FALSE(f.autoload);
  startdesktop(f, {"quillane", "rel.sld"});
  EXPECT_TRUE(f.autoload);
  // The relative name has been made absolute, so it still holds if the current folder changes
  // later.
  EXPECT_EQ(f.lastfile, dir.file("rel.sld"));
}
