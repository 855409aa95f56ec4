#include "forms/sld6.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

#include "forms/connect.h"
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/guard.h"
#include "platform/picture/pictureload.h"
#include "platform/system/materialfile.h"
#include "platform/text/sjiscodec.h"
#include "platform/widgets/bringup.h"
#include "platform/widgets/formprint.h"
#include "platform/widgets/picturebox.h"

namespace {
// folder/stem.suffix, or stem-2, stem-3, ... when that is taken.
QString unusedname(const QDir &folder, const QString &stem, const QString &suffix) {
  QString name = folder.filePath(stem + suffix);
  for (int n = 2; QFileInfo::exists(name); ++n)
    name = folder.filePath(stem + QLatin1Char('-') + QString::number(n) + suffix);
  return name;
}
} // namespace

TForm6::TForm6(QWidget *parent) : QWidget(parent) {
  setWindowTitle(QStringLiteral("実寸表示"));
  // 814×664 outside a classic frame; the menu bar is inside the client here.
  resize(806, 630);

  MainMenu1 = new QMenuBar(this);
  Print1 = MainMenu1->addMenu(QStringLiteral("このウインドウ全体を印刷"));
  N1 = Print1->addAction(
      QStringLiteral("印刷実行　（ウインドウ右下をドラッグしてサイズを合わせてからどうぞ）"));

  ScrollBox = new QScrollArea(this);
  ScrollBox->setFrameShape(QFrame::NoFrame);
  ScrollBox->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  ScrollBox->setAccessibleName(QStringLiteral("実寸表示"));
  Image1 = new PictureBox;
  Image1->setautosize(true);
  Image1->resize(0, 0);
  Image1->setAccessibleName(QStringLiteral("実寸の画像"));
  ScrollBox->setWidget(Image1);
  ScrollBox->viewport()->installEventFilter(this);

  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->setMenuBar(MainMenu1);
  layout->addWidget(ScrollBox);

  connecthandler(this, Image1, &PictureBox::doubleClicked, &TForm6::Image1DblClick);
  connecthandler(this, N1, &QAction::triggered, &TForm6::N1Click);
}

TForm6::~TForm6() = default;

void TForm6::showpicture(const std::string &image) {
  bringup(this);
  Image1->setpicture(loadpicture(materialfile(image)));
  setWindowTitle(fromcp932(image));
}

void TForm6::Image1DblClick() {
  close();
}

void TForm6::FormDblClick() {
  close();
}

bool TForm6::eventFilter(QObject *watched, QEvent *event) {
  if (watched == ScrollBox->viewport() && event->type() == QEvent::MouseButtonDblClick) {
    // Only a left double-click closes the window, as on the picture.
    if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
      guard([this] { FormDblClick(); });
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TForm6::mouseDoubleClickEvent(QMouseEvent *event) {
  if (event->button() == Qt::LeftButton)
    guard([this] { FormDblClick(); });
}

void TForm6::N1Click() {
  print(); // "印刷実行　（ウインドウ右下をドラッグしてサイズを合わせてからどうぞ）"
}

void TForm6::print() {
  if (!PrintDialog1)
    PrintDialog1 = std::make_unique<QPrinter>();
  QPrinter &printer = *PrintDialog1;
  // The job's name. Qt's dialog makes a file name of it when it has none, in
  // the home folder, so it holds no folder of its own.
  const QString title = windowTitle();
  printer.setDocName(
      title.mid(title.lastIndexOf(QRegularExpression(QStringLiteral("[/\\\\]"))) + 1));
  // Without a print system the printer is a PDF file: offered is one in the
  // home folder that replaces nothing, again each time until the user names
  // one.
  if (printer.outputFormat() == QPrinter::PdfFormat &&
      (printer.outputFileName().isEmpty() || printer.outputFileName() == offered)) {
    offered = unusedname(QDir::home(), QStringLiteral("quillane-print"), QStringLiteral(".pdf"));
    printer.setOutputFileName(offered);
  }
  if (!dialogs().chooseprinter(printer))
    return;
  printform(printer);
}

// The client area as it looks now, only what is scrolled into view, on one
// page from its top-left corner at about its size on screen.
void TForm6::printform(QPrinter &printer) {
  printpage(printer, ScrollBox->viewport()->grab(), logicalDpiX());
  if (printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName() == offered)
    dialogs().inform(QStringLiteral("PDF ファイル %1 に印刷しました").arg(offered));
}
