// Two stacked arrow buttons that step a value up or down; held down, they repeat.
#pragma once

#include <QWidget>

class QToolButton;

class SpinButton : public QWidget {
  Q_OBJECT

public:
  explicit SpinButton(QWidget *parent = nullptr);

  QToolButton *upbutton() const { return up_; }
  QToolButton *downbutton() const { return down_; }

signals:
  void upClick();
  void downClick();

protected:
  void resizeEvent(QResizeEvent *event) override;

private:
  QToolButton *up_;
  QToolButton *down_;
};
