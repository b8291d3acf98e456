#pragma once
// Printing the document: its lines as they stand, wrapped at the printable width, on as many
// pages as they need, inside the page's margins (Файл → Параметры страницы; kPrintMarginMm until
// the typist sets others). A fixed 100 printer pixels from the paper's corner was 2 mm at the
// printer's resolution, inside what most printers cannot reach.

#include <QFont>
#include <QString>

class QPrinter;

namespace velaris {

inline constexpr double kPrintMarginMm = 20;

// The printer the document goes to, with the default margins.
void SetDefaultPrintMargins(QPrinter& printer);

// Throws PrinterError when there is no printer or the job cannot start.
void PrintDocument(QPrinter& printer, const QString& text, const QFont& font);

}  // namespace velaris
