// The program's own boxes (Qt's dialogs), driven for real on the offscreen
// platform.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "../../core/tempdir.h"
#include "platform/dialogs/dialogs.h"

namespace {
// Runs look on the modal box once it is on screen, then closes it.
void whenshown(std::function<void(QDialog *)> look) {
  auto *timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, look] {
    auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
      return;
    timer->stop();
    timer->deleteLater();
    look(box);
    if (box->isVisible())
      box->reject();
  });
  timer->start();
}
} // namespace

TEST(QtDialogs, BoxesOpenOverTheMiddleOfTheWindowThatAsked) {
  setdialogs(nullptr);
  QWidget window;
  window.setWindowTitle(QStringLiteral("asking"));
  window.setGeometry(40, 60, 420, 300);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  const QPoint middle = window.frameGeometry().center();

  // A question, then the notice that follows it at once, before the window
  // manager has made the window active again.
  const QString caption = QStringLiteral("スライドファイルを初期化します");
  const QString prompt = QStringLiteral("表示間隔秒数を１秒以上で入力して下さい");
  QRect asked, told;
  int titlewidth = 0;
  whenshown([&](QDialog *box) {
    asked = box->frameGeometry();
    titlewidth = box->fontMetrics().horizontalAdvance(caption);
    for (QLabel *l : box->findChildren<QLabel *>())
      EXPECT_GE(l->width(), l->sizeHint().width()) << "the prompt is whole";
  });
  EXPECT_EQ(dialogs().inputbox(caption, prompt, QStringLiteral("3")), QStringLiteral("3"));
  whenshown([&](QDialog *box) { told = box->frameGeometry(); });
  dialogs().inform(QStringLiteral("初期化しました。続いて画像を登録します。"));

  for (const QRect &box : {asked, told}) {
    EXPECT_LE((box.center() - middle).manhattanLength(), 2)
        << box.x() << "," << box.y() << " " << box.width() << "×" << box.height();
  }
  EXPECT_GE(asked.width(), titlewidth + 100) << "room for the caption beside the title buttons";

  // A window near the screen's edge: the box stays on the screen.
  window.move(0, 0);
  window.activateWindow();
  QRect cornered;
  whenshown([&](QDialog *box) { cornered = box->frameGeometry(); });
  EXPECT_FALSE(dialogs().confirm(QStringLiteral("上書きしますか")));
  EXPECT_GE(cornered.left(), 0);
  EXPECT_GE(cornered.top(), 0);
}

// Names typed in the picture dialog are taken as typed, whatever kinds the
// chosen entry lists, and the dialog opens on the entry it is given.
TEST(QtDialogs, TypedPictureNamesAreTakenWhateverTheEntry) {
  setdialogs(nullptr);
  const TempDir dir;
  for (const char *name : {"a.jpg", "b.heic", "c.png", "d.bmp", "notes.txt"})
    writebytes(dir.file(name), "x");
  const QString folder = QString::fromStdString(dir.path().string());
  const auto path = [&](const char *name) { return QString::fromStdString(dir.file(name)); };
  FileDialog d;
  d.kind = FileDialog::openpictures;
  d.filter =
      QStringLiteral("designed (*.bmp;*.jpg)|*.bmp;*.jpg|others (*.heic;*.png)|"
                     "*.heic;*.png|every (*.bmp;*.jpg;*.heic;*.png)|*.bmp;*.jpg;*.heic;*.png");
  d.filterindex = 2;
  d.lastfolder = folder;

  struct Case {
    bool designed; // the first entry chosen instead of the one the dialog opens on
    QString typed;
    QStringList chosen;
  };
  const Case cases[] = {
      {false, QString(), {}},
      {true, path("b.heic"), {path("b.heic")}},
      {true, QStringLiteral("b.heic"), {path("b.heic")}},
      {true,
       QStringLiteral("\"c.png\" \"a.jpg\" \"notes.txt\" \"b.heic\""),
       {path("c.png"), path("a.jpg"), path("notes.txt"), path("b.heic")}},
      {true, QStringLiteral("~/b.heic"), {path("b.heic")}},
  };
  struct Home { // the temporary folder, for "~/"
    QByteArray was = qgetenv("HOME");
    ~Home() { qputenv("HOME", was); }
  } const home;
  qputenv("HOME", folder.toLocal8Bit());
  for (const Case &c : cases) {
    QString opened;
    bool openable = false;
    whenshown([&](QDialog *box) {
      auto *dialog = qobject_cast<QFileDialog *>(box);
      ASSERT_TRUE(dialog);
      opened = dialog->selectedNameFilter();
      if (c.typed.isEmpty())
        return;
      // The list is filled from a thread; Qt looks typed names up in it.
      auto *model = dialog->findChild<QFileSystemModel *>();
      ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount(model->index(folder)) >= 4; }));
      if (c.designed) {
        dialog->selectNameFilter(dialog->nameFilters().first());
        // The list applies the entry on a later turn: greyed out or hidden.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !(model->index(path("b.heic")).flags() & Qt::ItemIsEnabled); }));
      }
      auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
      // Typed as a user types: in the active dialog's field (which Qt's dialog
      // otherwise fills with what the list selects), without the completer's
      // popup, which would take keys typed this fast.
      dialog->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
      name->setFocus();
      name->setCompleter(nullptr);
      name->clear();
      QTest::keyClicks(name, c.typed); // as typed: Qt reads edits, not any new text
      QApplication::processEvents();
      QPushButton *open = dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Open);
      openable = open->isEnabled();
      open->click();
    });
    const auto chosen = dialogs().choosefiles(d);
    EXPECT_TRUE(opened.startsWith(QStringLiteral("every"))) << opened.toStdString();
    if (c.typed.isEmpty()) {
      EXPECT_FALSE(chosen);
      continue;
    }
    EXPECT_TRUE(openable) << c.typed.toStdString();
    ASSERT_TRUE(chosen) << c.typed.toStdString();
    EXPECT_EQ(*chosen, c.chosen) << c.typed.toStdString();
  }
}
