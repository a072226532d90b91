/*
 * Tests for reading palette files: CheckPaletteFormat judges a file by its first bytes, and Read
 * or ReadPaletteStream fill 256 entries from RIFF, JASC text or colour-table files. Inputs are
 * built in memory (RiffFile, Jasc, Replace) and written into each test's TempFolder, or taken from
 * the fixture and wild-palette folders. Entries a file does not supply must come back black, while
 * every failed check or read must leave the entries equal to kStale. A cookie stream that fails
 * after a given number of bytes checks failures partway through a read. Small reference decoders
 * read the wild files independently, so the reader's output can be compared entry by entry.
 */
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <sstream>
#include <vector>

#include "tests/palettefiles/PaletteTestSupport.h"

namespace {

using namespace std::string_literals;

// Both folders come from preprocessor definitions, so the build must supply PALETTE_FIXTURE_DIR
// and WILD_PALETTE_DIR.
const fs::path kFixtures = PALETTE_FIXTURE_DIR;
const fs::path kWild = WILD_PALETTE_DIR;

const PaletteEntry kBlack = Rgb(0, 0, 0);

// Checks entries first to 255; with first at 256 it checks nothing, and it relies on Entries
// holding at least 256 elements.
void ExpectBlackFrom(const Entries& entries, int first) {
    for (int i = first; i < 256; ++i) EXPECT_EQ(entries[i], kBlack) << "entry " << i;
}

// Low byte first, so 1028 becomes the bytes 04 04 00 00.
std::string Little32(std::uint32_t v) {
    return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}

// A RIFF palette file whose entry i is (i, 255 - i, i ^ 0x5A) with flags 0x77.
std::string RiffFile(std::int32_t dataSize, int entries, int trailingBytes = 0) {
    // The data size goes at bytes 16 to 19 as an unsigned value, so -1 is stored as FF FF FF FF.
    // Four more bytes follow, and the entries start at byte 24, which is the offset
    // ColoursStoredInRiffPalette also uses.
    std::string bytes = "RIFF" + Little32(1040) + "PAL data" + Little32(std::uint32_t(dataSize));
    bytes += std::string("\x00\x03\x00\x01", 4);
    for (int i = 0; i < entries; ++i) bytes += {char(i), char(255 - i), char(i ^ 0x5A), char(0x77)};
    // Trailing bytes of 0x42 after the entries let a case show that data past the used entries is
    // ignored.
    return bytes + std::string(trailingBytes, '\x42');
}

PaletteEntry RiffEntry(int i) { return Rgb(i, 255 - i, i ^ 0x5A); }

// Every line after the count gets a break in front of it, so the text ends without a final break.
std::string Jasc(const std::string& count, const std::vector<std::string>& lines,
                 const std::string& lineBreak = "\r\n") {
    std::string text = "JASC-PAL" + lineBreak + "0100" + lineBreak + count;
    for (const auto& line : lines) text += lineBreak + line;
    return text;
}

// The next search starts after the inserted text, so replacing "\n" with "\r\n" never finds the
// "\n" it has just inserted and never loops.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

class PaletteRead : public ::testing::Test {
protected:
    TempFolder folder;
};

// The red byte becomes the low byte of the colour, and the fourth field (0x99) is dropped.
// ColorToEntry ignores the top byte, so 0xFF563412 gives the same entry as 0x563412.
TEST(PaletteColor, ConvertsBetweenEntryAndColor) {
    EXPECT_EQ(EntryToColor(PaletteEntry{0x12, 0x34, 0x56, 0x99}), 0x563412u);
    EXPECT_EQ(ColorToEntry(0x563412u), Rgb(0x12, 0x34, 0x56));
    EXPECT_EQ(ColorToEntry(0xFF563412u), Rgb(0x12, 0x34, 0x56));
}

// The format check and the reader judge the same first bytes; the tiny supported files here
// hold no colours, so they read as black.
TEST_F(PaletteRead, FirstBytesDecideTheFormat) {
    // Only an exact uppercase signature at byte 0 counts, and a UTF-8 byte order mark is allowed
    // only in front of JASC. Four bytes are enough ("RIFF", "JASC"), while shorter prefixes such
    // as "JAS" are rejected.
    const std::string bom = "\xEF\xBB\xBF";
    const struct {
        std::string bytes;
        FormatCheck format;
    } cases[] = {
        {"RIFF", Known(RiffFormat)},
        {"RIFF\x10\x04\x00\x00PAL "s, Known(RiffFormat)},
        {"JASC", Known(JascFormat)},
        {"JASC-PAL\r\n0100\r\n", Known(JascFormat)},
        {bom + "JASC-PAL\r\n", Known(JascFormat)},
        {"jasc-pal\n0100\n1\n1 2 3\n", kUnsupported},
        {"Jasc", kUnsupported},
        {"riff", kUnsupported},
        {" JASC", kUnsupported},
        {bom + "RIFF", kUnsupported},
        {bom + "JAS", kUnsupported},
        {bom, kUnsupported},
        {"JAS", kUnsupported},
        {"RI", kUnsupported},
        {"", kUnsupported},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("file bytes: \"" + c.bytes + "\"");
        const fs::path file = folder.Write("check.pal", c.bytes);
        EXPECT_EQ(CheckPaletteFormat(file.string()), c.format);
        const ReadOutcome read = Read(file);
        // A rejected file must leave every entry equal to kStale, so a failed read writes nothing
        // at all.
        if (c.format == kUnsupported) {
            EXPECT_EQ(read.result, FileResult::ReadFailed);
            for (const auto& e : read.entries) ASSERT_EQ(e, kStale);
        } else {
            EXPECT_EQ(read.result, FileResult::Ok);
            ExpectBlackFrom(read.entries, 0);
        }
    }
}

TEST_F(PaletteRead, FileThatCannotBeOpenedOrReadFailsAndKeepsTheEntries) {
    const fs::path missing = folder.Path() / "vanished.pal";
    // A path that does not exist is reported as kCannotOpen by the check and as OpenFailed by the
    // read.
    EXPECT_EQ(CheckPaletteFormat(missing.string()), kCannotOpen);
    ReadOutcome read = Read(missing);
    EXPECT_EQ(read.result, FileResult::OpenFailed);
    for (const auto& e : read.entries) ASSERT_EQ(e, kStale);

    // A folder opens on some systems and then fails to read; either way it is no palette.
    EXPECT_EQ(CheckPaletteFormat(folder.Path().string()), kCannotOpen);
    read = Read(folder.Path());
    // Only "not Ok" is required here, because a folder may fail either when it is opened or when
    // it is read, depending on the system.
    EXPECT_NE(read.result, FileResult::Ok);
    for (const auto& e : read.entries) ASSERT_EQ(e, kStale);
}

// The number of entries taken is (size - 4) / 4, rounded down, clamped to 0..256 and limited by
// the entries present. For example, 68 gives 16, 1027 gives 255, 8 gives 1, 7 gives 0, and any
// negative size gives 0.
TEST_F(PaletteRead, RiffDataSizeDecidesHowManyEntriesComeFromTheFile) {
    const struct {
        const char* name;
        std::int32_t dataSize;
        int entriesInFile;
        int trailingBytes;
        int fromFile;
    } cases[] = {
        {"size 68", 68, 256, 0, 16},
        {"size 1027", 1027, 256, 0, 255},
        {"size 1028", 1028, 256, 0, 256},
        {"size 2000, more data after the entries", 2000, 256, 300, 256},
        {"largest size", std::numeric_limits<std::int32_t>::max(), 256, 0, 256},
        {"size 8", 8, 256, 0, 1},
        {"size 7", 7, 256, 0, 0},
        {"size 4", 4, 256, 0, 0},
        {"size 0", 0, 256, 0, 0},
        {"size -1", -1, 256, 0, 0},
        {"smallest size", std::numeric_limits<std::int32_t>::min(), 256, 0, 0},
        {"file ends after 100 entries", 1028, 100, 0, 100},
        {"file ends after the header", 1028, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case overwrites the same file, so nothing from an earlier case is left behind.
        const ReadOutcome read = Read(folder.Write("riff.pal", RiffFile(c.dataSize, c.entriesInFile, c.trailingBytes)));
        ASSERT_EQ(read.result, FileResult::Ok);
        for (int i = 0; i < c.fromFile; ++i) ASSERT_EQ(read.entries[i], RiffEntry(i)) << "entry " << i;
        ExpectBlackFrom(read.entries, c.fromFile);
    }
}

TEST_F(PaletteRead, RiffFileOfAnotherFormIsReadByTheSameLayout) {
    // The wave file's format chunk size, 16, stands where the data size would: three entries,
    // taken from the sample rate, the byte rate and the block alignment with sample size.
    const ReadOutcome read = Read(kFixtures / "tone.wav");
    ASSERT_EQ(read.result, FileResult::Ok);
    EXPECT_EQ(read.entries[0], Rgb(0x22, 0x56, 0x00));
    EXPECT_EQ(read.entries[1], Rgb(0x22, 0x56, 0x00));
    EXPECT_EQ(read.entries[2], Rgb(0x01, 0x00, 0x08));
    ExpectBlackFrom(read.entries, 3);
}

// Only min(count, 256) lines are read, and a count with fewer lines behind it fills the rest with
// black.
TEST_F(PaletteRead, JascCountDecidesHowManyLinesAreRead) {
    {
        SCOPED_TRACE("N = 16, more lines after the last entry");
        const ReadOutcome read = Read(kFixtures / "jasc-16.pal");
        ASSERT_EQ(read.result, FileResult::Ok);
        for (int i = 0; i < 16; ++i) EXPECT_EQ(read.entries[i], Rgb(17 * i, 255 - 17 * i, i));
        ExpectBlackFrom(read.entries, 16);
    }
    {
        SCOPED_TRACE("N = 300: lines 4 to 259 only");
        const ReadOutcome read = Read(kFixtures / "jasc-300.pal");
        ASSERT_EQ(read.result, FileResult::Ok);
        for (int i = 0; i < 256; ++i) ASSERT_EQ(read.entries[i], Rgb(i, i, i)) << "entry " << i;
    }
    // A count of zero, or a file with no count line at all, still reads as Ok, with every entry
    // black.
    for (const char* name : {"jasc-0.pal", "jasc-nocount.pal"}) {
        SCOPED_TRACE(name);
        const ReadOutcome read = Read(kFixtures / name);
        ASSERT_EQ(read.result, FileResult::Ok);
        ExpectBlackFrom(read.entries, 0);
    }
    {
        SCOPED_TRACE("N = 10 with four entry lines");
        const ReadOutcome read = Read(kFixtures / "jasc-fewer.pal");
        ASSERT_EQ(read.result, FileResult::Ok);
        EXPECT_EQ(read.entries[0], Rgb(1, 2, 3));
        EXPECT_EQ(read.entries[3], Rgb(10, 11, 12));
        ExpectBlackFrom(read.entries, 4);
    }
}

// Leading blanks and a plus sign are skipped, and reading stops at the first non-digit, so "1e3"
// gives 1. A value wraps modulo 2^32 and is then read as signed: 4294967298 gives 2, 4294967552
// gives 256, and 2147483648 turns negative and gives 0. Counts above 256 are capped, so 999 gives
// 256.
TEST_F(PaletteRead, JascCountLineIsReadAsANumber) {
    const struct {
        const char* line;
        int count;
    } cases[] = {
        {"16", 16},          {" \t+16 colours", 16}, {"0016", 16},        {"", 0},
        {"-5", 0},           {"2147483648", 0},      {"4294967298", 2},   {"4294967552", 256},
        {"999", 256},        {"1e3", 1},
    };
    // With 300 lines present, every count up to the cap of 256 has enough lines behind it.
    const std::vector<std::string> lines(300, "9 9 9");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("count line \"") + c.line + "\"");
        const ReadOutcome read = Read(folder.Write("count.pal", Jasc(c.line, lines)));
        ASSERT_EQ(read.result, FileResult::Ok);
        for (int i = 0; i < c.count; ++i) ASSERT_EQ(read.entries[i], Rgb(9, 9, 9)) << "entry " << i;
        ExpectBlackFrom(read.entries, c.count);
    }
}

