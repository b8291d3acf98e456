#include "core/files/document_file.h"

#include <gtest/gtest.h>

#include "core/text/errors.h"
#include "tests/core/temp_dir.h"

namespace velaris {
namespace {

struct RoundTrip {
    const char* name;
    std::string file;           // bytes on disk
    std::string text;           // UTF-8 the text area shows
    DocumentEncoding encoding;  // as detected
    std::string written;        // bytes written back
};

class Documents : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(Documents, ReadAndWriteBack) {
    const RoundTrip& c = GetParam();
    const DocumentText doc = DecodeDocument(c.file);
    EXPECT_EQ(doc.utf8, c.text);
    EXPECT_EQ(doc.encoding, c.encoding);
    DocumentEncoding encoding = doc.encoding;
    EXPECT_EQ(EncodeDocument(doc.utf8, encoding), c.written);
    EXPECT_EQ(encoding, c.encoding);
}

INSTANTIATE_TEST_SUITE_P(
    Files, Documents,
    ::testing::Values(
        RoundTrip{"Cp1251CrLf", "\xcf\xf0\xe8\xe2\xe5\xf2\r\n\xec\xe8\xf0", "Привет\nмир",
                  DocumentEncoding::Cp1251, "\xcf\xf0\xe8\xe2\xe5\xf2\r\n\xec\xe8\xf0"},
        RoundTrip{"Cp1251LfBecomesCrLf", "\xe0\n\xe1\n", "а\nб\n", DocumentEncoding::Cp1251,
                  "\xe0\r\n\xe1\r\n"},
        RoundTrip{"Cp1251LoneCr", "\xe0\r\r\n\xe1", "а\n\nб", DocumentEncoding::Cp1251,
                  "\xe0\r\n\r\n\xe1"},
        // Bytes that also happen to be valid UTF-8 sequences are rare in Russian 1251 text; a
        // 1251 text with a lone lead byte stays 1251.
        RoundTrip{"Cp1251AllUpperHalf", "\x80\x98\xa0\xff", "Ђ\u0098\u00a0я",
                  DocumentEncoding::Cp1251, "\x80\x98\xa0\xff"},
        RoundTrip{"AsciiIs1251", "plain\r\n", "plain\n", DocumentEncoding::Cp1251, "plain\r\n"},
        RoundTrip{"Utf8", "Привет\r\n日本", "Привет\n日本", DocumentEncoding::Utf8,
                  "Привет\r\n日本"},
        RoundTrip{"Utf8Lf", "да\nнет", "да\nнет", DocumentEncoding::Utf8, "да\r\nнет"},
        RoundTrip{"Utf8Bom", "\xEF\xBB\xBFtext\r\n", "text\n", DocumentEncoding::Utf8WithBom,
                  "\xEF\xBB\xBFtext\r\n"},
        // A mark followed by invalid UTF-8 is no UTF-8 file: every byte is kept as it was.
        RoundTrip{"BomWithInvalidBytes", "\xEF\xBB\xBF\xcf\xf0\xe8 \xff", "п»їПри я",
                  DocumentEncoding::Cp1251, "\xEF\xBB\xBF\xcf\xf0\xe8 \xff"},
        // UTF-16 with its mark, as other systems' editors write "Unicode"; a character beyond
        // the basic plane as a surrogate pair.
        RoundTrip{"Utf16Le", std::string("\xFF\xFE\x1F\x04\x40\x04\r\0\n\0\x3D\xD8\x00\xDE", 14),
                  "Пр\n😀", DocumentEncoding::Utf16Le,
                  std::string("\xFF\xFE\x1F\x04\x40\x04\r\0\n\0\x3D\xD8\x00\xDE", 14)},
        RoundTrip{"Utf16BeLf", std::string("\xFE\xFF\x04\x1F\0\n\0a", 8), "П\na",
                  DocumentEncoding::Utf16Be, std::string("\xFE\xFF\x04\x1F\0\r\0\n\0a", 10)},
        // A mark with an odd byte or a lone surrogate after it is no UTF-16 file: 1251, kept.
        RoundTrip{"Utf16MarkOddLength",
                  "\xFF\xFE"
                  "ab"
                  "\xE0",
                  "яюabа", DocumentEncoding::Cp1251,
                  "\xFF\xFE"
                  "ab"
                  "\xE0"},
        RoundTrip{"Utf16LoneSurrogate",
                  std::string("\xFF\xFE\0\xDC"
                              "ab",
                              6),
                  std::string("яю\0Ьab", 9), DocumentEncoding::Cp1251,
                  std::string("\xFF\xFE\0\xDC"
                              "ab",
                              6)},
        RoundTrip{"Empty", "", "", DocumentEncoding::Cp1251, ""},
        RoundTrip{"Nul", std::string("a\0b", 3), std::string("a\0b", 3), DocumentEncoding::Cp1251,
                  std::string("a\0b", 3)}),
    [](const auto& info) { return std::string(info.param.name); });

// Written bytes always read back as the same text: 1251 bytes that would pass for UTF-16 (a
// text beginning with "яю") go out as UTF-8 with its mark.
TEST(Documents, A1251TextThatWouldReadAsUtf16IsWrittenAsUtf8) {
    DocumentEncoding encoding = DocumentEncoding::Cp1251;
    const std::string written = EncodeDocument("яюab", encoding);
    EXPECT_EQ(encoding, DocumentEncoding::Utf8WithBom);
    EXPECT_EQ(DecodeDocument(written).utf8, "яюab");
    encoding = DocumentEncoding::Cp1251;
    EXPECT_EQ(EncodeDocument("яюa", encoding),
              "\xFF\xFE"
              "a");  // an odd length stays 1251
    EXPECT_EQ(encoding, DocumentEncoding::Cp1251);
}

TEST(Documents, TextOutside1251IsWrittenAsUtf8) {
    DocumentEncoding encoding = DocumentEncoding::Cp1251;
    EXPECT_EQ(EncodeDocument("€ и 😀\n", encoding), "€ и 😀\r\n");
    EXPECT_EQ(encoding, DocumentEncoding::Utf8);
    encoding = DocumentEncoding::Cp1251;
    EXPECT_EQ(EncodeDocument("€ и «»", encoding), "\x88 \xe8 \xab\xbb");
    EXPECT_EQ(encoding, DocumentEncoding::Cp1251);
}

TEST(Documents, FailedWriteKeepsOldFileAndEncoding) {
    testing::TempDir dir;
    dir.Write("d.txt", "old");
    DocumentEncoding encoding = DocumentEncoding::Cp1251;
    {
        testing::FileSizeLimit limit(2);
        EXPECT_THROW(WriteDocument(dir.path() / "d.txt", "日本語 long enough", encoding),
                     FileError);
    }
    EXPECT_EQ(encoding, DocumentEncoding::Cp1251);
    EXPECT_EQ(dir.Read("d.txt"), "old");
    EXPECT_THROW(ReadDocument(dir.path() / "missing.txt"), FileError);
    EXPECT_THROW(ReadDocument(dir.path()), FileError);  // a folder
}

}  // namespace
}  // namespace velaris
