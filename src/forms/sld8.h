// The frame extraction window: frames picked in the slide list, written in
// the order picked as a new slide file with the current header.
#pragma once

#include <QWidget>

#include "platform/dialogs.h"

class QListWidget;
class QPushButton;
class PictureBox;

class TForm8 : public QWidget {
  Q_OBJECT

public:
  explicit TForm8(QWidget *parent = nullptr);

  // The slide list's "抽出": appends frame n's line to the list, loads its
  // picture into the preview and shows the window. A picture that cannot be
  // loaded raises its error with the line appended and the window not shown.
  void addframe(int n);

  QListWidget *ListBox1;
  QPushButton *Button1, *Button2, *Button3, *Button4;
  PictureBox *Image1;
  FileDialog SaveDialog1;

  void ListBox1MouseDown();
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button4Click();

private:
  void preview(int n);
};
