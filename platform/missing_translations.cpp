/*
 * Answers Qt's translation lookups from a fixed table of context, source text and Russian text,
 * matched byte for byte; any text not in the table gets an empty string, so the lookup goes on to
 * Qt's own translation.
 */
#include "platform/missing_translations.h"

#include <cstring>

namespace velaris {
namespace {

struct Translation {
    const char* context;
    const char* source;
    const char* russian;
};

constexpr Translation kTranslations[] = {
    {"QAbstractFileIconProvider", "Folder", "Папка"},
    {"QAbstractFileIconProvider", "Drive", "Диск"},
    {"QAbstractFileIconProvider", "File", "Файл"},
    {"QAbstractFileIconProvider", "%1 File", "Файл %1"},
};

}  // namespace

QString MissingTranslations::translate(const char* context, const char* sourceText, const char*,
                                       int) const {
    // A null context or source matches nothing and gets the same empty answer as an unknown text.
    if (!context || !sourceText) return {};
    for (const Translation& t : kTranslations) {
        if (std::strcmp(context, t.context) == 0 && std::strcmp(sourceText, t.source) == 0) {
            return QString::fromUtf8(t.russian);
        }
    }
    return {};
}

}  // namespace velaris
