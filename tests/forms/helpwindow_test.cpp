// The help window on the program's own guide.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "forms/helpwindow.h"

namespace {
// Opens the program's own guide in a HelpWindow, anew for each test, and works its contents tree
// and its search field. Results are read from the text browser's cursor: choosing a section moves
// it to the heading, and a search selects the word it found. The chapter titles and search words
// come from the guide, so a change to its text may need one here.
QString u(const char *utf8) {
  return QString::fromUtf8(utf8);
}

class HelpWindowTest : public ::testing::Test {
protected:
  void SetUp() override { help.open(QStringLiteral(QUILLANE_SOURCE_DIR "/share/help/index.html")); }
  HelpWindow help;
};

TEST_F(HelpWindowTest, TheContentsListEveryChapterAndGoToIt) {
  QStringList chapters;
  for (int i = 0; i < help.Contents->topLevelItemCount(); ++i)
    chapters << help.Contents->topLevelItem(i)->text(0);
  EXPECT_EQ(chapters, QStringList({u("はじめに"), u("編集画面"), u("スライド一覧"), u("上映"),
                                   u("保存と書き出し"), u("スライドファイル"), u("ヒント")}));

  // The last section: choosing it puts the cursor on its heading.
  QTreeWidgetItem *tips = help.Contents->topLevelItem(chapters.size() - 1);
  ASSERT_GT(tips->childCount(), 0);
  QTreeWidgetItem *section = tips->child(0);
  // Emitting the signal runs the window's handler directly, without showing the window or aiming a
  // mouse click.
  emit help.Contents->itemClicked(section, 0);
  EXPECT_EQ(help.Browser->textCursor().block().text(), section->text(0));
}

TEST_F(HelpWindowTest, SearchFindsWordsAndWrapsAround) {
  const struct {
    const char *word;
    bool found;
  } cases[] = {{"エンドレス描画", true},
               {"karvent.ini", true},
               {"全コマ上映へ", true},
               {"存在しない言葉", false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.word);
    help.SearchEdit->setText(u(c.word));
    help.SearchButton->click();
    EXPECT_EQ(help.Browser->textCursor().selectedText() == u(c.word), c.found);
    // The status stays empty when the word is found and says something when it is not.
    EXPECT_EQ(help.SearchStatus->text().isEmpty(), c.found);
  }

  // Past the last occurrence the search starts again from the top.
  help.SearchEdit->setText(u("karvent.ini"));
  // -1 means that no occurrence has been noted yet. The first Enter notes where its match starts,
  // and a later one that lands there again proves the wrap and ends the test. Twenty presses are
  // the limit, so a search that never wraps fails instead of looping for ever.
  int first = -1;
  for (int i = 0; i < 20; ++i) {
    emit help.SearchEdit->returnPressed();
    const int at = help.Browser->textCursor().selectionStart();
    if (first < 0)
      first = at;
    else if (at == first)
      return;
  }
  ADD_FAILURE() << "the search never came back to the first occurrence";
}
} // namespace
