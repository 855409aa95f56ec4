/*
 * Shows an HTML guide beside a tree of its headings, with a search that wraps round. open loads
 * the page and then rebuilds the tree, whose items each remember the text block of their heading.
 * Clicking an item moves the text cursor there as well as the view, and findnext starts from that
 * same cursor, so a search continues from the chapter last visited.
 */
#include "forms/helpwindow.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// The item data slot that holds a heading's block number.
constexpr int blockrole = Qt::UserRole;
}

HelpWindow::HelpWindow(QWidget *parent) : QWidget(parent, Qt::Window) {
  setWindowTitle(QStringLiteral("Quillane ヘルプ"));
  resize(900, 640);

  SearchEdit = new QLineEdit(this);
  SearchEdit->setPlaceholderText(QStringLiteral("ヘルプ内を検索"));
  SearchEdit->setClearButtonEnabled(true);
  SearchButton = new QPushButton(QStringLiteral("次を検索"), this);
  SearchStatus = new QLabel(this);
  auto *searchrow = new QHBoxLayout;
  searchrow->addWidget(SearchEdit, 1);
  searchrow->addWidget(SearchButton);
  searchrow->addWidget(SearchStatus);

  Contents = new QTreeWidget(this);
  Contents->setHeaderLabel(QStringLiteral("目次"));
  Contents->setAccessibleName(QStringLiteral("目次"));
  Browser = new QTextBrowser(this);
  Browser->setOpenExternalLinks(true);
  auto *splitter = new QSplitter(this);
  splitter->addWidget(Contents);
  splitter->addWidget(Browser);
  // Extra width goes to the page; the contents keep theirs.
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({240, 660});

  auto *layout = new QVBoxLayout(this);
  layout->addLayout(searchrow);
  layout->addWidget(splitter, 1);

  // Shared by the Enter key and the button. An empty search box clears the message instead of
  // reporting a miss.
  const auto search = [this] {
    const bool found = findnext(SearchEdit->text());
    SearchStatus->setText(found || SearchEdit->text().isEmpty() ? QString()
                                                                : QStringLiteral("見つかりません"));
  };
  connect(SearchEdit, &QLineEdit::returnPressed, this, search);
  connect(SearchButton, &QPushButton::clicked, this, search);
  // A single action may send both this signal and the next one; the second call only goes to the
  // same place again.
  connect(Contents, &QTreeWidget::itemClicked, this, &HelpWindow::gotoitem);
  connect(Contents, &QTreeWidget::itemActivated, this, &HelpWindow::gotoitem);
}

void HelpWindow::open(const QString &path) {
  // Must come before buildcontents, which walks the document this loads.
  Browser->setSource(QUrl::fromLocalFile(path));
  buildcontents();
}

void HelpWindow::buildcontents() {
  Contents->clear();
  // The latest top-level item. Headings h2 A, h3 B, h2 C give A with B under it, then C. An h3 met
  // before any h2 goes to the top level and takes the h3 headings after it.
  QTreeWidgetItem *chapter = nullptr;
  for (QTextBlock block = Browser->document()->begin(); block.isValid(); block = block.next()) {
    const int level = block.blockFormat().headingLevel();
    const QString title = block.text().trimmed();
    if ((level != 2 && level != 3) || title.isEmpty())
      continue;
    QTreeWidgetItem *item = nullptr;
    if (level == 3 && chapter)
      item = new QTreeWidgetItem(chapter, {title});
    else
      item = chapter = new QTreeWidgetItem(Contents, {title});
    // Block numbers count within the loaded document, so they mean nothing once another is loaded.
    item->setData(0, blockrole, block.blockNumber());
  }
  Contents->expandAll();
}

void HelpWindow::gotoitem(QTreeWidgetItem *item) {
  // Scrolls the heading to the top rather than just into view.
  const QTextBlock block = Browser->document()->findBlockByNumber(item->data(0, blockrole).toInt());
  const QRectF where = Browser->document()->documentLayout()->blockBoundingRect(block);
  // Comes before the scroll bar is set, because moving the cursor may itself scroll just far
  // enough to make it visible.
  Browser->setTextCursor(QTextCursor(block));
  Browser->verticalScrollBar()->setValue(static_cast<int>(where.top()));
}

bool HelpWindow::findnext(const QString &text) {
  if (text.isEmpty())
    return false;
  // Searches from the cursor onward; a hit becomes the selection, so the next call goes on behind
  // it.
  if (Browser->find(text))
    return true;
  // Nothing further down: try once more from the start. If that fails too, the cursor stays at the
  // top and the old selection is gone.
  QTextCursor top(Browser->document());
  Browser->setTextCursor(top);
  return Browser->find(text);
}

QString findguide(const QString &workdir) {
  // Installed, the program sits in libexec/quillane and its data in
  // share/quillane; the run command keeps a copy in the working folder.
  const QString installed = QCoreApplication::applicationDirPath() +
                            QStringLiteral("/" QUILLANE_DATA_FROM_PROGRAM "/help/index.html");
  // The installed guide wins when both can be read.
  for (const QString &path : {installed, workdir + QStringLiteral("help/index.html")}) {
    if (QFileInfo(path).isReadable())
      return QFileInfo(path).absoluteFilePath();
  }
  return {};
}
