#include "forms/forms.h"

#include "forms/datamodule.h"
#include "forms/sld1.h"
#include "forms/sld2.h"
#include "forms/sld3.h"
#include "forms/sld4.h"
#include "forms/sld6.h"
#include "forms/sld7.h"
#include "forms/sld8.h"
#include "platform/widgets/formstyle.h"

#include <QGuiApplication>
#include <QTimer>

TForm1 *Form1 = nullptr;
TDataModule1 *DataModule1 = nullptr;
LazyForm<TForm3> Form3([]() -> TForm3 * { return new TForm3; });
LazyForm<TForm2> Form2([]() -> TForm2 * { return new TForm2; });
LazyForm<TForm4> Form4([]() -> TForm4 * { return new TForm4; });
LazyForm<TForm6> Form6([]() -> TForm6 * { return new TForm6; });
LazyForm<TForm7> Form7([]() -> TForm7 * { return new TForm7; });
LazyForm<TForm8> Form8([]() -> TForm8 * { return new TForm8; });

void createforms() {
  // Qt's line edit lays its empty text out once in the application's font
  // before it takes its own; with the editor's font meanwhile, the editor's
  // first look loads no font it does not show (a font engine costs ~1 ms).
  // QGuiApplication's, not QApplication's: that one would also drop the
  // desktop's own fonts for menus and hints and tell every window.
  const QFont applicationfont = QGuiApplication::font();
  QGuiApplication::setFont(formfont(15));
  Form1 = new TForm1;
  QGuiApplication::setFont(applicationfont);
  DataModule1 = new TDataModule1;
}

namespace {
// The windows in the order they were made when all were made at start.
void makenext() {
  if (!Form1)
    return;
  if (!Form3.created())
    Form3.get();
  else if (!Form2.created())
    Form2.get();
  else if (!Form4.created())
    Form4.get();
  else if (!Form6.created())
    Form6.get();
  else if (!Form7.created())
    Form7.get();
  else if (!Form8.created())
    Form8.get();
  else
    return;
  QTimer::singleShot(0, Form1, makenext);
}

template <typename T> void release(T *&form) {
  delete form;
  form = nullptr;
}

template <typename T> void release(LazyForm<T> &form) {
  if (form.created())
    delete form.get();
  form = nullptr;
}
} // namespace

void createremainingforms() {
  QTimer::singleShot(0, Form1, makenext);
}

void destroyforms() {
  release(Form8);
  release(Form7);
  release(Form6);
  release(Form4);
  release(Form2);
  release(Form3);
  release(DataModule1);
  release(Form1);
}
