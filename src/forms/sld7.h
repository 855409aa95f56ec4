// The save window: the table saved with its paths kept, stripped or moved to
// one folder, and the material files copied into that folder.
#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "core/fmxutils.h"
#include "core/sjispath.h"
#include "platform/dialogs/dialogs.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class TForm7 : public QWidget {
  Q_OBJECT

public:
  explicit TForm7(QWidget *parent = nullptr);
  ~TForm7() override;

  // Saves the table to path (as chosen in the dialog) and reports it in the
  // status line. False when no frame is in use: nothing is written then.
  bool writesld(const QString &path, PathMode mode);

  QLineEdit *Edit2;       // what was saved, and how
  QFrame *Panel1;         // the first way: paths kept
  QLabel *Label4;         // "登録時のパスをつけて保存"
  QPushButton *Button3;   // "そのまま保存"
  QFrame *Panel2;         // the second way: folders stripped
  QLabel *Label5;         // "登録時のパスを消して保存"
  QPushButton *Button4;   // "パスを外して保存"
  QFrame *Panel3;         // the third way: one folder for every file
  QLineEdit *Edit1;       // that folder
  QLabel *Label1;         // "↑ボタンを押す前にここにパスを書いてください。"
  QLabel *Label2;         // "（最後の\\は不要です）"
  QPushButton *Button5;   // "上記のパスに変えて保存"
  QCheckBox *CheckBox1;   // copy the pictures and sounds into that folder as well
  QPushButton *Button1;   // "戻る"
  FileDialog SaveDialog1; // the slide file to write

  // The folder typed for the third way of saving, as table text (CP932).
  std::string savefolder;

  void Button3Click();
  void Button4Click();
  void Button5Click();
  void Button1Click();

private:
  void save(PathMode mode);
  bool takefolder();
  void saveintofolder();
  void copymaterials(const std::vector<NamedCopy> &copies);
};
