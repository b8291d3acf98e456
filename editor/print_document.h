#pragma once
// Printing the document: its lines as they stand, wrapped at the printable width, on as many
// pages as they need, starting 100 printer pixels in from the paper's corner.

#include <QFont>
#include <QString>

class QPrinter;

namespace velaris {

inline constexpr int kPrintMargin = 100;  // printer pixels

// Throws PrinterError when there is no printer or the job cannot start.
void PrintDocument(QPrinter& printer, const QString& text, const QFont& font);

}  // namespace velaris
