/*
 * Runs a full-screen show that the user steps through by hand, with an arrow bar, a caption and a
 * panel for the picture's file name. The stepping rules live in manual: clicks, keys and timers
 * are turned into calls on it, and this window, handed over as its view, does the drawing,
 * captions and button states. Drawing goes through screen_, which paintEvent copies from, so a
 * frame change and a repaint stay separate. Opening prepares the show, asks for the start frame
 * and draws it before the window is brought up. Three timers run beside this: one for sound
 * upkeep, one for the tile reveal and one for a delayed single start.
 */
#include "forms/sld4.h"

#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "core/sld0.h"
#include "forms/connect.h"
#include "forms/showscreen.h"
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/guard.h"
#include "platform/media/mediaplayer.h"
#include "platform/system/materialfile.h"
#include "platform/system/openwith.h"
#include "platform/text/sjiscodec.h"
#include "platform/widgets/bringup.h"
#include "platform/widgets/formstyle.h"
#include "platform/widgets/screencursor.h"
#include "platform/widgets/windowkeys.h"

namespace {
const char *const togglehint = "ファイル名表示トグル";

// A step has no interval: Ken Burns moves this long after it, then holds.
constexpr qint64 manualmotionms = 5000;

// n must already be a valid index into gfile: the cast would turn a negative number into a huge
// one.
const gfileb &frame(int n) {
  return gfile[static_cast<std::size_t>(n)];
}

QPushButton *arrow(QWidget *parent, const char *caption, int x) {
  auto *b = button(parent, QString::fromUtf8(caption), x, 3, 35, 31);
  b->setFont(formfont(22, pgothic, true));
  // Enter moves on as well as Space, as a focused button did.
  b->setAutoDefault(true);
  return b;
}
} // namespace

// MediaPlayer1 is declared before manual in the class, so it exists by the time manual takes a
// reference to it; keep that order when moving members.
TForm4::TForm4(QWidget *parent)
    : QWidget(parent), MediaPlayer1(new MediaPlayer(this)),
      manual(*MediaPlayer1, shellopentable, *this), screen_(this) {
  setWindowTitle(QStringLiteral("１コマずつ表示（画面ダブルクリックでおしまい）"));
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  setFont(formfont(15));
  setAttribute(Qt::WA_OpaquePaintEvent);
  // With tracking on, moves arrive with no button held, and FormMouseMove relies on them.
  setMouseTracking(true);
  // The screen's size from the start: the one-shot start and the reveal
  // place pictures by it before the window is ever shown.
  if (const QScreen *s = QGuiApplication::primaryScreen())
    setGeometry(s->geometry());
  setWindowState(Qt::WindowFullScreen); // above the window manager's panels

  Panel1 = place<QFrame>(this, 0, 0, 1600, captionbarheight);
  Panel1->setAutoFillBackground(true);
  Button2 = arrow(Panel1, "←", 6);
  Button3 = arrow(Panel1, "→", 36);
  Edit1 = place<QLineEdit>(Panel1, 80, 0, 691, captionlineheight);
  Edit1->setFrame(false);
  Edit1->setFont(captionfont());
  Edit1->setAccessibleName(QStringLiteral("キャプション"));
  Panel2 = place<QFrame>(this, 0, 50, 761, 41);
  Panel2->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel2->setAutoFillBackground(true);
  Panel2->hide();
  Edit2 = place<QLineEdit>(Panel2, 20, 10, 725, 23);
  Edit2->setReadOnly(true);
  Edit2->setAccessibleName(QStringLiteral("画像ファイル名"));
  handonsurface(Panel1);
  handonsurface(Panel2);
  // The window sees these three widgets' events first, in eventFilter, which treats whatever is
  // not Edit1 as a panel; a further widget added here would need its own branch there.
  for (QObject *o : {static_cast<QObject *>(Panel1), static_cast<QObject *>(Panel2),
                     static_cast<QObject *>(Edit1)})
    o->installEventFilter(this);

  Timer1 = new QTimer(this);
  Timer1->setTimerType(Qt::PreciseTimer);
  Timer2 = new QTimer(this);
  Timer2->setTimerType(Qt::PreciseTimer);
  Timer2->setInterval(10);
  Timer3 = new QTimer(this);
  Timer3->setSingleShot(true);
  Timer3->setInterval(200);
  connecthandler(this, Timer1, &QTimer::timeout, &TForm4::Timer1Timer);
  connecthandler(this, Timer2, &QTimer::timeout, &TForm4::Timer2Timer);
  connecthandler(this, Timer3, &QTimer::timeout, &TForm4::Timer3Timer);
  connecthandler(this, Button2, &QPushButton::clicked, &TForm4::Button2Click);
  connecthandler(this, Button3, &QPushButton::clicked, &TForm4::Button3Click);
  // The keys people step a show with; Space is left to a focused arrow.
  bindkeys(this, {Qt::Key_Right, Qt::Key_PageDown}, [this] { Button3Click(); });
  bindkeys(this, {Qt::Key_Left, Qt::Key_PageUp}, [this] { Button2Click(); });
  bindkeys(this, {Qt::Key_Escape}, [this] { FormDblClick(); });
  // Comes after the widgets and timers are built, because it uses them through their pointers.
  FormCreate();
  Timer3->start(); // running from creation
}

