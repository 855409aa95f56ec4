#include "forms/sld3.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

#include "core/ownfiles.h"
#include "core/sld0.h"
#include "forms/connect.h"
#include "platform/dialogs/guard.h"
#include "platform/media/mediaplayer.h"
#include "platform/picture/pictureload.h"
#include "platform/system/materialfile.h"
#include "platform/system/openwith.h"
#include "platform/text/sjiscodec.h"
#include "platform/widgets/formstyle.h"
#include "platform/widgets/windowkeys.h"

namespace {
const char *const edit1hint = "ダブルクリックで隠す。終了は画面のダブルクリック";
} // namespace

TForm3::TForm3(QWidget *parent)
    : QWidget(parent), MediaPlayer1(new MediaPlayer(this)),
      clock(*MediaPlayer1, shellopentable, *this), screen_(this) {
  setWindowTitle(QStringLiteral("slideshow"));
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  setFont(formfont(15, pgothic, false));
  // Without a window manager a full-screen window keeps its own size: take
  // the screen's first.
  if (const QScreen *s = QGuiApplication::primaryScreen())
    setGeometry(s->geometry());
  // Full screen in the window system's own sense too: a window manager then
  // puts it above its panels.
  setWindowState(Qt::WindowFullScreen);
  setAttribute(Qt::WA_OpaquePaintEvent);
  MediaPlayer1->setmovietop([this] { return topoffset; }); // a movie stands where a picture does

  Panel1 = new QFrame(this);
  Panel1->setGeometry(0, 0, 1291, captionbarheight);
  Panel1->setAutoFillBackground(true);
  Button1 = new QPushButton(QStringLiteral("Start"), Panel1);
  Button1->setGeometry(10, 0, 51, 31);
  Button1->setFont(formfont(17, pgothic, true));
  setcolour(Button1, QPalette::ButtonText, Qt::blue);
  Edit1 = new QLineEdit(Panel1);
  Edit1->setGeometry(captionleft, 0, 721, captionlineheight);
  Edit1->setReadOnly(true);
  Edit1->setFrame(false);
  Edit1->setFont(captionfont());
  setcolour(Edit1, QPalette::Text, Qt::blue); // the waiting line too
  Edit1->setAccessibleName(QString::fromUtf8(edit1hint));
  Edit1->installEventFilter(this);

  Timer1 = new QTimer(this);
  Timer1->setTimerType(Qt::PreciseTimer);
  Timer1->setSingleShot(true); // each second armed afresh from the show's start
  Timer2 = new QTimer(this);
  Timer2->setTimerType(Qt::PreciseTimer);
  Timer2->setInterval(10);
  connecthandler(this, Button1, &QPushButton::clicked, &TForm3::Button1Click);
  bindkeys(this, {Qt::Key_Escape}, [this] { FormDblClick(); });
  connecthandler(this, Timer1, &QTimer::timeout, &TForm3::Timer1Timer);
  connecthandler(this, Timer2, &QTimer::timeout, &TForm3::Timer2Timer);
  FormCreate();
}

TForm3::~TForm3() = default;

void TForm3::FormCreate() {
  Timer1->stop();
  Timer1->setInterval(1000);
  Edit1->clear();
  clock.create(gfile);
  Button1->setText(QStringLiteral("Start"));
  screen_.create();
  topoffset = showtopoffset;
  Panel1->show();
  Edit1->setToolTip(QString());
}

void TForm3::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  // A window brought back from minimised gets a show event from the window
  // system too; only being shown prepares the show.
  if (!event->spontaneous())
    guard([this] { FormShow(); });
}

void TForm3::FormShow() {
  MediaPlayer1->prepare(); // while the show waits for Start
  Button1->setText(QStringLiteral("Start"));
  Edit1->setText(QStringLiteral("←Startボタンで開始します"));
  clock.show(gfile);
  // The window and its bar take the background colour; a waiting window
  // never shows the last show's picture.
  setcolour(this, QPalette::Window, bgcolour());
  setcolour(Panel1, QPalette::Window, bgcolour());
  screen_.fill();
  topoffset = showtopoffset;
  Panel1->show();
  Edit1->setToolTip(QString());
  Edit1->unsetCursor();
}

void TForm3::Button1Click() {
  startorend(); // "Start" / "End"
}

