#include "editor/print_document.h"

#include <QPainter>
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

void PrintDocument(QPrinter& printer, const QString& text, const QFont& font) {
    const bool toPrinter = printer.outputFormat() == QPrinter::NativeFormat;
    if (toPrinter && (printer.printerName().isEmpty() || !printer.isValid())) {
        throw PrinterError("Не удалось напечатать документ: в системе нет принтера по умолчанию.");
    }
    printer.setFullPage(false);  // coordinates from the margins' corner
    printer.setDocName(QStringLiteral("Веларис 2"));
    QPainter painter;
    if (!painter.begin(&printer)) {
        const QString where = toPrinter
                                  ? QStringLiteral("на принтере «%1»").arg(printer.printerName())
                                  : QStringLiteral("в файл «%1»").arg(printer.outputFileName());
        throw PrinterError(QStringLiteral("Не удалось начать печать %1.").arg(where).toStdString());
    }
    const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
    const qreal width = std::max(1, area.width());
    const qreal bottom = area.height();
    // The pages the print dialog asked for (all when it asked for none): the others are laid out
    // the same way and not drawn.
    const int firstPage = printer.fromPage() > 0 ? printer.fromPage() : 1;
    const int lastPage = printer.toPage() > 0 ? printer.toPage() : INT_MAX;
    int page = 1;
    bool pageStarted = firstPage == 1;  // the painter's first page is open already
    qreal y = 0;
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    for (const QString& paragraph : paragraphs) {
        if (page > lastPage) break;
        QTextLayout layout(paragraph, font, &printer);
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
            if (y + line.height() > bottom && y > 0) {
                ++page;
                y = 0;
                if (page > lastPage) break;
                if (page >= firstPage) {
                    if (pageStarted) printer.newPage();
                    pageStarted = true;
                }
            }
            if (page >= firstPage && page <= lastPage) {
                line.draw(&painter, QPointF(0, y - line.y()));
            }
            y += line.height();
        }
    }
    painter.end();
}

}  // namespace velaris