TForm4::~TForm4() = default;

void TForm4::FormCreate() {
  setcolour(this, QPalette::Window, bgcolour());
  setcolour(Panel1, QPalette::Window, bgcolour());
  Timer1->stop();
  Timer1->setInterval(1000);
  Edit1->clear();
  manual.create(gfile);
  screen_.create();
  showdrag.clear();
  nameshown = false;
  Edit1->show();
  Panel1->resize(1280, Panel1->height());
  Edit1->setToolTip(QStringLiteral("ダブルクリックで隠す"));
}

void TForm4::open() {
  // Already open (perhaps minimised): brought up as it is, not asked again.
  if (!isVisible()) {
    // Placed first, so that the first frame is drawn for the screen the show will appear on.
    placeonshowscreen(this);
    guard([this] { FormShow(); });
  }
  bringup(this);
}

void TForm4::FormShow() {
  MediaPlayer1->prepare();
  manual.show(gfile, manualfrom);
  setcolour(this, QPalette::Window, bgcolour());
  setcolour(Panel1, QPalette::Window, bgcolour());
  // Starting a running timer restarts it, so a run still pending from creation is replaced, not
  // doubled.
  Timer3->start();
  showcaptioncolours(Edit1, Panel1);
  // The one-shot start runs while the question is on screen.
  const QString answer = dialogs().inputbox(
      QStringLiteral("１コマショー開始コマの指定"),
      QString::number(manual.last()) + QStringLiteral("が最後。ｼｮｰ終了は画面ダブルクリック。"),
      QStringLiteral("1"));
  manual.start(answer.toStdString());
  Edit1->show();
  Panel1->resize(1280, Panel1->height());
  showdrag.clear();
  // Remembers the frame the show really starts at; the next opening hands it to manual.show.
  manualfrom = manual.pos();
  manual.redraw(gfile);
}

void TForm4::Timer3Timer() {
  Timer3->stop();
  // The caption is made as wide as the window, and Panel1 clips the excess: with a 1280 pixel bar
  // and the caption at x 80, at most 1200 pixels show.
  Edit1->resize(width(), Edit1->height());
  // On false, the sound upkeep stays off and the focus stays where it was.
  if (!manual.oneshot(gfile))
    return;
  Timer1->start();
  Button3->setFocus();
}

void TForm4::setcaption(const std::string &comment) {
  Edit1->setText(fromcp932(comment));
}

void TForm4::drawframe(int n) {
  // Loaded before the screen is touched, so an exception here leaves the previous frame standing.
  const PictureRegion picture =
      loadshowpicture(materialfile(frame(n).image), screen_.limit(), screen_.fitarea(0));
  if (showtransition != Transition::tiles) {
    screen_.change(picture, 0, effectplan(showtransition, manualmotionms));
    return;
  }
  // Tiles appear bit by bit over the background, so it is filled first; Timer2 then drives the
  // reveal. The other effects need no Timer2.
  screen_.fill();
  screen_.prepare(picture, 0);
  if (!Timer2->isActive()) // a running clock keeps its beat
    Timer2->start();
}

void TForm4::clearframe() {
  if (showtransition != Transition::tiles) {
    screen_.change(PictureRegion(), 0, effectplan(showtransition, manualmotionms));
    return;
  }
  screen_.fill();
  // Without a picture there is nothing left to reveal.
  Timer2->stop();
}

