// A window that brings itself up to date whenever it is shown and whenever
// it becomes the program's active window again, as the editor and the slide
// list do. Returning from an error box does not count.
#pragma once

#include <QWidget>

class ActivatedForm : public QWidget {
  Q_OBJECT

public:
  using QWidget::QWidget;

  // Runs on every show and activation.
  virtual void FormShow() = 0;

protected:
  bool event(QEvent *event) override;
  void showEvent(QShowEvent *event) override;
};
