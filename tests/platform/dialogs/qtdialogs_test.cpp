// The program's own boxes (Qt's dialogs), driven for real on the offscreen
// platform.
#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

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
