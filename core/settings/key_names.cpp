/*
 * Looks names up by exact match in the three key tables and returns the description, the code, or
 * the code with Shift.
 */
#include "core/settings/key_names.h"

namespace velaris {

const KeyName* FindKeyName(std::span<const KeyName> keys, std::string_view name) {
    for (const KeyName& key : keys) {
        if (name == key.name) return &key;
    }
    return nullptr;
}

std::string KeyDescription(std::string_view name) {
    const KeyName* key = FindKeyName(kKeyNames, name);
    return key ? key->description : std::string();
}

std::uint16_t TakeFirstKeyCode(std::string_view name) {
    const KeyName* key = FindKeyName(kTakeFirstKeyNames, name);
    return key ? key->code : 0;
}

ChordKey SwitchLayoutKeyOf(std::string_view name) {
    const KeyName* key = FindKeyName(kSwitchLayoutKeyNames, name);
    if (!key) return {};
    // Shift comes from the name alone: "SHIFT+PAUSE" gives {19, true}, "PAUSE" gives {19, false}.
    return {key->code, name.starts_with("SHIFT+")};
}

}  // namespace velaris
