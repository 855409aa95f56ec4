/*
 * Joins a line edit and a pair of arrows into one number field, whose value is kept only as the
 * edit's text. Arrow clicks and the Up and Down keys read it, step it by one and write it back
 * through setvalue, which holds it in range.
 */
#include "platform/widgets/spinedit.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>

#include "core/strtoint.h"
#include "platform/widgets/spinbutton.h"

SpinEdit::SpinEdit(int minimum, int maximum, QWidget *parent)
    : QWidget(parent), minimum_(minimum), maximum_(maximum), edit_(new QLineEdit(this)),
      arrows_(new SpinButton(this)) {
  setvalue(minimum);
  connect(arrows_, &SpinButton::upClick, this, [this] { setvalue(value() + 1); });
  connect(arrows_, &SpinButton::downClick, this, [this] { setvalue(value() - 1); });
  edit_->installEventFilter(this);
}

bool SpinEdit::eventFilter(QObject *watched, QEvent *event) {
  if (watched == edit_ && event->type() == QEvent::KeyPress) {
    switch (static_cast<QKeyEvent *>(event)->key()) {
    case Qt::Key_Up:
      setvalue(value() + 1);
      return true;
    case Qt::Key_Down:
      setvalue(value() - 1);
      return true;
    default:
      break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// Typed text is not clamped here: with a range of 1 to 10, a typed 50 reads as 50 until a step
// brings it to 10. Text that does not parse counts as the minimum.
int SpinEdit::value() const {
  return parseint(edit_->text().toStdString()).value_or(minimum_);
}

void SpinEdit::setvalue(int v) {
  edit_->setText(QString::number(std::clamp(v, minimum_, maximum_)));
}

void SpinEdit::resizeEvent(QResizeEvent *) {
  const int arrows = std::min(18, width() / 3);
  edit_->setGeometry(0, 0, width() - arrows, height());
  arrows_->setGeometry(width() - arrows, 0, arrows, height());
}
