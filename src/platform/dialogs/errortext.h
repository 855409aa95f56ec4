// The text of an error message box.
#pragma once

#include <QString>

#include "core/apperror.h"

QString errortext(const AppError &error);