// At either end the arrow that leads nowhere loses its sign and gets the toggle hint instead. In a
// show of one frame both first and last hold, so both buttons go blank.
void TForm4::framedone(int n, bool first, bool last) {
  Button2->setToolTip(QString());
  Button3->setToolTip(QString());
  Button2->setText(first ? QString() : QStringLiteral("←"));
  Button2->setToolTip(first ? QString::fromUtf8(togglehint) : QString());
  Button3->setText(last ? QString() : QStringLiteral("→"));
  Button3->setToolTip(last ? QString::fromUtf8(togglehint) : QString());
  Edit2->setText(fromcp932(frame(n).image));
  // A name longer than the box shows its beginning, not its end.
  Edit2->setCursorPosition(0);
}

void TForm4::togglename() {
  nameshown = !nameshown;
  if (nameshown) {
    Panel2->show();
  } else {
    Panel2->hide();
    manual.redraw(gfile); // repaint what the panel covered
  }
}

void TForm4::Button2Click() {
  manual.back(gfile); // "←"
}

void TForm4::Button3Click() {
  manual.forward(gfile); // "→"
}

// Narrows the bar to little more than the arrows and redraws the frame, since the bar no longer
// covers that area. FormShow brings the caption back at the next opening.
void TForm4::Edit1DblClick() {
  Edit1->hide();
  Panel1->resize(64, Panel1->height());
  manual.redraw(gfile);
}

void TForm4::Timer1Timer() {
  manual.tick(gfile);
}

void TForm4::Timer2Timer() {
  screen_.tick(0);
}

// Serves both panels: the point is relative to whichever was pressed.
void TForm4::Panel1MouseDown(QPoint at) {
  showdrag.press(at);
}

void TForm4::Panel1MouseMove(QPoint at) {
  showdrag.carry(Panel1, at);
}

void TForm4::Panel2MouseMove(QPoint at) {
  showdrag.carry(Panel2, at);
}

// The point is in window coordinates here, whereas the panels' own handlers get it relative to the
// panel.
void TForm4::FormMouseMove(QPoint at) {
  showdrag.follow(Panel1, at); // also when Panel2 is being dragged
}

void TForm4::Panel1MouseUp() {
  setscreencursor(Qt::ArrowCursor); // also after a press that started no drag
  if (!showdrag.release())
    return;
  manual.redraw(gfile); // reveals again and starts the sound over
}

void TForm4::FormDblClick() {
  manual.end();
}

void TForm4::hideshow() {
  Timer1->stop();
  hide();
}

void TForm4::paintEvent(QPaintEvent *event) {
  screen_.paint(event);
}

void TForm4::resizeEvent(QResizeEvent *) {
  screen_.resized();
}

void TForm4::mouseDoubleClickEvent(QMouseEvent *event) {
  if (event->button() == Qt::LeftButton)
    guard([this] { FormDblClick(); });
}

void TForm4::keyPressEvent(QKeyEvent *event) {
  // Reached only when no focused control took the key.
  if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier)
    guard([this] { Button3Click(); });
  else
    QWidget::keyPressEvent(event);
}

void TForm4::mouseMoveEvent(QMouseEvent *event) {
  const QPoint at = event->position().toPoint();
  guard([&] { FormMouseMove(at); });
}

bool TForm4::eventFilter(QObject *watched, QEvent *event) {
  if (watched == Edit1) {
    if (event->type() == QEvent::MouseButtonDblClick) {
      // Other buttons' double clicks are swallowed too; the rest of the caption's events go on to
      // the line edit, so typing works.
      if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        guard([this] { Edit1DblClick(); });
      return true;
    }
    return false;
  }
  // Both panels' mouse events are theirs alone: moves must not reach the
  // window behind, whose rule is a different one.
  const auto at = [event] { return static_cast<QMouseEvent *>(event)->position().toPoint(); };
  switch (event->type()) {
  case QEvent::MouseButtonPress:
  // Qt sends the second press of a double click as this event, so it counts as a press and can
  // begin a drag. Consuming it also keeps a double click on a bar from ending the show.
  case QEvent::MouseButtonDblClick:
    guard([&] { Panel1MouseDown(at()); });
    return true;
  case QEvent::MouseMove:
    guard([&] { watched == Panel1 ? Panel1MouseMove(at()) : Panel2MouseMove(at()); });
    return true;
  case QEvent::MouseButtonRelease:
    guard([this] { Panel1MouseUp(); });
    return true;
  default:
    return QWidget::eventFilter(watched, event);
  }
}
