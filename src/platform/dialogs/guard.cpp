#include "platform/dialogs/guard.h"

#include <QDeadlineTimer>
#include <QString>

#include "core/apperror.h"
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/errortext.h"

namespace {
// The activation that follows an error box arrives once the box is gone,
// through the event loop; a short window covers it.
QDeadlineTimer errorboxclosed;
bool errorboxpending = false;
} // namespace

void showerror(const std::exception &error) {
  const auto *apperror = dynamic_cast<const AppError *>(&error);
  const QString text = apperror ? errortext(*apperror) : QString::fromUtf8(error.what());
  dialogs().error(text);
  errorboxclosed.setRemainingTime(500);
  errorboxpending = true;
}

bool errorboxreturn() {
  if (!errorboxpending)
    return false;
  errorboxpending = false;
  return !errorboxclosed.hasExpired();
}
