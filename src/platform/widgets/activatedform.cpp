#include "platform/widgets/activatedform.h"

#include <QEvent>

#include "platform/dialogs/guard.h"

bool ActivatedForm::event(QEvent *e) {
  if (e->type() == QEvent::WindowActivate && !errorboxreturn())
    guard([this] { FormShow(); });
  return QWidget::event(e);
}

void ActivatedForm::showEvent(QShowEvent *e) {
  QWidget::showEvent(e);
  guard([this] { FormShow(); });
}
