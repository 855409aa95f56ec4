// What the application sets up once at start: fonts, Japanese standard
// buttons, and the look and timing of hints.
#pragma once

class QApplication;

// Maps the Windows Japanese font names to the installed IPA fonts.
void mapjapanesefonts();

// Loads Qt's Japanese translations for the standard dialogs' buttons.
void loadjapanesetranslations(QApplication &app);

// Hints on, on an aqua background, shown after the given delay.
void sethints(QApplication &app, int delayms);
