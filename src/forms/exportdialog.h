// "動画に書き出し": asks for the video file, then writes frames from..to of
// the table with a progress dialog; the window stays responsive meanwhile.
#pragma once

class QWidget;

void exportshowvideo(QWidget *parent, int from, int to);
