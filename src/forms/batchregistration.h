// Pictures chosen for a batch registration, in the table's form.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialogs/dialogs.h"

// The chosen pictures' paths as table text, in the dialog's order. A file of
// a kind the program does not read, and a path a slide file cannot hold (a
// character CP932 has no code for, a line end or another control character),
// are left out, and the user is told which.
std::vector<std::string> registrablepaths(const QStringList &chosen);

// A single chosen file (a sound, the main music) as table text; nothing, with
// a message naming it, when a slide file cannot hold its path.
std::optional<std::string> registrablepath(const QString &chosen);

// The batch registration dialog "一括登録" the editor and the list each own:
// the designed picture kinds, then the kinds read beyond those five, then
// every kind the program reads, the entry it opens on.
FileDialog batchpicturedialog();
