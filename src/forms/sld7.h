// The save window: the table saved with its paths kept, stripped or moved to
// one folder, and the material files copied into that folder.
#pragma once

#include <QWidget>
#include <string>

#include "core/sjispath.h"
#include "platform/dialogs.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The folder typed for the third way of saving, as table text (CP932).
extern std::string savefolder;

class TForm7 : public QWidget {
  Q_OBJECT

public:
  explicit TForm7(QWidget *parent = nullptr);
  ~TForm7() override;

  // Saves the table to path (as chosen in the dialog) and reports it in the
  // status line. False when no frame is in use: nothing is written then.
  bool writesld(const QString &path, PathMode mode);

  QLineEdit *Edit2, *Edit1;
  QFrame *Panel1, *Panel2, *Panel3;
  QLabel *Label4, *Label5, *Label1, *Label2;
  QPushButton *Button3, *Button4, *Button5, *Button1;
  QCheckBox *CheckBox1;
  FileDialog SaveDialog1;

  void Button3Click();
  void Button4Click();
  void Button5Click();
  void Button1Click();

private:
  void save(PathMode mode);
  bool takefolder();
  void copymaterials();
};
