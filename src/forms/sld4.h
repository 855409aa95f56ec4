// The manual one-frame show: one frame at a time, moved by the arrows.
#pragma once

#include <QWidget>

#include "core/soundupkeep.h"
#include "forms/revealscreen.h"

class QFrame;
class QLineEdit;
class QPushButton;
class QTimer;
class MediaPlayer;

class TForm4 : public QWidget {
  Q_OBJECT

public:
  explicit TForm4(QWidget *parent = nullptr);
  ~TForm4() override;

  // The editor's "１コマ": asks for the start frame, then shows the window,
  // as the show event ran before a window appeared.
  void open();
  // Frees the off-screen bitmap made at creation; the quit command calls it.
  void releaseoffscreen() { screen_.release(); }

  QFrame *Panel1, *Panel2;
  QPushButton *Button2, *Button3;
  QLineEdit *Edit1, *Edit2;
  QTimer *Timer1, *Timer2, *Timer3;
  MediaPlayer *MediaPlayer1;

  int manualpos = 1;
  int manuallast = 1;
  bool showdrag = false;
  int showdragx = 0, showdragy = 0;
  bool nameshown = false;
  SoundUpkeep sound;

  void FormShow();
  void Timer1Timer();
  void Timer2Timer();
  void Timer3Timer();
  void showframe(int n);
  void Button2Click();
  void Button3Click();
  void Edit1DblClick();
  void Panel1MouseDown(QPoint at);
  void Panel1MouseMove(QPoint at);
  void Panel2MouseMove(QPoint at);
  void FormMouseMove(QPoint at);
  void Panel1MouseUp();
  void FormDblClick();

  const QImage &screen() const { return screen_.screen(); }
  const Reveal &reveal() const { return screen_.reveal(); }

protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void FormCreate();
  void togglename();
  void captioncolours();

  RevealScreen screen_;
  bool ticking_ = false;
};
