#include "sld3.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <chrono>

#include "formstyle.h"
#include "guard.h"
#include "mediaplayer.h"
#include "pictureload.h"
#include "shell.h"
#include "sjiscodec.h"
#include "sld0.h"

namespace {
const char *const edit1hint = "ダブルクリックで隠す。終了は画面のダブルクリック";

void shellopentable(const std::string &path) {
  shellopen(QFileInfo(QString::fromStdString(nativename(path))).absoluteFilePath());
}

// The off-screen bitmap was 1280×1024 when screens were that size; it is at
// least the screen now, so a picture the size of the screen is never cut.
QSize offscreensize(const QWidget *window) {
  const QScreen *screen = window->screen();
  const qreal ratio = window->devicePixelRatioF();
  const QSize device = screen ? screen->geometry().size() * ratio : QSize();
  return device.expandedTo(QSize(1280, 1024));
}
} // namespace

TForm3::TForm3(QWidget *parent)
    : QWidget(parent), MediaPlayer1(new MediaPlayer(this)),
      clock(*MediaPlayer1, shellopentable, *this) {
  setWindowTitle(QStringLiteral("slideshow"));
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  setFont(formfont(15, pgothic, false));
  // Without a window manager a full-screen window keeps its own size: take
  // the screen's first.
  if (const QScreen *s = QGuiApplication::primaryScreen())
    setGeometry(s->geometry());
  setAttribute(Qt::WA_OpaquePaintEvent);

  Panel1 = new QFrame(this);
  Panel1->setGeometry(0, 0, 1291, 40);
  Panel1->setAutoFillBackground(true);
  Button1 = new QPushButton(QStringLiteral("Start"), Panel1);
  Button1->setGeometry(10, 0, 51, 31);
  Button1->setFont(formfont(17, pgothic, true));
  setcolour(Button1, QPalette::ButtonText, Qt::blue);
  Edit1 = new QLineEdit(Panel1);
  Edit1->setGeometry(70, 0, 721, 34);
  Edit1->setReadOnly(true);
  Edit1->setFrame(false);
  Edit1->setFont(formfont(27, gothic, true));
  Edit1->setAccessibleName(QString::fromUtf8(edit1hint));
  Edit1->installEventFilter(this);

  Timer1 = new QTimer(this);
  Timer1->setTimerType(Qt::PreciseTimer);
  Timer2 = new QTimer(this);
  Timer2->setTimerType(Qt::PreciseTimer);
  Timer2->setInterval(10);
  connect(Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));
  connect(Timer1, &QTimer::timeout, this, guarded([this] { Timer1Timer(); }));
  connect(Timer2, &QTimer::timeout, this, guarded([this] { Timer2Timer(); }));
  FormCreate();
}

TForm3::~TForm3() = default;

void TForm3::FormCreate() {
  Timer1->stop();
  Timer1->setInterval(1000);
  Edit1->clear();
  clock.create(gfile);
  Button1->setText(QStringLiteral("Start"));
  offscreen_ = QImage(offscreensize(this), QImage::Format_RGB32);
  offscreen_.fill(bgcolour());
  random_.seed(static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
  topoffset = 32;
  Panel1->show();
  Edit1->setToolTip(QString());
}

void TForm3::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  guard([this] { FormShow(); });
}

void TForm3::FormShow() {
  Button1->setText(QStringLiteral("Start"));
  Edit1->setText(QStringLiteral("←Startボタンで開始します"));
  clock.show(gfile);
  // The window and its bar take the background colour; a waiting window
  // never shows the last show's picture.
  setcolour(this, QPalette::Window, bgcolour());
  setcolour(Panel1, QPalette::Window, bgcolour());
  fillscreen();
  topoffset = 32;
  Panel1->show();
  Edit1->setToolTip(QString());
  Edit1->unsetCursor();
}

