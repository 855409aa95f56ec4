/*
 * Puts a pixmap on a single page, either through the printer itself or, for PDF output, through a
 * PDF writer into memory whose bytes are then saved as a file. Both ways share one drawing
 * routine, which is given the printable area in device pixels. A painter that fails to begin or
 * end raises an AppError.
 */
#include "platform/widgets/formprint.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <algorithm>

#include "core/apperror.h"
#include "core/safefile.h"
#include "platform/text/sjiscodec.h"

namespace {

void draw(QPainter &painter, const QPixmap &picture, const QRectF &page, qreal resolution,
          qreal screendpi) {
  const QSizeF size = picture.deviceIndependentSize();
  // At 600 dpi from a 96 dpi screen the scale is 6.25, so a picture 800 wide would take 5000
  // pixels; a printable width of 4500 holds it to 5.625.
  qreal scale = resolution / screendpi;
  // An empty picture would divide by zero here.
  if (!size.isEmpty())
    scale = std::min({scale, page.width() / size.width(), page.height() / size.height()});
  painter.drawPixmap(QRectF(QPointF(0, 0), size * scale), picture, QRectF(picture.rect()));
}

// Qt's PDF engine writes its file without telling of a failed write, and a
// cut file would look printed: the page is made in memory instead, and the
// file written as a save is.
void printpdf(QPrinter &printer, const QPixmap &picture, qreal screendpi) {
  const QString name = printer.outputFileName();
  if (name.isEmpty())
    throw AppError("印刷先のファイル名がありません");
  QBuffer bytes;
  bytes.open(QIODevice::WriteOnly);
  {
    // The painter and writer end with this block, so the buffer holds the finished document when
    // it is saved.
    QPdfWriter writer(&bytes);
    writer.setPageLayout(printer.pageLayout());
    writer.setResolution(printer.resolution());
    writer.setTitle(printer.docName());
    writer.setCreator(printer.creator());
    QPainter painter;
    if (!painter.begin(&writer))
      throw AppError("印刷を開始できません");
    QPixmap shown = picture;
    // The writer is not given the printer's colour mode, so the picture itself is turned grey.
    if (printer.colorMode() == QPrinter::GrayScale)
      shown = QPixmap::fromImage(picture.toImage().convertToFormat(QImage::Format_Grayscale8));
    draw(painter, shown, writer.pageLayout().paintRectPixels(writer.resolution()),
         writer.resolution(), screendpi);
    if (!painter.end())
      throw AppError("印刷できませんでした");
  }
  savefile(tonative(name), bytes.data().toStdString());
}

} // namespace

void printpage(QPrinter &printer, const QPixmap &picture, qreal screendpi) {
  if (printer.outputFormat() == QPrinter::PdfFormat) {
    printpdf(printer, picture, screendpi);
    return;
  }
  QPainter painter;
  if (!painter.begin(&printer))
    throw AppError("印刷を開始できません");
  draw(painter, picture, printer.pageLayout().paintRectPixels(printer.resolution()),
       printer.resolution(), screendpi);
  if (!painter.end())
    throw AppError("印刷できませんでした");
}
