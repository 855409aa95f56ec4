#include <QApplication>
#include <gtest/gtest.h>

#include "sld1.h"

TEST(TForm1, OpensWithItsCaptionAndSize) {
  TForm1 form;
  form.show();
  EXPECT_EQ(form.windowTitle(),
            QString::fromUtf8("Quillane  スライドショーファイル作成　Ver 1.88 M"));
  EXPECT_EQ(form.geometry().topLeft(), QPoint(2, 2));
  EXPECT_EQ(form.size(), QSize(803, 607));
}
