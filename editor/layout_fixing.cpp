#include "editor/layout_fixing.h"

namespace velaris {

std::optional<LayoutFix> LayoutFixing::FixAtWordEnd(
    std::string_view beforeEnd,
    const std::function<bool(std::string_view)>& isDictionaryWord) const {
    if (!Works()) return std::nullopt;
    const LayoutLookups lookups{
        isDictionaryWord, [this](std::string_view word) { return english_->Holds(word); }, &kept_};
    return FixLayoutAtWordEnd(beforeEnd, lookups);
}

void LayoutFixing::Keep(const std::filesystem::path& programDir, std::string_view word) {
    kept_ = KeepWord(programDir, word);
}

}  // namespace velaris