// Each field is taken modulo 256, so 300 gives 44, -1 gives 255 and 4294967297 gives 1. Missing
// fields give 0, and a fourth field is ignored. Text after a number's digits is skipped up to the
// next blank. A sign with no digits gives 0, and \v and \f count as blanks.
TEST_F(PaletteRead, JascEntryLinesAreReadAsFields) {
    const struct {
        std::string line;
        PaletteEntry entry;
    } cases[] = {
        {"256 257 511", Rgb(0, 1, 255)},
        {"37 37 37 ", Rgb(37, 37, 37)},
        {"10 20 30 255", Rgb(10, 20, 30)},
        {" 92  92 108", Rgb(92, 92, 108)},
        {"7", Rgb(7, 0, 0)},
        {"1 2", Rgb(1, 2, 0)},
        {"", Rgb(0, 0, 0)},
        {"10  20 30", Rgb(10, 20, 30)},
        {"1\t2\t3", Rgb(1, 2, 3)},
        {" \t 5 \t 6 \t 7 \t ", Rgb(5, 6, 7)},
        {"300 -1 +5", Rgb(44, 255, 5)},
        {"4294967297 -4294967295 0", Rgb(1, 1, 0)},
        {"12abc 3x 9", Rgb(12, 3, 9)},
        {"- + 6", Rgb(0, 0, 6)},
        {"+-1 2 3", Rgb(0, 2, 3)},
        {"\v8 9\f 10", Rgb(8, 9, 10)},
        {"red green blue", Rgb(0, 0, 0)},
    };
    std::vector<std::string> lines;
    for (const auto& c : cases) lines.push_back(c.line);
    // The count equals the number of lines, so line i of cases becomes entry i.
    const ReadOutcome read = Read(folder.Write("fields.pal", Jasc(std::to_string(lines.size()), lines)));
    ASSERT_EQ(read.result, FileResult::Ok);
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(read.entries[i], cases[i].entry) << "line \"" << cases[i].line << "\"";
    ExpectBlackFrom(read.entries, int(lines.size()));
}

