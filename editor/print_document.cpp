/*
 * Prints plain text to a QPrinter or into PDF bytes, both through one painting routine. PaintPages
 * splits the text at line feeds and wraps each paragraph at the printable width with QTextLayout.
 * It moves down line by line and starts a page when the next line no longer fits. Lines on pages
 * outside the asked range are measured but not drawn, so page numbers stay the same as in a full
 * print. PrintDocument and PrintDocumentToPdf open a painter on their device, call PaintPages and
 * throw PrinterError when the painter cannot begin or end.
 */
#include "editor/print_document.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTextLayout>
#include <climits>

#include "core/text/errors.h"

namespace velaris {

void SetDefaultPrintMargins(QPrinter& printer) {
    printer.setPageMargins(
        QMarginsF(kPrintMarginMm, kPrintMarginMm, kPrintMarginMm, kPrintMarginMm),
        QPageLayout::Millimeter);
}

namespace {

// Lays the text out at the printable width and draws the pages from `firstPage` to `lastPage`
// (1-based) onto `device`, whose first page the painter has open.
void PaintPages(QPagedPaintDevice& device, QPainter& painter, const QString& text,
                const QFont& font, int firstPage, int lastPage) {
    // Pixels at the device's logical DPI, counted from the margins' corner; a width of at least 1
    // keeps the layout from getting zero.
    const QRect area = device.pageLayout().paintRectPixels(device.logicalDpiX());
    const qreal width = std::max(1, area.width());
    const qreal bottom = area.height();
    int page = 1;
    // For a range starting at page 3, pages 1 and 2 are never started, and reaching page 3 uses
    // the page already open instead of calling newPage.
    bool pageStarted = firstPage == 1;  // the painter's first page is open already
    qreal y = 0;
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    for (const QString& paragraph : paragraphs) {
        // Paragraphs past the last asked page are not laid out at all.
        if (page > lastPage) break;
        QTextLayout layout(paragraph, font, &device);
        // A word wider than the page is broken at the margin rather than running off the paper.
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
        }
        layout.endLayout();
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            // Checking y above zero puts a line taller than the page alone on its page instead of
            // moving on through empty pages.
            if (y + line.height() > bottom && y > 0) {
                ++page;
                y = 0;
                if (page > lastPage) break;
                if (page >= firstPage) {
                    if (pageStarted) device.newPage();
                    pageStarted = true;
                }
            }
            if (page >= firstPage && page <= lastPage) {
                // line.y() is the line's place within its own layout; subtracting it puts the line
                // at the running y.
                line.draw(&painter, QPointF(0, y - line.y()));
            }
            y += line.height();
        }
    }
}

// The pages the print dialog asked for (all when it asked for none).
std::pair<int, int> PageRange(const QPrinter& printer) {
    // A page number of 0 from the dialog means none asked, so the range runs from 1 to INT_MAX.
    return {printer.fromPage() > 0 ? printer.fromPage() : 1,
            printer.toPage() > 0 ? printer.toPage() : INT_MAX};
}

}  // namespace

void PrintDocument(QPrinter& printer, const QString& text, const QFont& font) {
    // Only native output needs a printer; output to a file skips the printer check.
    const bool toPrinter = printer.outputFormat() == QPrinter::NativeFormat;
    if (toPrinter && (printer.printerName().isEmpty() || !printer.isValid())) {
        throw PrinterError("Не удалось напечатать документ: в системе нет принтера по умолчанию.");
    }
    printer.setFullPage(false);  // coordinates from the margins' corner
    printer.setDocName(QStringLiteral("Веларис 2"));
    const QString where = toPrinter ? QStringLiteral("на принтере «%1»").arg(printer.printerName())
                                    : QStringLiteral("в файл «%1»").arg(printer.outputFileName());
    QPainter painter;
    if (!painter.begin(&printer)) {
        throw PrinterError(QStringLiteral("Не удалось начать печать %1.").arg(where).toStdString());
    }
    const auto [firstPage, lastPage] = PageRange(printer);
    PaintPages(printer, painter, text, font, firstPage, lastPage);
    if (!painter.end()) {
        throw PrinterError(
            QStringLiteral("Не удалось закончить печать %1.").arg(where).toStdString());
    }
}

QByteArray PrintDocumentToPdf(const QPrinter& printer, const QString& text, const QFont& font) {
    QByteArray pdf;
    QBuffer buffer(&pdf);
    // The writer's output lands in pdf through this buffer.
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // The same resolution and layout make the page pixels, and so the breaks, match a print on
    // this printer.
    writer.setResolution(printer.resolution());
    writer.setPageLayout(printer.pageLayout());
    writer.setTitle(QStringLiteral("Веларис 2"));
    writer.setCreator(QStringLiteral("Веларис 2"));
    QPainter painter;
    const auto [firstPage, lastPage] = PageRange(printer);
    if (!painter.begin(&writer)) {
        throw PrinterError("Не удалось начать печать в файл: PDF не создаётся.");
    }
    PaintPages(writer, painter, text, font, firstPage, lastPage);
    // An empty result counts as a failure even when the painter ended without error.
    if (!painter.end() || pdf.isEmpty()) {
        throw PrinterError("Не удалось напечатать в файл: PDF не получился.");
    }
    return pdf;
}

}  // namespace velaris
