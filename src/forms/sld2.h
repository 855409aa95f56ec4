// The slide list: the frame table six thumbnails at a time, with the
// double-click actions on frames, appending, saving and returning.
#pragma once

#include "platform/widgets/activatedform.h"
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/listpage.h"
#include "core/sld0.h"
#include "platform/dialogs/dialogs.h"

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

// The two-pick move and swap: which pick a double-click makes. A window
// whose action is a move or swap from its creation takes the first
// double-click as the second pick.
enum class Pick { from, to };

// The double-click actions, in the radio group's order; dblaction holds one.
enum class ListAction {
  toeditor,
  overwrite,
  insertion,
  deletion,
  moving,
  swapping,
  clipboard,
  actualsize,
  extraction
};

class TForm2 : public ActivatedForm {
  Q_OBJECT

public:
  explicit TForm2(QWidget *parent = nullptr);
  ~TForm2() override;

  // Fills the slots for page top (always topframe).
  void loadpage(int top);
  // Puts the last used frame's number into Edit15.
  void showlast();
  // Performs the chosen action on frame n.
  void runaction(int n);

  ThumbnailCache &thumbnails() { return *thumbnails_; }

  // Page top: the frame in the first thumbnail, 1 to lastpagetop. Kept
  // between showings.
  int topframe = 1;
  Pick pickstate = Pick::to;
  int pickfrom = 0; // the move's or swap's first pick
  int pickto = 0;   // its second
  // -1 when the last move or swap step left the table as it was.
  int noreload = 0;
  // The entry last moved or swapped.
  gfileb work;

  // Slots 1 to 6 as arrays; Image1 is Images[0].
  std::array<PictureBox *, listslots> Images;
  std::array<QLineEdit *, listslots> Numbers;  // Edit1 .. Edit6
  std::array<QLineEdit *, listslots> Captions; // Edit7 .. Edit12
  QScrollBar *ScrollBar1;                      // pages through the table a row at a time
  QFrame *Panel1;                              // the lower panel
  QFrame *Panel2, *Panel3;  // the yellow and green panels round "戻る" and "保存"
  QPushButton *BitBtn1;     // "ﾌｧｲﾙ末尾に追加": append pictures after the last frame
  QPushButton *Button3;     // "戻る": back to the editor
  QPushButton *Button4;     // "保存": the save window
  QLabel *Label2;           // "最終ｺﾏ"
  QLineEdit *Edit15;        // the last frame in use; a number typed turns to its page
  QLineEdit *Edit13;        // the move's and swap's state
  QGroupBox *RadioGroup1;   // "コマのダブルクリックで": the double-click action
  QButtonGroup *RadioItems; // its nine items, by ListAction
  PictureBox *Image7;       // hidden: holds the picture copied to the clipboard
  FileDialog OpenPictureDialog2; // "一括登録": pictures for a batch registration
  QTimer *Timer1;                // the last frame shown once, a second after creation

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
  void backtoeditor();
  void chooseaction(int index);
  void refill();
  void registerpictures(int n, bool insert);
  // Appending, choose being the file dialog or the drop.
  void appendpictures(const std::function<std::optional<QStringList>()> &choose);
  void pick(int n, bool swap);
  void copytoclipboard(int n);
  void prefetchneighbours(int top);

  std::unique_ptr<ThumbnailCache> thumbnails_;
};
