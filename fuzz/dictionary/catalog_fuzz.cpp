// "словари\config.ini" as anyone may have edited it: entries are numbered by position, and
// writing the catalogue and reading it back gives the same entries.
#include <cstdint>

#include "core/dictionary/dictionary_catalog.h"
#include "fuzz/fuzz_support.h"

using namespace velaris;
using velaris::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view data(reinterpret_cast<const char*>(bytes), size);
    const auto& folder = velaris::fuzz::Folder();
    std::filesystem::remove_all(folder / "словари");
    velaris::fuzz::Put("словари/config.ini", data);
    DictionaryCatalog catalog;
    const int count = ReadDictionaryCatalog(folder, catalog);
    Check(count == static_cast<int>(catalog.size()));
    for (std::size_t i = 0; i < catalog.size(); ++i) Check(catalog[i].Number == int(i));
    if (catalog.empty()) return 0;  // a catalogue set aside, or one without entries
    WriteDictionaryCatalog(folder, catalog, 0);
    DictionaryCatalog again;
    Check(ReadDictionaryCatalog(folder, again) == count);
    for (std::size_t i = 0; i < catalog.size(); ++i) {
        Check(again[i].Name == catalog[i].Name && again[i].FileName == catalog[i].FileName);
        Check(again[i].DefaultFlag == (i == 0 ? "1" : "0"));
    }
    return 0;
}
