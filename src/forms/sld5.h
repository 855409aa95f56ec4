// The show range dialog: the first and last frame of the automatic show.
#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SpinEdit;

class TForm5 : public QWidget {
  Q_OBJECT

public:
  explicit TForm5(QWidget *parent = nullptr);

  QLabel *Label2;       // "開始コマ番号"
  SpinEdit *SpinEdit1;  // the range's first frame
  QLabel *Label3;       // "終了コマ番号"
  SpinEdit *SpinEdit2;  // the range's last frame
  QLabel *Label1;       // "最終コマ番号"
  QLineEdit *Edit1;     // the last frame in use
  QPushButton *Button1; // "上の設定で上映へ": show the range
  QPushButton *Button2; // "全コマ上映へ": show every frame
  QPushButton *Button3; // our own: the range written as a video
  QCheckBox *CheckBox1; // our own: fit large pictures to the screen (fitpictures)
  // Our own: the screen the show opens on, shown only when there are several.
  QLabel *Label4;
  QComboBox *ComboBox1;
  // Our own: the shows' effect at a frame change (showtransition).
  QLabel *Label5;
  QComboBox *ComboBox2;

  void Button1Click();
  void Button2Click();
  void CheckBox1Click();
  void Button3Click();
  void ComboBox1Change();
  void ComboBox2Change();

private:
  void FormCreate();
  void listscreens();
  void toshow();
  void showrange();
  void showall();
  void exportrange();
};
