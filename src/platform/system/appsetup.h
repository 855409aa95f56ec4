// What the application sets up once at start: memory for pictures, fonts,
// Japanese standard buttons, and the look and timing of hints.
#pragma once

#include <QString>
#include <thread>

class QApplication;

// Gives each picture-sized buffer (a megabyte and up) a mapping of its own,
// handed back to the system when freed. Left to itself, glibc raises that
// threshold after the first such buffer is freed and keeps the next ones in
// its heaps, so an endless show's memory creeps up frame after frame. Call
// before the first picture is loaded.
void returnpicturememory();

// Reads the font configuration (~10 ms here) on a thread of its own, while
// the display connection is made; join it before the first font is used.
// Qt would read it on the window's thread when the first text is measured.
std::jthread readfontconfiguration();

// Maps the Windows Japanese font names to the installed IPA fonts.
void mapjapanesefonts();

// The installed family a Windows font name stands for: the name itself when
// that font is installed, else the first installed family it is mapped to,
// else the name. Asked for by that family, Qt finds the font at once; asked
// for by a name it does not have, it first sorts every font on the machine
// for the nearest (~5 ms of the editor's start here). Any thread.
QString installedfamily(const QString &name);

// Loads Qt's Japanese translations for the standard dialogs' buttons.
void loadjapanesetranslations(QApplication &app);

// Hints on, on an aqua background, shown after the given delay.
void sethints(QApplication &app, int delayms);
