// The manual one-frame show: one frame at a time, moved by the arrows.
#pragma once

#include <QWidget>

#include "core/show/manualshow.h"
#include "platform/widgets/paneldrag.h"
#include "platform/widgets/revealscreen.h"

class QFrame;
class QLineEdit;
class QPushButton;
class QTimer;
class MediaPlayer;

class TForm4 : public QWidget, public ManualView {
  Q_OBJECT

public:
  explicit TForm4(QWidget *parent = nullptr);
  ~TForm4() override;

  // The editor's "１コマ": asks for the start frame, then shows the window,
  // as the show event ran before a window appeared.
  void open();
  // Frees the off-screen bitmap made at creation; the quit command calls it.
  void releaseoffscreen() { screen_.release(); }

  QFrame *Panel1;            // the arrows' bar, dragged about
  QFrame *Panel2;            // the file name's panel, toggled at the ends
  QPushButton *Button2;      // "←": back a frame
  QPushButton *Button3;      // "→": forward a frame
  QLineEdit *Edit1;          // the frame's caption
  QLineEdit *Edit2;          // the frame's picture file
  QTimer *Timer1;            // the sound upkeep, each second
  QTimer *Timer2;            // the reveal clock, each 10 ms
  QTimer *Timer3;            // the one-shot start, 200 ms after creation and each showing
  MediaPlayer *MediaPlayer1; // the frames' sounds and movies, and the main music

  PanelDrag showdrag; // either bar's drag; its grabbed point is showdragx, showdragy
  bool nameshown = false;
  ManualShow manual; // the frame on screen, the arrows' rules and the sound upkeep

  void FormShow();
  void Timer1Timer();
  void Timer2Timer();
  void Timer3Timer();
  void Button2Click();
  void Button3Click();
  void Edit1DblClick();
  void Panel1MouseDown(QPoint at);
  void Panel1MouseMove(QPoint at);
  void Panel2MouseMove(QPoint at);
  void FormMouseMove(QPoint at);
  void Panel1MouseUp();
  void FormDblClick();

  // ManualView
  void drawframe(int n) override;
  void clearframe() override;
  void setcaption(const std::string &comment) override;
  void hideshow() override;
  void framedone(int n, bool first, bool last) override;
  void togglename() override;

  const QImage &screen() const { return screen_.screen(); }
  const Reveal &reveal() const { return screen_.reveal(); }
  // The effect as it stands ms after the frame change, drawn now; the
  // screen's refresh draws it otherwise.
  void effectat(qint64 ms) { screen_.effectat(ms); }
  bool effectrunning() const { return screen_.effectrunning(); }

protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void FormCreate();

  RevealScreen screen_;
};
