// The help button's picture, drawn by the program the first time it is
// shown (drawing its question mark loads a font of its own, time the
// window's start does not need to spend).
#pragma once

#include <QIcon>

QIcon helpicon();
