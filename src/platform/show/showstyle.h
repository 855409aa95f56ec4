// How a show looks around its pictures: the background colour and the
// caption bar's sizes, font and colours. The show windows build their
// caption widgets from these, and the video export draws the same bar.
#pragma once

#include <QColor>
#include <QFont>

// The show colour bgcolor (0x00BBGGRR) as a Qt colour.
QColor bgcolour();

// The caption bar, in the window's units: the bar across the top, and the
// automatic show's caption line in it, from captionleft to the right edge.
inline constexpr int captionbarheight = 40;
inline constexpr int captionlineheight = 34;
inline constexpr int captionleft = 70;
// Where pictures stand below the bar while it is shown.
inline constexpr int showtopoffset = 32;

// The caption line's font, bold "ＭＳ ゴシック" 27 pixels, times scale.
QFont captionfont(double scale = 1);

// The caption line: white on black, on a black bar, over a black
// background; blue on white, on a bar of the background, over any other.
struct CaptionColours {
  QColor line, text, bar;
};
CaptionColours captioncolours(const QColor &background);
