#include <QFont>
#include <QFontInfo>
#include <gtest/gtest.h>

#include "platform/system/appsetup.h"
#include "platform/widgets/formstyle.h"

TEST(FormFont, AWindowsNameIsAskedForByTheFamilyInstalledForIt) {
  // The first installed of the name and its substitutes, in their order; a
  // name with none installed is left to Qt's own matching.
  QFont::insertSubstitutions(QStringLiteral("ＭＳ 明朝"),
                             {QStringLiteral("No Such Family"), QStringLiteral("IPAGothic"),
                              QStringLiteral("IPAPGothic")});
  EXPECT_EQ(installedfamily(QStringLiteral("ＭＳ 明朝")), QStringLiteral("IPAGothic"));
  EXPECT_EQ(installedfamily(QStringLiteral("IPAPGothic")), QStringLiteral("IPAPGothic"));
  EXPECT_EQ(installedfamily(QStringLiteral("Nowhere Sans")), QStringLiteral("Nowhere Sans"));

  // The editor's fonts, as the program maps them at start.
  mapjapanesefonts();
  const QFont editor = formfont(15, pgothic, true);
  EXPECT_EQ(QFontInfo(editor).family(), QStringLiteral("IPAPGothic"));
  EXPECT_EQ(QFontInfo(formfont(15, gothic)).family(), QStringLiteral("IPAGothic"));
  EXPECT_EQ(editor.pixelSize(), 15);
  EXPECT_TRUE(editor.bold());
}