void TForm3::Button1Click() {
  if (!clock.idle()) {
    clock.end();
    return;
  }
  const bool black = bgcolor == 0;
  setcolour(Edit1, QPalette::Base, black ? Qt::black : Qt::white);
  setcolour(Edit1, QPalette::Text, black ? Qt::white : Qt::blue);
  if (black)
    setcolour(Panel1, QPalette::Window, Qt::black);
  Edit1->setCursor(Qt::PointingHandCursor);
  Button1->setText(QStringLiteral("End"));
  Edit1->resize(width(), Edit1->height());
  Edit1->setToolTip(QString::fromUtf8(edit1hint));
  clock.start(gfile, showfrom, showto);
  if (clock.clockon())
    Timer1->start();
}

void TForm3::Timer1Timer() {
  clock.tick(gfile, showfrom);
  if (!clock.clockon())
    Timer1->stop();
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

void TForm3::fillscreen() {
  backing_.fill(bgcolour());
  update();
}

void TForm3::clearframe() {
  fillscreen();
  Timer2->stop();
}

void TForm3::drawframe(int n) {
  fillscreen();
  PictureRegion picture;
  try {
    picture =
        loadpictureregion(nativename(gfile[static_cast<std::size_t>(n)].image), offscreen_.size());
  } catch (const std::exception &) {
    try {
      picture = loadpictureregion(homedir + "mascot.bmp", offscreen_.size());
    } catch (const std::exception &) {
      // Nothing to show: the background stays and the show goes on.
      Timer2->stop();
      return;
    }
  }
  QPainter painter(&offscreen_);
  painter.drawImage(0, 0, picture.image);
  painter.end();
  std::uniform_int_distribution<int> pattern(1, 3);
  reveal_.start(picture.natural.width(), picture.natural.height(), pattern(random_));
  Timer2->start();
}

void TForm3::Timer2Timer() {
  Timer2->stop();
  tiles_.clear();
  const bool finished = reveal_.step(tiles_);
  if (!tiles_.empty()) {
    const qreal ratio = devicePixelRatioF();
    QPainter painter(&backing_);
    const QRect bitmap = offscreen_.rect();
    // Offsets from the window's size now and the picture being revealed.
    const Offsets offsets = revealoffsets(backing_.width(), backing_.height(), reveal_.picw(),
                                          reveal_.pich(), topoffset);
    QRect dirty;
    for (const Tile &t : tiles_) {
      const QRect source(t.source.left, t.source.top, t.source.width(), t.source.height());
      const QRect target = source.translated(offsets.a, offsets.b);
      const QRect inside = source & bitmap;
      if (inside != source)
        painter.fillRect(target, bgcolour()); // beyond the off-screen bitmap
      if (!inside.isEmpty())
        painter.drawImage(inside.topLeft() + QPoint(offsets.a, offsets.b), offscreen_, inside);
      dirty |= target;
    }
    painter.end();
    update(
        QRectF(dirty.x() / ratio, dirty.y() / ratio, dirty.width() / ratio, dirty.height() / ratio)
            .toAlignedRect());
  }
  if (finished)
    offscreen_.fill(bgcolour());
  Timer2->start();
}

void TForm3::resizeEvent(QResizeEvent *) {
  const QSize device = size() * devicePixelRatioF();
  if (backing_.size() != device) {
    QImage grown(device, QImage::Format_RGB32);
    grown.fill(bgcolour());
    QPainter(&grown).drawImage(0, 0, backing_);
    backing_ = grown;
  }
}

void TForm3::paintEvent(QPaintEvent *event) {
  QPainter painter(this);
  const qreal ratio = devicePixelRatioF();
  const QRect r = event->rect();
  painter.drawImage(r, backing_,
                    QRectF(r.x() * ratio, r.y() * ratio, r.width() * ratio, r.height() * ratio));
}

void TForm3::mouseDoubleClickEvent(QMouseEvent *) {
  guard([this] { FormDblClick(); });
}

bool TForm3::eventFilter(QObject *watched, QEvent *event) {
  if (watched == Edit1 && event->type() == QEvent::MouseButtonDblClick) {
    guard([this] { Edit1DblClick(); });
    return true;
  }
  return QWidget::eventFilter(watched, event);
}
