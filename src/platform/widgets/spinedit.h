// A number box with up/down arrows whose text may be anything the user types:
// reading converts the text as it stands (a text that is not a whole number
// reads as the minimum), setting a value keeps it within the bounds. The Up
// and Down keys step it as the arrows do.
#pragma once

#include <QWidget>

class QLineEdit;
class SpinButton;

class SpinEdit : public QWidget {
  Q_OBJECT

public:
  SpinEdit(int minimum, int maximum, QWidget *parent = nullptr);

  int value() const;
  void setvalue(int v);
  QLineEdit *edit() const { return edit_; }

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

private:
  int minimum_, maximum_;
  QLineEdit *edit_;
  SpinButton *arrows_;
};
