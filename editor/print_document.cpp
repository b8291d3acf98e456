#include "editor/print_document.h"

#include <QPainter>
#include <QPrinter>
#include <QTextLayout>

#include "core/errors.h"

namespace velaris {

void PrintDocument(QPrinter& printer, const QString& text, const QFont& font) {
    const bool toPrinter = printer.outputFormat() == QPrinter::NativeFormat;
    if (toPrinter && (printer.printerName().isEmpty() || !printer.isValid())) {
        throw PrinterError("Не удалось напечатать документ: в системе нет принтера по умолчанию.");
    }
    printer.setFullPage(true);  // coordinates from the paper's corner
    printer.setDocName(QStringLiteral("Веларис 2"));
    QPainter painter;
    if (!painter.begin(&printer)) {
        const QString where = toPrinter
                                  ? QStringLiteral("на принтере «%1»").arg(printer.printerName())
                                  : QStringLiteral("в файл «%1»").arg(printer.outputFileName());
        throw PrinterError(QStringLiteral("Не удалось начать печать %1.").arg(where).toStdString());
    }
    const QRect paper = printer.pageLayout().fullRectPixels(printer.resolution());
    const qreal width = std::max(1, paper.width() - 2 * kPrintMargin);
    const qreal bottom = paper.height() - kPrintMargin;
    qreal y = kPrintMargin;
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    for (const QString& paragraph : paragraphs) {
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
            if (y + line.height() > bottom && y > kPrintMargin) {
                printer.newPage();
                y = kPrintMargin;
            }
            line.draw(&painter, QPointF(kPrintMargin, y - line.y()));
            y += line.height();
        }
    }
    painter.end();
}

}  // namespace velaris
