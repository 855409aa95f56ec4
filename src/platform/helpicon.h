// The help button's picture, drawn by the program.
#pragma once

#include <QIcon>

QIcon helpicon();
