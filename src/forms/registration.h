// Pictures chosen for a batch registration, in the table's form.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

// The chosen paths as table text, in the dialog's order. A path a slide file
// cannot hold (a character CP932 has no code for, a line end or another
// control character) is left out, and the user is told which.
std::vector<std::string> registrablepaths(const QStringList &chosen);

// A single chosen file (a sound, the main music) as table text; nothing, with
// a message naming it, when a slide file cannot hold its path.
std::optional<std::string> registrablepath(const QString &chosen);

// The batch registration dialogs' last filter entry, after the designed ones
// (which end with jpeg): the picture kinds read beyond those five.
QString otherpicturesfilter();
