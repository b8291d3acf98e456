// Any bytes opened as a document: what is read is what is written back and read again.
#include <cstdint>

#include "core/files/document_file.h"
#include "fuzz/fuzz_support.h"

using namespace velaris;
using velaris::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view data(reinterpret_cast<const char*>(bytes), size);
    const DocumentText first = DecodeDocument(data);
    DocumentEncoding encoding = first.encoding;
    const std::string written = EncodeDocument(first.utf8, encoding);
    const DocumentText second = DecodeDocument(written);
    Check(second.utf8 == first.utf8);
    return 0;
}
