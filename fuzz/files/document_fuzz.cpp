// Any bytes opened as a document: saved untouched they are written byte for byte as they were
// read, and a text typed into reads back as written, in whatever encoding it had to go out.
#include <cstdint>

#include "core/files/document_file.h"
#include "fuzz/fuzz_support.h"

using namespace velaris;
using velaris::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view data(reinterpret_cast<const char*>(bytes), size);
    const DocumentText first = DecodeDocument(data);
    DocumentEncoding encoding = first.encoding;
    const std::string written = EncodeDocument(first.utf8, encoding, first.lineEnds);
    Check(written == data && encoding == first.encoding);
    Check(DecodeDocument(written).utf8 == first.utf8);

    // A letter, a line, a zero byte or control character (which may make 1251 bytes pass for
    // UTF-16), a letter whose byte may end a UTF-8 sequence, typed at the end, with the file's
    // line ends and with a new document's.
    for (const std::string_view typed :
         {std::string_view("ж"), std::string_view("\nж"), std::string_view("\0", 1),
          std::string_view("\x01"), std::string_view("Ё")}) {
        const std::string edited = first.utf8 + std::string(typed);
        for (const LineEnds& ends : {first.lineEnds, LineEnds{}}) {
            DocumentEncoding kept = first.encoding;
            Check(DecodeDocument(EncodeDocument(edited, kept, ends)).utf8 == edited);
        }
    }
    return 0;
}
