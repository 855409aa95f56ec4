// A window that brings itself up to date whenever it is shown and whenever
// it becomes the program's active window again after another window of the
// program, as the editor and the slide list do. Coming back from another
// program is no such return (what was typed, the caret and the undo stay),
// nor is returning from an error box.
#pragma once

#include <QWidget>

class ActivatedForm : public QWidget {
  Q_OBJECT

public:
  explicit ActivatedForm(QWidget *parent = nullptr);

  // Runs on every show and on those activations.
  virtual void FormShow() = 0;

protected:
  bool event(QEvent *event) override;
  void showEvent(QShowEvent *event) override;
};
