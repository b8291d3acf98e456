#include "core/files/document_file.h"

#include <gtest/gtest.h>

#include "core/text/errors.h"
#include "tests/core/temp_dir.h"

namespace velaris {
namespace {

using namespace std::string_literals;

struct RoundTrip {
    const char* name;
    std::string file;           // bytes on disk
    std::string text;           // UTF-8 the text area shows
    DocumentEncoding encoding;  // as detected
};

// A file opened and saved untouched is written byte for byte as it was read.
class Documents : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(Documents, ReadAndWriteBack) {
    const RoundTrip& c = GetParam();
    const DocumentText doc = DecodeDocument(c.file);
    EXPECT_EQ(doc.utf8, c.text);
    EXPECT_EQ(doc.encoding, c.encoding);
    DocumentEncoding encoding = doc.encoding;
    EXPECT_EQ(EncodeDocument(doc.utf8, encoding, doc.lineEnds), c.file);
    EXPECT_EQ(encoding, c.encoding);
}

INSTANTIATE_TEST_SUITE_P(
    Files, Documents,
    ::testing::Values(
        RoundTrip{"Cp1251CrLf", "\xcf\xf0\xe8\xe2\xe5\xf2\r\n\xec\xe8\xf0", "Привет\nмир",
                  DocumentEncoding::Cp1251},
        RoundTrip{"Cp1251Lf", "\xe0\n\xe1\n", "а\nб\n", DocumentEncoding::Cp1251},
        RoundTrip{"Cp1251Cr", "\xe0\r\xe1", "а\nб", DocumentEncoding::Cp1251},
        RoundTrip{"Cp1251Mixed", "\xe0\r\r\n\xe1\n\n\r", "а\n\nб\n\n\n", DocumentEncoding::Cp1251},
        // Bytes that also happen to be valid UTF-8 sequences are rare in Russian 1251 text; a
        // 1251 text with a lone lead byte stays 1251.
        RoundTrip{"Cp1251AllUpperHalf", "\x80\x98\xa0\xff", "Ђ\u0098\u00a0я",
                  DocumentEncoding::Cp1251},
        RoundTrip{"AsciiIs1251", "plain\r\n", "plain\n", DocumentEncoding::Cp1251},
        RoundTrip{"Utf8", "Привет\r\n日本", "Привет\n日本", DocumentEncoding::Utf8},
        RoundTrip{"Utf8Lf", "да\nнет", "да\nнет", DocumentEncoding::Utf8},
        RoundTrip{"Utf8LineAndParagraphSeparators", "да\u2028нет\u2029и\n", "да\u2028нет\u2029и\n",
                  DocumentEncoding::Utf8},
        RoundTrip{"Utf8Bom", "\xEF\xBB\xBFtext\r\n", "text\n", DocumentEncoding::Utf8WithBom},
        // A mark followed by invalid UTF-8 is no UTF-8 file: every byte is kept as it was.
        RoundTrip{"BomWithInvalidBytes", "\xEF\xBB\xBF\xcf\xf0\xe8 \xff", "п»їПри я",
                  DocumentEncoding::Cp1251},
        // UTF-16 with its mark, as other systems' editors write "Unicode"; a character beyond
        // the basic plane as a surrogate pair.
        RoundTrip{"Utf16Le", std::string("\xFF\xFE\x1F\x04\x40\x04\r\0\n\0\x3D\xD8\x00\xDE", 14),
                  "Пр\n😀", DocumentEncoding::Utf16Le},
        RoundTrip{"Utf16BeLf", std::string("\xFE\xFF\x04\x1F\0\n\0a", 8), "П\na",
                  DocumentEncoding::Utf16Be},
        // A mark with an odd byte or a lone surrogate after it is no UTF-16 file: 1251, kept,
        // its zero bytes and line ends included.
        RoundTrip{"Utf16MarkOddLength", "\xFF\xFE\x61\x62\xE0", "яюabа", DocumentEncoding::Cp1251},
        RoundTrip{"Utf16LoneSurrogate", "\xFF\xFE\0\xDC\x61\x62"s, "яю\0Ьab"s,
                  DocumentEncoding::Cp1251},
        RoundTrip{"Utf16LoneSurrogateLf", "\xFF\xFE\x61\0\n\0\0\xDC\x62\0\n\0"s,
                  "яюa\0\n\0\0Ьb\0\n\0"s, DocumentEncoding::Cp1251},
        RoundTrip{"Utf16LoneSurrogateCrLf", "\xFF\xFE\x61\0\r\0\n\0\0\xDC"s, "яюa\0\n\0\n\0\0Ь"s,
                  DocumentEncoding::Cp1251},
        // 1251 text beginning with "яю" or "юя" whose bytes pair up as UTF-16 of no script a
        // text is written in (no unit of U+0000..U+1FFF): 1251.
        RoundTrip{"Cp1251BeginningWithYaYu", "\xFF\xFE\x61\x62", "яюab", DocumentEncoding::Cp1251},
        RoundTrip{"Cp1251BeginningWithYuYa", "\xFE\xFF\xCF\xF0\xE8\xE2\xE5\xF2\r\n\xEC\xE8",
                  "юяПривет\nми", DocumentEncoding::Cp1251},
        RoundTrip{"Empty", "", "", DocumentEncoding::Cp1251},
        RoundTrip{"Nul", std::string("a\0b", 3), std::string("a\0b", 3), DocumentEncoding::Cp1251}),
    [](const auto& info) { return std::string(info.param.name); });

// An edited text: each line end of the file stays as it was, typed lines end the way most of
// the file's lines do (CR LF when there were no breaks to go by).
struct Edit {
    const char* name;
    std::string file;
    std::string edited;   // the text as saved, line breaks as "\n"
    std::string written;  // the file's bytes after the save
};

class EditedDocuments : public ::testing::TestWithParam<Edit> {};

TEST_P(EditedDocuments, KeepTheFilesLineEnds) {
    const Edit& c = GetParam();
    const DocumentText doc = DecodeDocument(c.file);
    DocumentEncoding encoding = doc.encoding;
    EXPECT_EQ(EncodeDocument(c.edited, encoding, doc.lineEnds), c.written);
    EXPECT_EQ(encoding, doc.encoding);
    EXPECT_EQ(DecodeDocument(c.written).utf8, c.edited);
}

INSTANTIATE_TEST_SUITE_P(
    Files, EditedDocuments,
    ::testing::Values(
        Edit{"LfGainsALine", "\xe0\n\xe1", "а\nбв\nг", "\xe0\n\xe1\xe2\n\xe3"},
        Edit{"CrLfGainsALine", "\xe0\r\n\xe1", "а\nб\nв", "\xe0\r\n\xe1\r\n\xe2"},
        Edit{"NoBreaksTakesCrLf", "\xe0", "а\nб", "\xe0\r\n\xe1"},
        Edit{"MixedKeepsEachLine", "a\nb\r\nc\n", "a\nb\nc\nd\ne", "a\nb\r\nc\nd\ne"},
        // An LF right after a lone CR would read back as one CR LF: it goes out as CR LF.
        Edit{"EmptyLineAfterALoneCr", "a\n\nb\r", "a\n\nb\n\nc", "a\n\nb\r\r\nc"},
        Edit{"Utf8Lf", "да\nнет", "да\nнет!\nи", "да\nнет!\nи"},
        Edit{"Utf16Lf", "\xFF\xFE\x1F\x04\n\0"s, "П\nи", "\xFF\xFE\x1F\x04\n\0\x38\x04"s},
        // A UTF-16 file with a lone surrogate, read as 1251: a typed letter adds its byte only.
        Edit{"Utf16LoneSurrogateTypedLetter", "\xFF\xFE\x61\0\r\0\n\0\0\xDC"s, "яюa\0\n\0\n\0\0Ьж"s,
             "\xFF\xFE\x61\0\r\0\n\0\0\xDC\xE6"s}),
    [](const auto& info) { return std::string(info.param.name); });

// Written bytes always read back as the same text. A 1251 text that begins with "яю" or "юя"
// stays 1251 unless its bytes would read as UTF-16 of some script (a zero or control byte at
// every other place, as no typed text has), and one whose bytes are valid UTF-8 with non-ASCII
// characters would read as UTF-8: those go out as UTF-8 with its mark.
TEST(Documents, A1251TextThatWouldReadOtherwiseIsWrittenAsUtf8) {
    const struct {
        std::string text;
        DocumentEncoding written;
    } cases[] = {
        {"яюab", DocumentEncoding::Cp1251},
        {"яюa", DocumentEncoding::Cp1251},  // an odd length
        {"юяПривет, мир\n\tи", DocumentEncoding::Cp1251},
        {"яю\n\n\t\t", DocumentEncoding::Cp1251},  // line ends and tabs pair up
        {"яюa\0"s, DocumentEncoding::Utf8WithBom},
        {"юя\x01\x04", DocumentEncoding::Utf8WithBom},
        // Capitals and signs whose 1251 bytes are valid UTF-8 as they stand.
        {"ВЁ", DocumentEncoding::Utf8WithBom},
        {"«ВЁ»", DocumentEncoding::Cp1251},
    };
    for (const auto& c : cases) {
        DocumentEncoding encoding = DocumentEncoding::Cp1251;
        const std::string written = EncodeDocument(c.text, encoding);
        EXPECT_EQ(encoding, c.written) << c.text;
        EXPECT_EQ(DecodeDocument(written).utf8, c.text);
    }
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
