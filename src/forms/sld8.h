// The frame extraction window.
#pragma once

#include <QWidget>

class TForm8 : public QWidget {
  Q_OBJECT

public:
  explicit TForm8(QWidget *parent = nullptr);

  // The slide list's "抽出": appends frame n's line to the list, loads its
  // picture into the preview and shows the window. A picture that cannot be
  // loaded raises its error with the line appended and the window not shown.
  void addframe(int n);
};
