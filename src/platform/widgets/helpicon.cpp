#include "platform/widgets/helpicon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <algorithm>

namespace {
constexpr int side = 64;

// A blue book with a white question mark.
QPixmap drawhelpicon() {
  QPixmap pixmap(side, side);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(20, 50, 110), 2));
  p.setBrush(QColor(40, 90, 190));
  p.drawRoundedRect(QRectF(10, 6, 44, 52), 5, 5);
  p.setBrush(QColor(240, 236, 220));
  p.setPen(Qt::NoPen);
  p.drawRect(QRectF(14, 50, 38, 5));
  QFont f(QStringLiteral("IPAPGothic"));
  f.setPixelSize(36);
  f.setBold(true);
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(QRectF(10, 4, 44, 46), Qt::AlignCenter, QStringLiteral("?"));
  return pixmap;
}

// Draws the picture when it is first asked for, then shows it as an icon of
// that one picture would (scaled down, greyed when disabled).
class HelpIconEngine : public QIconEngine {
public:
  void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override {
    drawn().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
    return drawn().pixmap(size, mode, state);
  }
  QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override {
    const int fits = std::min({size.width(), size.height(), side});
    return {fits, fits};
  }
  QIconEngine *clone() const override { return new HelpIconEngine(*this); }

private:
  QIcon &drawn() {
    if (drawn_.isNull())
      drawn_ = QIcon(drawhelpicon());
    return drawn_;
  }
  QIcon drawn_;
};
} // namespace

QIcon helpicon() {
  return QIcon(new HelpIconEngine);
}
