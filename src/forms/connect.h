// The one way a window connects a control's signal to a handler of its own.
#pragma once

#include <QObject>

#include "platform/dialogs/guard.h"

// The handler runs under the default error handling; the signal's arguments
// are dropped.
template <typename Window, typename Sender, typename Signal>
void connecthandler(Window *window, Sender *sender, Signal signal, void (Window::*handler)()) {
  QObject::connect(sender, signal, window, guarded([window, handler] { (window->*handler)(); }));
}
