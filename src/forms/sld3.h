// The automatic full-screen show.
#pragma once

#include <QElapsedTimer>
#include <QWidget>

#include "core/show/autoshow.h"
#include "core/show/reveal.h"
#include "platform/picture/cache/pictureahead.h"
#include "platform/show/showstyle.h"
#include "platform/widgets/revealscreen.h"

class QFrame;
class QLineEdit;
class QPushButton;
class QTimer;
class MediaPlayer;

class TForm3 : public QWidget, public ShowView {
  Q_OBJECT

public:
  explicit TForm3(QWidget *parent = nullptr);
  ~TForm3() override;

  QFrame *Panel1;            // the caption bar
  QPushButton *Button1;      // "Start", then "End"
  QLineEdit *Edit1;          // the frame's caption
  QTimer *Timer1;            // the frame clock, each second
  QTimer *Timer2;            // the reveal clock, each 10 ms
  MediaPlayer *MediaPlayer1; // the frames' sounds and movies, and the main music

  int topoffset = showtopoffset;
  AutoShow clock; // the frame clock and sound upkeep

  void FormShow();
  void Button1Click();
  void Timer1Timer();
  void Timer2Timer();
  void FormDblClick();
  void Edit1DblClick();

  // ShowView
  void drawframe(int n) override;
  void clearframe() override;
  void setcaption(const std::string &comment) override;
  void hideshow() override;

  // What is on the screen, in device pixels.
  const QImage &screen() const { return screen_.screen(); }
  const Reveal &reveal() const { return screen_.reveal(); }
  // The effect as it stands ms after the frame change, drawn now; the
  // screen's refresh draws it otherwise.
  void effectat(qint64 ms) { screen_.effectat(ms); }
  bool effectrunning() const { return screen_.effectrunning(); }
  const ShowPainter &painter() const { return screen_.painter(); }

protected:
  void showEvent(QShowEvent *event) override;
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void FormCreate();
  void decodenext();
  void startorend();
  void armclock();
  EffectPlan effect(int n) const;
  qint64 late() const; // how long after its time a frame change comes

  RevealScreen screen_;
  PictureAhead ahead_;
  QElapsedTimer started_; // the show's own time, from its first frame on the screen
  FrameBeat beat_;        // when the frame clock's ticks are due
};
