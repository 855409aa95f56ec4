// A panel the user drags about its window by the panel's own surface, as the
// editor's control panel and the manual show's bars: a press grabs it where
// the pointer is, moves over it carry the grabbed point along, moves over the
// window beside it bring its top-left corner 2 pixels below and right of the
// pointer, and a release lets it go. Each move sets the panel's top, then its
// left. The program-wide cursor is the drag cursor meanwhile.
#pragma once

#include <QPoint>
#include <initializer_list>

class QWidget;

class PanelDrag {
public:
  // A press on the panel, at (the panel's coordinates).
  void press(QPoint at);
  // The pointer over the panel, at (the panel's coordinates).
  void carry(QWidget *panel, QPoint at) const;
  // The pointer beside the panel, at (coordinates of the panel's parent).
  void follow(QWidget *panel, QPoint at) const;
  // A release: whether it ended a drag, which returns the cursor to the default.
  bool release();
  // No drag, as when the window is made or shown.
  void clear() { dragging_ = false; }

  bool dragging() const { return dragging_; }
  QPoint grabbed() const { return grabbed_; }

private:
  bool dragging_ = false;
  QPoint grabbed_; // where the press grabbed the panel
};

// The hand-point cursor for the panel's own surface and for the parts drawn
// on it (labels, shapes); every control on it (buttons, spin buttons, check
// boxes, panels within) shows the arrow, and an edit its text cursor, as a
// control of its own would.
void handonsurface(QWidget *panel, std::initializer_list<QWidget *> drawn = {});