void TForm3::startorend() {
  if (!clock.idle()) {
    clock.end();
    return;
  }
  showcaptioncolours(Edit1, Panel1);
  Edit1->setCursor(Qt::PointingHandCursor);
  Button1->setText(QStringLiteral("End"));
  Edit1->resize(width(), Edit1->height());
  Edit1->setToolTip(QString::fromUtf8(edit1hint));
  // The first frame comes on time, whatever an earlier showing's clock says.
  started_.invalidate();
  clock.start(gfile, showfrom, showto);
  // The frame clock counts from the first frame on the screen: decoding its
  // picture takes nothing from its first second.
  started_.start();
  beat_.start(0);
  if (clock.clockon())
    armclock();
  decodenext();
}

void TForm3::armclock() {
  Timer1->start(static_cast<int>(beat_.next(started_.elapsed())));
}

void TForm3::Timer1Timer() {
  const int shown = clock.showpos;
  armclock(); // before the tick: an error box inside it keeps the clock going
  clock.tick(gfile, showfrom);
  if (!clock.clockon())
    Timer1->stop();
  else if (const auto wait = beat_.after(started_.elapsed()))
    Timer1->start(static_cast<int>(*wait)); // a slow frame change keeps its frame's second
  else if (clock.showpos != shown)
    decodenext();
}

void TForm3::FormDblClick() {
  clock.end();
}

void TForm3::Edit1DblClick() {
  if (clock.idle())
    return;
  topoffset = 0;
  Panel1->hide();
}

void TForm3::hideshow() {
  Timer1->stop();
  hide();
}

void TForm3::setcaption(const std::string &comment) {
  Edit1->setText(fromcp932(comment));
}

void TForm3::clearframe() {
  if (showtransition == Transition::tiles) {
    screen_.fill();
    Timer2->stop();
  } else {
    screen_.change(PictureRegion(), topoffset, effect(clock.showpos), late());
  }
}

EffectPlan TForm3::effect(int n) const {
  // A frame stays its interval's seconds, one at least.
  const int seconds = std::max(1, intervalseconds(gfile[static_cast<std::size_t>(n)].interval));
  return effectplan(showtransition, seconds * qint64{1000});
}

qint64 TForm3::late() const {
  // A frame change comes on the frame clock's tick for the second counted
  // before the one armed now (the first at Start itself).
  return clock.clockon() && started_.isValid() ? started_.elapsed() - beat_.lastdue() : 0;
}

void TForm3::drawframe(int n) {
  const bool tiles = showtransition == Transition::tiles;
  if (tiles)
    screen_.fill();
  PictureRegion picture;
  try {
    picture = ahead_.take(materialfile(gfile[static_cast<std::size_t>(n)].image), screen_.limit(),
                          screen_.fitarea(topoffset));
  } catch (const std::exception &) {
    try {
      picture = loadshowpicture(homedir + mascotbmp, screen_.limit(), screen_.fitarea(topoffset));
    } catch (const std::exception &) {
      // Nothing to show: the background stays and the show goes on.
      if (tiles)
        Timer2->stop();
      else
        screen_.change(PictureRegion(), topoffset, effect(n), late());
      return;
    }
  }
  if (!tiles) {
    screen_.change(picture, topoffset, effect(n), late());
    return;
  }
  screen_.prepare(picture, topoffset);
  if (!Timer2->isActive()) // a running clock keeps its beat
    Timer2->start();
}

void TForm3::decodenext() {
  // The frame the clock shows next, an endless show's first after the last.
  const int n = clock.nextframe(showfrom);
  if (n < 1 || n > maxframe)
    return;
  const std::string &image = gfile[static_cast<std::size_t>(n)].image;
  if (!image.empty())
    ahead_.start(materialfile(image), screen_.limit(), screen_.fitarea(topoffset));
}

void TForm3::Timer2Timer() {
  screen_.tick(topoffset);
}

void TForm3::resizeEvent(QResizeEvent *) {
  screen_.resized();
}

void TForm3::paintEvent(QPaintEvent *event) {
  screen_.paint(event);
}

void TForm3::mouseDoubleClickEvent(QMouseEvent *event) {
  // The caption bar's bare strips pass their clicks on to the window: they
  // are not the picture area.
  if (Panel1->isVisible() && Panel1->geometry().contains(event->position().toPoint()))
    return;
  if (event->button() == Qt::LeftButton)
    guard([this] { FormDblClick(); });
}

bool TForm3::eventFilter(QObject *watched, QEvent *event) {
  if (watched == Edit1 && event->type() == QEvent::MouseButtonDblClick) {
    if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
      guard([this] { Edit1DblClick(); });
    return true;
  }
  return QWidget::eventFilter(watched, event);
}
