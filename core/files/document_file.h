#pragma once
// Document files: code page 1251 with CR LF, as Windows users keep them; files that are clearly
// UTF-8 (a byte-order mark, or valid UTF-8 with non-ASCII characters) stay UTF-8.

#include <filesystem>
#include <string>
#include <string_view>

namespace velaris {

// UTF-16 only with its byte-order mark, as other systems' editors write it ("Unicode").
enum class DocumentEncoding { Cp1251, Utf8, Utf8WithBom, Utf16Le, Utf16Be };

struct DocumentText {
    std::string utf8;  // line breaks as "\n"
    DocumentEncoding encoding = DocumentEncoding::Cp1251;
};

// How a file's bytes are read: UTF-16 when they start with its byte-order mark and are clean
// UTF-16 throughout; UTF-8 only when they are clean UTF-8 with a byte-order mark or with
// non-ASCII characters; else code page 1251.
DocumentEncoding DetectDocumentEncoding(std::string_view bytes);

// Each CR LF, lone CR or lone LF becomes one "\n".
DocumentText DecodeDocument(std::string_view bytes);

// The file's bytes, lines ending in CR LF. A text that code page 1251 cannot hold is written as
// UTF-8 instead of losing characters: `encoding` then says so.
std::string EncodeDocument(std::string_view utf8, DocumentEncoding& encoding);

// Throws FileError naming the file.
DocumentText ReadDocument(const std::filesystem::path& file);
void WriteDocument(const std::filesystem::path& file, std::string_view utf8,
                   DocumentEncoding& encoding);

}  // namespace velaris
