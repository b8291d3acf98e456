#pragma once
// Stored font descriptions and colours to Qt and back.

#include <QColor>
#include <QFont>
#include <cstdint>

#include "core/settings/font_text.h"
#include "platform/dialogs.h"

namespace velaris {

QColor ColorOfStored(std::int32_t stored);  // 0x00BBGGRR
std::int32_t StoredOfColor(const QColor& color);

FontChoice FontChoiceOf(const FontDescription& description);
FontDescription DescriptionOf(const FontChoice& choice);

}  // namespace velaris
