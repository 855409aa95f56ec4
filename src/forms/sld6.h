// The actual-size view of one picture, and printing what it shows.
#pragma once

#include <QWidget>
#include <memory>
#include <string>

class QAction;
class QMenu;
class QMenuBar;
class QPrinter;
class QScrollArea;
class PictureBox;

class TForm6 : public QWidget {
  Q_OBJECT

public:
  explicit TForm6(QWidget *parent = nullptr);
  ~TForm6() override;

  // The slide list's "実寸表示": shows the window, loads the picture named by
  // a frame's image (table text) and puts the path in the caption. A picture
  // that cannot be loaded raises its error with the window already up and
  // the previous picture and caption kept.
  void showpicture(const std::string &image);

  QMenuBar *MainMenu1;                    // the menu bar
  QMenu *Print1;                          // "このウインドウ全体を印刷"
  QAction *N1;                            // "印刷実行…": print what the window shows
  QScrollArea *ScrollBox;                 // the window's scrolling client area
  PictureBox *Image1;                     // the picture at its actual size
  std::unique_ptr<QPrinter> PrintDialog1; // the printer and the settings chosen for it

  void Image1DblClick();
  void FormDblClick();
  void N1Click();

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
  QString offered; // the PDF file the print dialog was last offered by us
  void printform(QPrinter &printer);
  void print();
};
