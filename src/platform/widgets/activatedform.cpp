#include "platform/widgets/activatedform.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>

#include "platform/dialogs/guard.h"

namespace {
// The program's active window, kept while another program is active: it
// tells a return from another window of the program from a return from
// another program. Watches every window's activation before the window does.
class ActiveWindow : public QObject {
public:
  ActiveWindow() : QObject(qApp) { qApp->installEventFilter(this); }

  // Whether the activation seen last moved the program to another window.
  bool changed = true;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() == QEvent::WindowActivate && watched->isWidgetType() &&
        static_cast<QWidget *>(watched)->isWindow()) {
      changed = current_ != watched;
      current_ = static_cast<QWidget *>(watched);
    }
    return false;
  }

private:
  QPointer<QObject> current_;
};

// One for the application, which owns it.
ActiveWindow &activewindow() {
  static QPointer<ActiveWindow> active;
  if (!active)
    active = new ActiveWindow;
  return *active;
}
} // namespace

ActivatedForm::ActivatedForm(QWidget *parent) : QWidget(parent) {
  activewindow();
}

bool ActivatedForm::event(QEvent *e) {
  if (e->type() == QEvent::WindowActivate) {
    const bool fromerrorbox = errorboxreturn(); // asked every time: it clears itself
    if (activewindow().changed && !fromerrorbox)
      guard([this] { FormShow(); });
  }
  return QWidget::event(e);
}

void ActivatedForm::showEvent(QShowEvent *e) {
  QWidget::showEvent(e);
  guard([this] { FormShow(); });
}
