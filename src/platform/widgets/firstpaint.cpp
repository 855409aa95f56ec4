/*
 * Watches a window through an event filter that the window owns, then runs the given work from a
 * zero timer and deletes itself.
 */
#include "platform/widgets/firstpaint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {
class AfterFirstPaint : public QObject {
public:
  AfterFirstPaint(QObject *parent, std::function<void()> then)
      : QObject(parent), then_(std::move(then)) {}

  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() == QEvent::Paint) {
      // Taken off here because deleteLater acts only later, and another paint before that would
      // run then_ twice.
      watched->removeEventFilter(this);
      // After the paint has reached the screen, not inside it.
      QTimer::singleShot(0, watched, then_);
      deleteLater();
    }
    return false;
  }

private:
  std::function<void()> then_;
};
} // namespace

void whenfirstpainted(QWidget *window, std::function<void()> then) {
  window->installEventFilter(new AfterFirstPaint(window, std::move(then)));
}