TEST_F(PaletteRead, JascLineBreaks) {
    // The fixture uses LF breaks, and its own read serves as the expected result for the CR LF and
    // lone CR versions.
    const std::string lf = ReadBytes(kFixtures / "jasc-16.pal");
    const ReadOutcome expected = Read(kFixtures / "jasc-16.pal");
    for (const char* lineBreak : {"\r\n", "\r"}) {
        // lineBreak[1] is nonzero only for "\r\n".
        SCOPED_TRACE(lineBreak[1] ? "CR LF" : "CR");
        const ReadOutcome read = Read(folder.Write("breaks.pal", Replace(lf, "\n", lineBreak)));
        ASSERT_EQ(read.result, FileResult::Ok);
        EXPECT_EQ(read.entries, expected.entries);
    }

    // Anything but CR LF is a break of its own, so LF CR and CR CR leave an empty line between.
    const struct {
        const char* name;
        std::string text;
        PaletteEntry second;
        PaletteEntry third;
    } cases[] = {
        {"LF CR", "JASC-PAL\n0100\n3\n1 1 1\n\r2 2 2", kBlack, Rgb(2, 2, 2)},
        {"CR CR", "JASC-PAL\r0100\r3\r1 1 1\r\r2 2 2", kBlack, Rgb(2, 2, 2)},
        {"mixed", "JASC-PAL\r0100\n3\r\n1 1 1\n2 2 2\r3 3 3\r\n", Rgb(2, 2, 2), Rgb(3, 3, 3)},
    };
    // In the "mixed" case every break style counts once, so the three entries land on consecutive
    // lines with no empty line between them.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadOutcome read = Read(folder.Write("breaks.pal", c.text));
        ASSERT_EQ(read.result, FileResult::Ok);
        EXPECT_EQ(read.entries[0], Rgb(1, 1, 1));
        EXPECT_EQ(read.entries[1], c.second);
        EXPECT_EQ(read.entries[2], c.third);
        ExpectBlackFrom(read.entries, 3);
    }
}

