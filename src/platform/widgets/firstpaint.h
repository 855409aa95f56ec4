// Work the first look at a window does not need, done once it is drawn.
#pragma once

#include <functional>

class QWidget;

// Calls then once, from the event loop, after window's first paint.
void whenfirstpainted(QWidget *window, std::function<void()> then);
