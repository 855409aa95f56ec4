// Printing an image of a window as one page: the platform's form printing.
#pragma once

#include <QPixmap>

class QPrinter;

// Prints picture on one page from the page's top-left corner, scaled in
// proportion to about the size it has on a screen of screendpi, never
// beyond the page. A PDF printer's file is made in memory and saved whole
// (core/safefile.h): a full disk or a folder that is not there raises the
// file error and leaves any older file of that name as it was. A print
// system that refuses the job raises "印刷できませんでした".
void printpage(QPrinter &printer, const QPixmap &picture, qreal screendpi);
