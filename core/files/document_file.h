#pragma once
// Document files: code page 1251 with CR LF, as Windows users keep them; files that are clearly
// UTF-8 (a byte-order mark, or valid UTF-8 with non-ASCII characters) stay UTF-8. A file is
// written back with the line ends it was read with, so the lines the typist did not touch keep
// their bytes.

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velaris {

// UTF-16 only with its byte-order mark, as other systems' editors write it ("Unicode").
enum class DocumentEncoding { Cp1251, Utf8, Utf8WithBom, Utf16Le, Utf16Be };

enum class LineEnd : unsigned char { CrLf, Lf, Cr };

// The ends of a file's lines: the kind most of them have, which typed lines take too, and the
// breaks of another kind, each by its number among the text's "\n" (ascending).
struct LineEnds {
    LineEnd usual = LineEnd::CrLf;
    std::vector<std::pair<std::size_t, LineEnd>> others;
    bool operator==(const LineEnds&) const = default;
};

struct DocumentText {
    std::string utf8;  // line breaks as "\n"
    DocumentEncoding encoding = DocumentEncoding::Cp1251;
    LineEnds lineEnds;
};

// How a file's bytes are read: UTF-16 when they start with its byte-order mark and are clean
// UTF-16 throughout; UTF-8 only when they are clean UTF-8 with a byte-order mark or with
// non-ASCII characters; else code page 1251.
DocumentEncoding DetectDocumentEncoding(std::string_view bytes);

// Each CR LF, lone CR or lone LF becomes one "\n"; which it was goes to `lineEnds`.
DocumentText DecodeDocument(std::string_view bytes);

// The file's bytes, each "\n" ending its line as `lineEnds` says. A text that code page 1251
// cannot hold is written as UTF-8 instead of losing characters, and so is a 1251 text that
// would read back as UTF-16: `encoding` then says so (Utf8, or Utf8WithBom for the latter).
std::string EncodeDocument(std::string_view utf8, DocumentEncoding& encoding,
                           const LineEnds& lineEnds = {});

// Throws FileError naming the file.
DocumentText ReadDocument(const std::filesystem::path& file);
void WriteDocument(const std::filesystem::path& file, std::string_view utf8,
                   DocumentEncoding& encoding, const LineEnds& lineEnds = {});

}  // namespace velaris