// The lines run to hundreds of thousands of bytes, so blanks, leading zeros and digits must all be
// consumed without a fixed-size buffer. "-" followed by zeros and then "1" still reads as -1,
// which gives 255.
TEST_F(PaletteRead, JascLinesLongerThanAnyBuffer) {
    const std::string blanks(100000, ' ');
    const std::string zeros(100000, '0');
    const std::vector<std::string> lines = {
        blanks + "1" + blanks + "2" + blanks + "3" + blanks + "4",
        zeros + "7 " + zeros + "8 -" + zeros + "1",
        std::string(300000, '5'),  // one huge number that wraps; only its low eight bits matter
        "9 9 9",
    };
    // Wrapping an unsigned 32-bit value ten digits at a time mirrors the reader's wrap, and its
    // low byte is the expected red value.
    std::uint32_t wrapped = 0;
    for (int i = 0; i < 300000; ++i) wrapped = wrapped * 10 + 5;
    const ReadOutcome read = Read(folder.Write("long.pal", Jasc("4", lines, "\r\n")));
    ASSERT_EQ(read.result, FileResult::Ok);
    EXPECT_EQ(read.entries[0], Rgb(1, 2, 3));
    EXPECT_EQ(read.entries[1], Rgb(7, 8, 255));
    EXPECT_EQ(read.entries[2], Rgb(wrapped & 0xFF, 0, 0));
    EXPECT_EQ(read.entries[3], Rgb(9, 9, 9));
    ExpectBlackFrom(read.entries, 4);
}

