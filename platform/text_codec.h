#pragma once
// The widgets' edge of code page 1251. Characters the page cannot hold travel through core as
// the placeholder byte, which no rule touches, and are put back in order on the way back.

#include <QString>
#include <QStringList>
#include <string>
#include <string_view>

namespace velaris {

struct Cp1251Text {
    std::string bytes;
    QStringList displaced;  // what each placeholder stood for, in order
};

Cp1251Text ToCp1251(const QString& text);
QString FromCp1251(std::string_view bytes, const QStringList& displaced = {});

// The program's own texts, written in UTF-8 in the sources.
inline QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Plain conversions for texts that are always within the page (captions, stored names).
QString Q(std::string_view cp1251);
std::string Cp1251Of(const QString& text);  // throws ConversionError for characters outside it

}  // namespace velaris
