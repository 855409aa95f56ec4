// The actual-size view of one picture.
#pragma once

#include <QWidget>
#include <string>

class TForm6 : public QWidget {
  Q_OBJECT

public:
  explicit TForm6(QWidget *parent = nullptr);

  // The slide list's "実寸表示": shows the window, loads the picture named by
  // a frame's image (table text) and puts the path in the caption. A picture
  // that cannot be loaded raises its error with the window already up.
  void showpicture(const std::string &image);
};