// Like the other text formats, a JASC palette's text ends after its first mebibyte, so that no
// file makes the reader walk more: a line running past it ends there, and later lines are empty.
TEST_F(PaletteRead, JascTextEndsAfterOneMebibyte) {
    // With 2^20 + 10 blanks, the "x" and the third line fall past the first mebibyte, so entry 2
    // stays black, while "4 5 6" at the start of the long line is still read. In "late", the
    // second line's numbers also lie past the limit, so only entry 0 is set.
    const std::string blanks((1 << 20) + 10, ' ');
    const ReadOutcome read = Read(folder.Write("long.pal", Jasc("3", {"1 2 3", "4 5 6" + blanks + "x", "7 8 9"}, "\r\n")));
    ASSERT_EQ(read.result, FileResult::Ok);
    EXPECT_EQ(read.entries[0], Rgb(1, 2, 3));
    EXPECT_EQ(read.entries[1], Rgb(4, 5, 6));
    ExpectBlackFrom(read.entries, 2);
    const ReadOutcome late = Read(folder.Write("late.pal", Jasc("2", {"1 2 3", blanks + "4 5 6"}, "\n")));
    ASSERT_EQ(late.result, FileResult::Ok);
    EXPECT_EQ(late.entries[0], Rgb(1, 2, 3));
    ExpectBlackFrom(late.entries, 1);
}

