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

  QLabel *Label1, *Label2, *Label3;
  SpinEdit *SpinEdit1, *SpinEdit2;
  QLineEdit *Edit1;
  QPushButton *Button1, *Button2;
  QPushButton *Button3; // our own: the range written as a video
  QCheckBox *CheckBox1; // our own: fit large pictures to the screen (fitpictures)
  // Our own: the screen the show opens on, shown only when there are several.
  QLabel *Label4;
  QComboBox *ComboBox1;

  void Button1Click();
  void Button2Click();
  void CheckBox1Click();
  void Button3Click();
  void ComboBox1Change();

private:
  void FormCreate();
  void listscreens();
  void toshow();
};
