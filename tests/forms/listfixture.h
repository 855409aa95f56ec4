// A working folder with the program's pictures, the editor and a fresh
// slide list.
#pragma once

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include "editorfixture.h"
#include "forms/forms.h"
#include "forms/sld2.h"

inline const QColor blankcolour(128, 128, 128);

class ListTest : public EditorTest {
protected:
  void SetUp() override {
    EditorTest::SetUp();
    solidbmp(dir.file("blank.bmp"), blankcolour);
    Form1 = &start();
    list = std::make_unique<TForm2>();
  }
  void TearDown() override {
    list.reset();
    Form1 = nullptr;
    EditorTest::TearDown();
  }

  TForm2 &l() { return *list; }
  // The colour slot k (0 to 5) shows.
  QColor slot(int k) const { return list->Images[k]->picture().pixelColor(0, 0); }
  QStringList numbers() const {
    QStringList out;
    for (auto *e : list->Numbers)
      out << e->text();
    return out;
  }
  // Turns to the page that shows frame n.
  void turnto(int n) {
    list->Edit15->setText(QString::number(n));
    QTest::keyClick(list->Edit15, Qt::Key_Return);
  }
  // Double-clicks frame n, turning to its page first.
  void dblclick(int n) {
    turnto(n);
    QTest::mouseDClick(list->Images[n - list->topframe], Qt::LeftButton);
  }
  void choose(ListAction action) { list->RadioItems->button(static_cast<int>(action))->click(); }
  QString pic(const char *name) { return QString::fromStdString(dir.file(name)); }

  std::unique_ptr<TForm2> list;
};

inline QString u(const char *utf8) {
  return QString::fromUtf8(utf8);
}