// The readers never look past the data they can use, whatever follows it.
TEST_F(PaletteRead, ReadingStopsAfterTheLastUsableData) {
    // The junk is 8 MiB, so a reader that went on to the end of the file would run far past each
    // lastByte. For RIFF, that is 24 header bytes plus 256 * 4 entry bytes, which is 1048.
    const std::string junk(8 << 20, '1');
    const struct {
        const char* name;
        std::string bytes;
        long lastByte;
    } cases[] = {
        {"RIFF", RiffFile(1028, 256, int(junk.size())), 1048},
        {"JASC", "JASC-PAL\n0100\n2\n1 2 3\n4 5 6\n" + junk, 1 << 20},
        {"JASC, a line that never ends", "JASC-PAL\n0100\n2\n1 2 3\n4 5 6 " + junk, 1 << 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::FILE* stream = std::fopen(folder.Write("big.pal", c.bytes).c_str(), "rb");
        ASSERT_NE(stream, nullptr);
        // The entries are left uninitialised, because only the result and the stream position are
        // checked.
        PaletteEntry entries[256];
        EXPECT_EQ(ReadPaletteStream(stream, entries), FileResult::Ok);
        EXPECT_LE(std::ftell(stream), c.lastByte);
        std::fclose(stream);
    }
}

// A stream that gives `bytes` and then fails, like a drive that goes away halfway through.
std::FILE* StreamFailingAfter(const std::string& bytes) {
    // Each stream owns its copy of the bytes, and the close callback frees it when fclose runs.
    struct Source {
        std::string bytes;
        std::size_t at = 0;
    };
    cookie_io_functions_t io{};
    io.read = [](void* cookie, char* out, std::size_t size) -> ssize_t {
        auto& source = *static_cast<Source*>(cookie);
        // Once every byte has been given out, a read reports an error with EIO instead of end of
        // file, so any read past the data is a failure.
        if (source.at == source.bytes.size()) {
            errno = EIO;
            return -1;
        }
        const std::size_t n = std::min(size, source.bytes.size() - source.at);
        std::memcpy(out, source.bytes.data() + source.at, n);
        source.at += n;
        return ssize_t(n);
    };
    io.close = [](void* cookie) {
        delete static_cast<Source*>(cookie);
        return 0;
    };
    // fopencookie is a GNU C library extension, so this helper ties these tests to that library.
    return fopencookie(new Source{bytes}, "rb", io);
}

// A failure before the reader has all the data it needs must return ReadFailed and leave the
// entries untouched. Failing once both declared JASC lines have been read is still Ok, because
// nothing more is needed.
TEST(PaletteReadStream, ReadErrorBeforeTheLastUsableDataFailsAndKeepsTheEntries) {
    const struct {
        const char* name;
        std::string bytes;
        FileResult result;
    } cases[] = {
        {"nothing readable", "", FileResult::ReadFailed},
        {"inside the first bytes", "JAS", FileResult::ReadFailed},
        {"RIFF after 50 entries", RiffFile(1028, 50), FileResult::ReadFailed},
        {"JASC after 2 of 5 lines", "JASC-PAL\n0100\n5\n1 2 3\n4 5 6\n", FileResult::ReadFailed},
        {"JASC after its last line", "JASC-PAL\n0100\n2\n1 2 3\n4 5 6\n", FileResult::Ok},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PaletteEntry entries[256];
        // Prefilling with kStale makes any write by a failed read visible.
        std::fill(std::begin(entries), std::end(entries), kStale);
        std::FILE* stream = StreamFailingAfter(c.bytes);
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(ReadPaletteStream(stream, entries), c.result);
        std::fclose(stream);
        if (c.result == FileResult::Ok) {
            EXPECT_EQ(entries[1], Rgb(4, 5, 6));
        } else {
            for (const auto& e : entries) ASSERT_EQ(e, kStale);
        }
    }
    std::FILE* stream = StreamFailingAfter("");
    // A stream whose first read already fails is classed as kCannotOpen, the same as a file that
    // cannot be opened.
    EXPECT_EQ(CheckPaletteStream(stream), kCannotOpen);
    std::fclose(stream);
}

// What each colour line of a text palette says, read independently of the reader.
Entries ColoursWrittenInTextPalette(const fs::path& file) {
    // Lines are split at LF with any trailing CR removed, so this decoder handles only LF and CR
    // LF files.
    std::istringstream text(ReadBytes(file));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    Entries entries{};
    // std::stoi throws when the third line does not start with a number, which fails the test
    // instead of producing a count.
    const int count = std::stoi(lines.at(2));
    // Stops at the count, at 256 entries or at the last line, whichever comes first.
    for (int k = 0; k < count && k < 256 && 3 + k < int(lines.size()); ++k) {
        int r = 0, g = 0, b = 0;
        // Fields that are missing or not numeric stay 0.
        std::istringstream(lines[3 + k]) >> r >> g >> b;
        entries[k] = Rgb(r, g, b);
    }
    return entries;
}

// Entries are read from byte 24 onward, four bytes each, and the fourth byte is skipped. The count
// comes from the test case, not from the file's data size.
Entries ColoursStoredInRiffPalette(const fs::path& file, int count) {
    const std::string bytes = ReadBytes(file);
    Entries entries{};
    for (int i = 0; i < count; ++i)
        entries[i] = Rgb(std::uint8_t(bytes.at(24 + 4 * i)), std::uint8_t(bytes.at(25 + 4 * i)),
                         std::uint8_t(bytes.at(26 + 4 * i)));
    return entries;
}

Entries ColoursStoredInColorTable(const fs::path& file) {
    const std::string bytes = ReadBytes(file);
    Entries entries{};
    // The table is taken as 768 bytes of red, green and blue from byte 0; bytes.at throws if the
    // file is shorter.
    for (int i = 0; i < 256; ++i)
        entries[i] = Rgb(std::uint8_t(bytes.at(3 * i)), std::uint8_t(bytes.at(3 * i + 1)), std::uint8_t(bytes.at(3 * i + 2)));
    return entries;
}

// Each wild file must first get its expected format. The reader's 256 entries are then compared
// with an independent decoding, and riffEntries is used only for RIFF files.
TEST(PaletteFilesFromTheWild, GiveTheColoursWrittenInThem) {
    const struct {
        const char* name;
        FormatCheck format;
        int riffEntries;
    } cases[] = {
        {"arne-v20-16.pal", Known(RiffFormat), 16},
        {"sample.pal", Known(RiffFormat), 256},
        {"atari-800xl-palette.pal", Known(JascFormat), 0},
        {"jasc256.pal", Known(JascFormat), 0},
        {"DB16.pal", Known(JascFormat), 0},
        {"paintnet-palette.pal", Known(JascFormat), 0},
        {"empty.pal", Known(JascFormat), 0},
        // 768 bytes of red, green and blue: a Photoshop color table by its content, whatever its name.
        {"atari-7800-palette.pal", Known(ActFormat), 0},
        {"DB32-CDR.PAL", kUnsupported, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = kWild / c.name;
        ASSERT_TRUE(fs::exists(file));
        EXPECT_EQ(CheckPaletteFormat(file.string()), c.format);
        const ReadOutcome read = Read(file);
        // For an unsupported file only the failed read is checked, because there are no colours to
        // compare.
        if (c.format == kUnsupported) {
            EXPECT_EQ(read.result, FileResult::ReadFailed);
            continue;
        }
        ASSERT_EQ(read.result, FileResult::Ok);
        const Entries expected = c.format == Known(RiffFormat) ? ColoursStoredInRiffPalette(file, c.riffEntries)
                                 : c.format == Known(ActFormat) ? ColoursStoredInColorTable(file)
                                                                         : ColoursWrittenInTextPalette(file);
        for (int i = 0; i < 256; ++i) ASSERT_EQ(read.entries[i], expected[i]) << "entry " << i;
    }

    // Fixed values tie the results to known colours, so the check does not rest only on the
    // reference decoders.
    const ReadOutcome arne = Read(kWild / "arne-v20-16.pal");
    EXPECT_EQ(arne.entries[0], kBlack);
    EXPECT_EQ(arne.entries[1], Rgb(157, 157, 157));
    const ReadOutcome atari = Read(kWild / "atari-800xl-palette.pal");
    EXPECT_EQ(atari.entries[1], Rgb(37, 37, 37));
    EXPECT_NE(atari.entries[255], kBlack);
}

}  // namespace
