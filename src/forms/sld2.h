// The slide list: the frame table six thumbnails at a time, with the
// double-click actions on frames, appending, saving and returning.
#pragma once

#include "forms/activatedform.h"
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/sld0.h"
#include "platform/dialogs.h"

class QButtonGroup;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTimer;
class PictureBox;
class ThumbnailCache;

// Page top: the frame in the first thumbnail, 1 to 994. Kept between showings.
extern int topframe;
// The two-pick move and swap: -1 while the first pick is awaited.
extern int pickstate;
extern int pickfrom;
extern int pickto;
// -1 when the last move or swap step left the table as it was.
extern int noreload;
// The entry last moved or swapped.
extern gfileb work;

class TForm2 : public ActivatedForm {
  Q_OBJECT

public:
  explicit TForm2(QWidget *parent = nullptr);
  ~TForm2() override;

  // Fills the six slots for page top (always topframe).
  void loadpage(int top);
  // Puts the last used frame's number into Edit15.
  void showlast();
  // Performs the chosen action on frame n.
  void runaction(int n);

  ThumbnailCache &thumbnails() { return *thumbnails_; }

  // Slots 1 to 6 as arrays; Image1 is Images[0].
  std::array<PictureBox *, 6> Images;
  std::array<QLineEdit *, 6> Numbers;  // Edit1 .. Edit6
  std::array<QLineEdit *, 6> Captions; // Edit7 .. Edit12
  QScrollBar *ScrollBar1;
  QFrame *Panel1, *Panel2, *Panel3;
  QPushButton *BitBtn1, *Button3, *Button4;
  QLabel *Label2;
  QLineEdit *Edit15, *Edit13;
  QGroupBox *RadioGroup1;
  QButtonGroup *RadioItems;
  PictureBox *Image7;
  FileDialog OpenPictureDialog2;
  QTimer *Timer1;

  // Page handlers.
  void FormShow() override;
  void Timer1Timer();
  void ScrollBar1Change();
  void Edit15KeyDown(int key);
  void Edit15DblClick();
  void CaptionChange(int slot, const QString &text); // Edit7Change .. Edit12Change
  void ImageMouseMove(int slot);                     // Image1MouseMove .. Image6MouseMove
  // Double-click actions.
  void ImageDblClick(int slot); // Image1DblClick .. Image6DblClick
  void RadioGroup1Click(int index);
  // The lower panel.
  void BitBtn1Click();
  // Files dropped on the window, appended as "ﾌｧｲﾙ末尾に追加" appends them.
  void filesdropped(const QStringList &files);
  void Button3Click();
  void Button4Click();

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void createcontrols();
  void createpanel();
  void connecthandlers();
  void FormCreate();
  void jump();
  void refill();
  void registerpictures(int n, bool insert);
  // Appending, choose being the file dialog or the drop.
  void appendpictures(const std::function<std::optional<QStringList>()> &choose);
  void pick(int n, bool swap);
  void copytoclipboard(int n);
  void prefetchneighbours(int top);

  std::unique_ptr<ThumbnailCache> thumbnails_;
};
