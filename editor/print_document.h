#pragma once
// Printing the document: its lines as they stand, wrapped at the printable width, on as many
// pages as they need, inside the page's margins (Файл → Параметры страницы; kPrintMarginMm until
// the typist sets others). A fixed 100 printer pixels from the paper's corner was 2 mm at the
// printer's resolution, inside what most printers cannot reach.

#include <QByteArray>
#include <QFont>
#include <QString>

class QPrinter;

namespace velaris {

inline constexpr double kPrintMarginMm = 20;

// The printer the document goes to, with the default margins.
void SetDefaultPrintMargins(QPrinter& printer);

// Throws PrinterError when there is no printer or the job cannot start or end.
void PrintDocument(QPrinter& printer, const QString& text, const QFont& font);

// The same pages, with the printer's page layout and resolution, as a PDF in memory: a print to
// a file is then written as every file is (atomically, its failure told with its reason), since
// the printer's own PDF output leaves an empty file and no error on a full disk.
QByteArray PrintDocumentToPdf(const QPrinter& printer, const QString& text, const QFont& font);

}  // namespace velaris
