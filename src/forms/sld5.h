// The show range dialog: the first and last frame of the automatic show.
#pragma once

#include <QWidget>

class QCheckBox;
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

  void Button1Click();
  void Button2Click();
  void CheckBox1Click();
  void Button3Click();

private:
  void FormCreate();
  void toshow();
};
