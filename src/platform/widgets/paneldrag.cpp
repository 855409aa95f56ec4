/*
 * Moves a panel with the pointer between a press and a release, and sets the cursors that go with
 * it. The press records the grabbed point; carry and follow do nothing outside a drag.
 */
#include "platform/widgets/paneldrag.h"

#include <QWidget>
#include <algorithm>

#include "platform/widgets/screencursor.h"

void PanelDrag::press(QPoint at) {
  dragging_ = true;
  setscreencursor(Qt::DragMoveCursor);
  grabbed_ = at;
}

void PanelDrag::carry(QWidget *panel, QPoint at) const {
  if (!dragging_)
    return;
  // The pointer is given relative to the panel, so its distance from the grabbed point is the
  // step: grabbed at (10, 5) and now at (14, 8), the panel goes 3 down, then 4 right.
  panel->move(panel->x(), panel->y() + at.y() - grabbed_.y());
  panel->move(panel->x() + at.x() - grabbed_.x(), panel->y());
}

void PanelDrag::follow(QWidget *panel, QPoint at) const {
  if (!dragging_)
    return;
  panel->move(panel->x(), at.y() + 2);
  panel->move(at.x() + 2, panel->y());
}

bool PanelDrag::release() {
  if (!dragging_)
    return false;
  dragging_ = false;
  setscreencursor(Qt::ArrowCursor);
  return true;
}

void handonsurface(QWidget *panel, std::initializer_list<QWidget *> drawn) {
  panel->setCursor(Qt::PointingHandCursor);
  // Qt hands a widget's cursor down to every child that has none of its own.
  for (QWidget *child : panel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
    if (!child->testAttribute(Qt::WA_SetCursor) &&
        std::find(drawn.begin(), drawn.end(), child) == drawn.end())
      child->setCursor(Qt::ArrowCursor);
}
