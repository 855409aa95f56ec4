// The frame extraction window: frames picked in the slide list, written in
// the order picked as a new slide file with the current header.
#pragma once

#include <QWidget>

#include "platform/dialogs/dialogs.h"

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

  QListWidget *ListBox1;  // the frames picked, one line each
  QPushButton *Button1;   // "ファイル書き出し": write them as a slide file
  QPushButton *Button2;   // "選択コマ削除": remove the selected line
  QPushButton *Button3;   // "全クリア": remove every line
  QPushButton *Button4;   // "一時隠す": hide the window
  PictureBox *Image1;     // the selected frame's picture
  FileDialog SaveDialog1; // the slide file to write

  void ListBox1MouseDown();
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button4Click();

private:
  void preview(int n);
  void writeframes();
  void removeselected();
};
