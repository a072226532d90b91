// The palette formats beyond RIFF and JASC, one table each: real files written by other
// programs checked against the colours they were made with, the count rules (fewer than 256,
// more, exactly 256), line endings and the byte-order mark of the text formats, and every
// refusal. Then the writers, byte for byte and read back by their own reader.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <set>
#include <vector>

#include "tests/palettefiles/PaletteTestSupport.h"

namespace {

using namespace std::string_literals;

// The folder of palette files made by other programs, set at build time through WILD_PALETTE_DIR;
// every Wild call reads from here.
const fs::path kWild = WILD_PALETTE_DIR;

// Reads one of those files whole. An empty result throws, so a file that is absent or empty stops
// the test with its name instead of being checked as a palette that happened to be refused.
std::string Wild(const char* name) {
    const std::string bytes = ReadBytes(kWild / name);
    if (bytes.empty()) throw std::runtime_error(std::string("no test palette ") + name);
    return bytes;
}

// A case: a file's bytes and what reading it must give. `known` lists entries by index; every
// entry from `blackFrom` on must be black (-1: not checked).
struct Case {
    // Given to SCOPED_TRACE, so a failing expectation names the case it came from.
    std::string name;
    std::string bytes;
    // What CheckPaletteFormat must return. Any Outcome other than FileResult::Ok, as with
    // kUnsupported, makes Run demand a refused read as well.
    FormatCheck check;
    // Pairs of (index, colour). Run reads these indexes straight out of the entries, so each must
    // be below 256.
    std::vector<std::pair<int, PaletteEntry>> known = {};
    // With 16, entries 16 to 255 must be black and entry 15 must not be, which pins the colour
    // count exactly. With 0 the whole palette must be black, as an empty GIMP file gives.
    int blackFrom = -1;
};

// Each case's bytes are written into the fixture's TempFolder, every one under the same name
// "palette".
class Formats : public ::testing::Test {
protected:
    // Reads each case's bytes as a file: the format check and the reader agree, a refused file
    // leaves the caller's entries untouched, a read one gives its known entries.
    void Run(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const fs::path file = folder.Write("palette", c.bytes);
            // The format check and the read go to the same file, so a format the detector accepts
            // but the reader refuses, or the other way round, fails here.
            EXPECT_EQ(CheckPaletteFormat(file.string()), c.check);
            const ReadOutcome read = Read(file);
            if (c.check.Outcome != FileResult::Ok) {
                // On refusal every entry must still equal kStale, so a reader that filled part of
                // the caller's palette before finding the fault is caught.
                EXPECT_EQ(read.result, FileResult::ReadFailed);
                for (const auto& e : read.entries) ASSERT_EQ(e, kStale);
                // A refused case has nothing more to check; its known entries and blackFrom are
                // not looked at.
                continue;
            }
            ASSERT_EQ(read.result, FileResult::Ok);
            // The ASSERT on the result above keeps this line from reading the entries of a failed
            // read.
            for (const auto& [index, entry] : c.known) EXPECT_EQ(read.entries[index], entry) << "entry " << index;
            if (c.blackFrom >= 0) {
                // ASSERT stops at the first wrong entry rather than reporting up to 256 of them.
                for (int i = c.blackFrom; i < 256; ++i) ASSERT_EQ(read.entries[i], Rgb(0, 0, 0)) << "entry " << i;
                if (c.blackFrom > 0) {
                    // The entry just below blackFrom must be a colour, so reading one entry too
                    // few, which would leave it black, fails as surely as reading one too many
                    // fails the loop above.
                    EXPECT_NE(read.entries[c.blackFrom - 1], Rgb(0, 0, 0)) << "the last colour";
                }
            }
        }
    }

    // Writes the bytes to a file and reads them back, expecting success. The entries are returned
    // even when the read failed, so the comparisons that follow still run and report.
    Entries ReadEntries(const std::string& bytes) {
        const ReadOutcome read = Read(folder.Write("palette", bytes));
        EXPECT_EQ(read.result, FileResult::Ok);
        return read.entries;
    }

    TempFolder folder;
};

// Ends every line with `end`, the last line included: {"a", "b"} with "\r\n" gives "a\r\nb\r\n".
// Cases that need no final line end cut the last byte off themselves.
std::string Lines(const std::vector<std::string>& lines, const std::string& end = "\n") {
    std::string text;
    for (const auto& line : lines) text += line + end;
    return text;
}

// The colours the test bitmaps and PNG images were made with (tests/palettes/make-bitmaps.sh).
std::vector<PaletteEntry> MadeWith(int colours) {
    // The formula is chosen by the total count, not by k. For 20 colours, k = 9 gives Rgb(108,
    // 119, 95), the first entry of the sorted OS/2 bitmap below. For 256, k = 222 gives (37*222
    // mod 256, 33, 1557 mod 256) = Rgb(22, 33, 21). Any other count, 2 here, gives one dark blue
    // and then red.
    std::vector<PaletteEntry> made;
    for (int k = 0; k < colours; ++k) {
        switch (colours) {
        case 256: made.push_back(Rgb((37 * k) % 256, 255 - k, (7 * k + 3) % 256)); break;
        case 20: made.push_back(Rgb(12 * k, 200 - 9 * k, 50 + 5 * k)); break;
        case 16: made.push_back(Rgb(16 * k, 255 - 16 * k, 128)); break;
        default: made.push_back(k == 0 ? Rgb(5, 20, 90) : Rgb(250, 40, 10)); break;
        }
    }
    return made;
}

// Packs each entry with EntryToColor into an ordered set, so two palettes compare equal when they
// hold the same colours in any order; a repeated colour counts once.
std::set<std::uint32_t> AsSet(const std::vector<PaletteEntry>& entries) {
    std::set<std::uint32_t> set;
    for (const auto& e : entries) set.insert(EntryToColor(e));
    return set;
}

// A bitmap's bytes: the file header, an info header of `infoSize` bytes with `bits` a pixel
// and `used` colours, then `tableEntries` entries (blue, green, red, 0).
std::string Bitmap(std::uint32_t infoSize, int bits, std::uint32_t used, int tableEntries) {
    // Little-endian, the byte order of every bitmap header field.
    auto le32 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto le16 = [](int v) { return std::string{char(v), char(v >> 8)}; };
    // The first 40 bytes of an info header: its size, a 2 by 2 image, one plane, the bit depth, no
    // compression, zero image size and resolutions, the colours-used count, and zero important
    // colours.
    std::string info = le32(infoSize) + le32(2) + le32(2) + le16(1) + le16(bits) + le32(0) + le32(0) + le32(0) +
                       le32(0) + le32(used) + le32(0);
    // Pads with zeros up to 64 or 108 bytes for the longer headers. For 20 it truncates, giving a
    // header too short to carry these fields.
    info.resize(infoSize, '\0');
    std::string table;
    // Entry i is stored blue, green, red, reserved as (i ^ 0x5A, 255 - i, i, 0), so it reads as
    // Rgb(i, 255 - i, i ^ 0x5A); entry 2, for example, is Rgb(2, 253, 2 ^ 0x5A).
    for (int i = 0; i < tableEntries; ++i) table += {char(i ^ 0x5A), char(255 - i), char(i), '\0'};
    // The pixel data starts right after the file header, the info header and the table; the field
    // at byte 10 of the file holds this offset.
    const std::uint32_t offset = 14 + infoSize + std::uint32_t(table.size());
    // The file-size field also counts the four 0x01 pixel bytes that follow the table. With a
    // 40-byte header and 256 entries, the offset is 14 + 40 + 1024 = 1078 and the size is 1082.
    return "BM" + le32(offset + 4) + le32(0) + le32(offset) + info + table + std::string(4, '\x01');
}

// ---------------------------------------------------------------------------------------------
// Photoshop color table

std::string ColorTable(int entries, const std::string& tail = "") {
    // 768 bytes, one red-green-blue triple per entry. Entry i is Rgb(i, 255 - i, i ^ 0x5A) while i
    // < entries and black after that. `tail` supplies the four optional bytes after the table.
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += i < entries ? std::string{char(i), char(255 - i), char(i ^ 0x5A)} : "\0\0\0"s;
    return bytes + tail;
}

TEST_F(Formats, PhotoshopColorTable) {
    const FormatCheck act = Known(ActFormat);
    // Only 768 and 772 bytes are taken. The cases show the tail's first two bytes read as a
    // big-endian count when that falls from 1 to 256, and as a little-endian count otherwise. So
    // 01 00 gives 256, and 03 00 (768 big-endian) gives 3. 00 00 is refused, and so is 01 2C,
    // which is 300 one way and 11265 the other.
    Run({
        {"arne-v20-16.act: 16 colours, count 16 big-endian", Wild("arne-v20-16.act"), act,
         {{1, Rgb(157, 157, 157)}}, 16},
        {"16pal_v20.act: no transparent colour (0xFFFF)", Wild("16pal_v20.act"), act, {}, 16},
        {"iconworkshop.act: 48 colours", Wild("iconworkshop.act"), act, {{1, Rgb(255, 255, 255)}}, 48},
        {"768 bytes: all 256", ColorTable(256), act, {{0, Rgb(0, 255, 0x5A)}, {255, Rgb(255, 0, 255 ^ 0x5A)}}},
        {"772 bytes, count 256", ColorTable(256, "\x01\x00\x00\x00"s), act, {{255, Rgb(255, 0, 255 ^ 0x5A)}}},
        {"772 bytes, count 3 little-endian", ColorTable(256, "\x03\x00\xFF\xFF"s), act, {{2, Rgb(2, 253, 2 ^ 0x5A)}}, 3},
        {"772 bytes, count 0 either way", ColorTable(256, "\x00\x00\x00\x00"s), kUnsupported},
        {"772 bytes, count 300 big-endian, 11265 little-endian", ColorTable(256, "\x01\x2C\x00\x00"s), kUnsupported},
        {"767 bytes", ColorTable(256).substr(0, 767), kUnsupported},
        {"769 bytes", ColorTable(256, "\x01"), kUnsupported},
    });
}

// A table whose first bytes happen to be another format's signature or first line is still a
// table, unless that format takes the whole file.
TEST_F(Formats, ColorTableBeginningLikeAnotherFormat) {
    const FormatCheck act = Known(ActFormat);
    // Overwrites the start of a full table with `start`, keeping the length at 768, or 772 with a
    // tail. With ";/\x2F", entry 0 becomes Rgb(59, 47, 47) and entry 1 stays Rgb(1, 254, 1 ^
    // 0x5A).
    auto table = [](const std::string& start, const std::string& tail = "") {
        return start + ColorTable(256, tail).substr(start.size());
    };
    // A complete RIFF palette of exactly 768 bytes. A 24-byte header holds a RIFF size of 0x2F8 =
    // 760, a data size of 0x2EC = 748 and a count of 0xBA = 186, then come 186 four-byte entries:
    // 24 + 744 = 768.
    std::string riff768 = "RIFF\xF8\x02\x00\x00PAL data\xEC\x02\x00\x00\x00\x03\xBA\x00"s;
    for (int i = 0; i < 186; ++i) riff768 += std::string{char(i), char(7), char(9), '\0'};
    std::string jasc768 = "JASC-PAL\r\n0100\r\n70\r\n";
    std::string paintNet768 = ";paint.net Palette File\r\n";
    for (int i = 0; jasc768.size() < 760; ++i) jasc768 += "1" + std::to_string(i % 10) + " 2 3\r\n";
    jasc768 += std::string(768 - jasc768.size(), ' ');
    while (paintNet768.size() < 758) paintNet768 += "FF102030\r\n";
    // The 25-byte header is followed by 10-byte lines until at least 758 bytes; 74 lines reach
    // 765, and three spaces make 768.
    paintNet768 += std::string(768 - paintNet768.size(), ' ');
    // A real bitmap of 14 + 40 + 64 + 4 = 122 bytes, padded with 0x10 bytes to 768.
    std::string bitmap768 = Bitmap(40, 8, 16, 16);
    bitmap768 += std::string(768 - bitmap768.size(), '\x10');
    bitmap768.replace(2, 4, "\x00\x03\x00\x00"s);  // the file's size, 768
    // The first nine cases stay colour tables whatever their first bytes spell. The last four are
    // whole files of other formats that happen to be 768 bytes long, and each must be read as its
    // own format. In the "BM" case with bitmap headers, the third byte is the low byte of the
    // bitmap size 1082 = 0x43A, hence blue 0x3A.
    Run({
        {"\";\" first: red 59", table(";/\x2F"), act, {{0, Rgb(59, 47, 47)}, {1, Rgb(1, 254, 1 ^ 0x5A)}}},
        {"\";\" first, 772 bytes", table(";/\x2F", "\x00\x02\xFF\xFF"s), act, {{0, Rgb(59, 47, 47)}}, 2},
        {"\";\" and a line of text", table("; x\r\nFF112233\r\n"), act, {{0, Rgb(';', ' ', 'x')}}},
        {"\"BM\" first", table("BM"), act, {{0, Rgb(66, 77, 0x5A)}}},
        {"\"BM\" and a bitmap's headers", table(Bitmap(40, 8, 0, 256).substr(0, 60)), act, {{0, Rgb(66, 77, 0x3A)}}},
        {"\"RIFF\" first", table("RIFF"), act, {{0, Rgb(82, 73, 70)}, {1, Rgb(70, 254, 1 ^ 0x5A)}}},
        {"\"RIFF\" first, 772 bytes", table("RIFF", "\x00\x10\x00\x00"s), act, {{0, Rgb(82, 73, 70)}}, 16},
        {"\"JASC\" first", table("JASC"), act, {{0, Rgb(74, 65, 83)}, {1, Rgb(67, 254, 1 ^ 0x5A)}}},
        {"\"JASC-PAL\" and its lines, then colours", table("JASC-PAL\r\n0100\r\n"), act, {{0, Rgb(74, 65, 83)}}},
        {"a RIFF palette of 768 bytes", riff768, Known(RiffFormat), {{0, Rgb(0, 7, 9)}, {185, Rgb(185, 7, 9)}}, 186},
        {"a JASC palette of 768 bytes", jasc768, Known(JascFormat), {{0, Rgb(10, 2, 3)}, {69, Rgb(19, 2, 3)}}, 70},
        {"a Paint.NET palette of 768 bytes", paintNet768, Known(PaintNetFormat), {{0, Rgb(0x10, 0x20, 0x30)}}},
        {"a bitmap of 768 bytes", bitmap768, Known(BmpFormat), {{0, Rgb(0, 255, 0x5A)}}, 16},
    });
}

// ---------------------------------------------------------------------------------------------
// GIMP palette

TEST_F(Formats, GimpPalette) {
    const FormatCheck gpl = Known(GplFormat);
    // The UTF-8 byte-order mark, which the reader must pass over before the first line.
    const std::string bom = "\xEF\xBB\xBF";
    // A header, property and comment lines, colours split by runs of spaces or tabs, a blank line,
    // and a name holding two blanks: three colours in all.
    const std::vector<std::string> small = {"GIMP Palette", "Name: Small", "Columns: 4", "#", "# a comment",
                                            "255   0   0\tRed", "  0 128 255", "", "1\t2\t3\tname with  blanks"};
    const std::vector<std::pair<int, PaletteEntry>> smallColours = {
        {0, Rgb(255, 0, 0)}, {1, Rgb(0, 128, 255)}, {2, Rgb(1, 2, 3)}};
    std::vector<std::string> many = {"GIMP Palette"};
    // i % 256 makes the red values start over after 255, so entry 255 is Rgb(255, 7, 9).
    for (int i = 0; i < 300; ++i) many.push_back(std::to_string(i % 256) + " 7 9");
    // A GIMP file with no colours reads as an all-black palette, not a refusal. Under Channels:
    // RGBA, a fourth number from 0 to 255 must follow each colour. Under RGB, a fourth number is
    // passed over as part of the name.
    Run({
        {"Default.gpl, as GIMP writes it: 23 colours", Wild("Default.gpl"), gpl,
         {{0, Rgb(255, 0, 0)}, {1, Rgb(255, 0, 255)}, {22, Rgb(255, 255, 255)}}, 23},
        {"pear36-sep-rn.gpl: CR LF, tabs, comments", Wild("pear36-sep-rn.gpl"), gpl,
         {{0, Rgb(94, 49, 91)}, {1, Rgb(140, 63, 93)}}, 36},
        {"Caramel.gpl: more than 256 colours give the first 256", Wild("Caramel.gpl"), gpl,
         {{0, Rgb(48, 48, 48)}, {1, Rgb(164, 136, 192)}}},
        {"LF", Lines(small), gpl, smallColours, 3},
        {"CR LF", Lines(small, "\r\n"), gpl, smallColours, 3},
        {"CR", Lines(small, "\r"), gpl, smallColours, 3},
        {"byte-order mark, no line end at the end", bom + Lines(small).substr(0, Lines(small).size() - 1), gpl,
         smallColours, 3},
        {"no colours", "GIMP Palette\nName: none\n", gpl, {}, 0},
        {"300 colours give the first 256", Lines(many), gpl, {{255, Rgb(255, 7, 9)}}},
        {"a name longer than a line is kept", "GIMP Palette\n9 8 7 " + std::string(5000, 'n') + "\n6 5 4\n", gpl,
         {{0, Rgb(9, 8, 7)}, {1, Rgb(6, 5, 4)}}, 2},
        {"as Aseprite writes a palette with alpha: Channels: RGBA",
         "GIMP Palette\nName: alpha\nChannels: RGBA\nColumns: 0\n#\n255   0   0 255\tUntitled\n  0 128 255  64\n", gpl,
         {{0, Rgb(255, 0, 0)}, {1, Rgb(0, 128, 255)}}, 2},
        {"RGBA, tabs and a name", "GIMP Palette\r\nChannels: RGBA\r\n1\t2\t3\t0\tnamed 7 8\r\n", gpl, {{0, Rgb(1, 2, 3)}}, 1},
        {"Channels: RGB", "GIMP Palette\nChannels: RGB\n1 2 3 4\n", gpl, {{0, Rgb(1, 2, 3)}}, 1},
        {"properties of other names", "GIMP Palette\nDescription: by hand\nx_y2: 1\n1 2 3\n", gpl, {{0, Rgb(1, 2, 3)}}, 1},
        {"RGBA with three numbers", "GIMP Palette\nChannels: RGBA\n1 2 3\n", kUnsupported},
        {"RGBA with an alpha past 255", "GIMP Palette\nChannels: RGBA\n1 2 3 256\n", kUnsupported},
        {"channels of another kind", "GIMP Palette\nChannels: CMYK\n1 2 3 4\n", kUnsupported},
        {"two numbers", "GIMP Palette\n1 2\n", kUnsupported},
        {"a value past 255", "GIMP Palette\n256 0 0\n", kUnsupported},
        {"a negative value", "GIMP Palette\n-1 0 0\n", kUnsupported},
        {"words for numbers", "GIMP Palette\nred green blue\n", kUnsupported},
        {"another first line", "GIMP Palettes\n1 2 3\n", kUnsupported},
    });
    // The same colours as the JASC palette made from the same source.
    EXPECT_EQ(ReadEntries(Wild("atari-800xl-palette.gpl")), ReadEntries(Wild("atari-800xl-palette.pal")));
}

// ---------------------------------------------------------------------------------------------
// Paint.NET palette

TEST_F(Formats, PaintNetPalette) {
    const FormatCheck paintNet = Known(PaintNetFormat);
    // Each colour line is AARRGGBB; lines starting with ";" are comments and the blank line is
    // passed over. "80ffeedd" reads as Rgb(0xFF, 0xEE, 0xDD), with the alpha 0x80 dropped.
    const std::vector<std::string> small = {";paint.net Palette File", ";Colors: 3", "FF112233", "", "80ffeedd",
                                            "; more", "00010203"};
    const std::vector<std::pair<int, PaletteEntry>> smallColours = {
        {0, Rgb(0x11, 0x22, 0x33)}, {1, Rgb(0xFF, 0xEE, 0xDD)}, {2, Rgb(1, 2, 3)}};
    std::vector<std::string> many = {"; many"};
    for (int i = 0; i < 300; ++i) many.push_back("FF0000" + std::string{"0123456789ABCDEF"[i % 16], 'F'});
    // The case of lines as written in the wild shows six digits read as RRGGBB. It also shows that
    // lines with seven digits, bad hex or a leading "#" are passed over when other lines are
    // colours. Each refused file at the end has no line that reads as a colour.
    Run({
        {"Paint_NET.txt, as Paint.NET writes it: byte-order mark, CR LF", Wild("Paint_NET.txt"), paintNet,
         {{0, Rgb(0, 0, 0)}, {1, Rgb(255, 0, 0)}}, 27},
        {"lospec500.txt, from Lospec: 42 colours", Wild("lospec500.txt"), paintNet, {{0, Rgb(16, 18, 28)}}, 42},
        {"eb-gb-strawberry-flavour.txt: 4 colours", Wild("eb-gb-strawberry-flavour.txt"), paintNet,
         {{0, Rgb(246, 237, 193)}}, 4},
        {"LF, the alpha ignored", Lines(small), paintNet, smallColours, 3},
        {"CR LF", Lines(small, "\r\n"), paintNet, smallColours, 3},
        {"byte-order mark", "\xEF\xBB\xBF" + Lines(small), paintNet, smallColours, 3},
        {"300 colours give the first 256", Lines(many), paintNet, {{255, Rgb(0, 0, 0xFF)}}},
        {"as written in the wild: comments after colours, six digits, lines that are not colours",
         Lines({";paint.net Palette File", "Colors: 4", "FF112233 ; dark", "AABBCC;light", "FF00000", "GGFF0000",
                "  80FFEEDD\t; tab", "#123456", "010203"}, "\r\n"),
         paintNet, {{0, Rgb(0x11, 0x22, 0x33)}, {1, Rgb(0xAA, 0xBB, 0xCC)}, {2, Rgb(0xFF, 0xEE, 0xDD)}, {3, Rgb(1, 2, 3)}}, 4},
        {"a line longer than a line is passed over", "; x\n" + std::string(5000, 'F') + "\nFF010203\n", paintNet,
         {{0, Rgb(1, 2, 3)}}, 1},
        {"seven digits", "; x\nFF00000\n", kUnsupported},
        {"not hex", "; x\nGGFF0000\n", kUnsupported},
        {"comments alone", "; x\n;FF112233\n\n", kUnsupported},
    });
}

// ---------------------------------------------------------------------------------------------
// Hex list

TEST_F(Formats, HexList) {
    const FormatCheck hex = Known(HexListFormat);
    // A "#" before the digits, lower case, a blank line and blanks around the digits are all
    // accepted.
    const std::vector<std::string> small = {"#112233", "aabbcc", "", "  FfEeDd  "};
    const std::vector<std::pair<int, PaletteEntry>> smallColours = {
        {0, Rgb(0x11, 0x22, 0x33)}, {1, Rgb(0xAA, 0xBB, 0xCC)}, {2, Rgb(0xFF, 0xEE, 0xDD)}};
    // Eight digits here mean RRGGBBAA, unlike Paint.NET's AARRGGBB: "FF112233" reads as Rgb(0xFF,
    // 0x11, 0x22). A "#" line that is not hex digits is a comment. A line of hex digits of the
    // wrong count, or non-hex without a "#", refuses the whole file even after good colours.
    Run({
        {"pear36.hex, from Lospec: CR LF", Wild("pear36.hex"), hex, {{0, Rgb(94, 49, 91)}, {35, Rgb(255, 181, 181)}},
         36},
        {"behr.hex: more than 256 colours give the first 256", Wild("behr.hex"), hex,
         {{0, Rgb(0xF9, 0xEC, 0xFC)}, {1, Rgb(0xF8, 0xE0, 0xFA)}}},
        {"LF", Lines(small), hex, smallColours, 3},
        {"CR LF", Lines(small, "\r\n"), hex, smallColours, 3},
        {"byte-order mark", "\xEF\xBB\xBF" + Lines(small), hex, smallColours, 3},
        {"pear36-transparency.hex, from Lospec: eight digits a line, RRGGBBAA", Wild("pear36-transparency.hex"), hex,
         {{0, Rgb(94, 49, 91)}, {35, Rgb(255, 181, 181)}}, 36},
        {"eight-digit colours with no comment first: RRGGBBAA", "FF112233\nFF445566\n", hex,
         {{0, Rgb(0xFF, 0x11, 0x22)}, {1, Rgb(0xFF, 0x44, 0x55)}}, 2},
        {"comment lines", Lines({"# pear36", "#", "#112233", "#:-)", "aabbccdd", "#Palette by someone"}, "\r\n"), hex,
         {{0, Rgb(0x11, 0x22, 0x33)}, {1, Rgb(0xAA, 0xBB, 0xCC)}}, 2},
        {"seven digits", "#112233\n#1122334\n", kUnsupported},
        {"five digits further on", "#112233\n#12345\n", kUnsupported},
        {"not hex further on", "112233\nzzzzzz\n", kUnsupported},
    });
    // The same palette with and without alpha gives the same entries; the alpha byte of each
    // RRGGBBAA line is dropped.
    EXPECT_EQ(ReadEntries(Wild("pear36-transparency.hex")), ReadEntries(Wild("pear36.hex")));
}

// ---------------------------------------------------------------------------------------------
// Windows bitmap

TEST_F(Formats, BitmapColorTable) {
    const FormatCheck bmp = Known(BmpFormat);
    // ImageMagick sorts its colour tables; what each must hold is the set it was made with.
    const struct {
        const char* file;
        int colours;
        PaletteEntry first;
    } sorted[] = {
        {"bmp8-imagemagick.bmp", 256, Rgb(22, 33, 21)},
        {"bmp8-v5-imagemagick.bmp", 256, Rgb(22, 33, 21)},
        {"bmp8-rle-imagemagick.bmp", 256, Rgb(22, 33, 21)},
        {"bmp8-topdown.bmp", 256, Rgb(22, 33, 21)},
        {"bmp8-os2-imagemagick.bmp", 20, Rgb(108, 119, 95)},
        {"bmp4-imagemagick.bmp", 16, Rgb(240, 15, 128)},
        {"bmp1-imagemagick.bmp", 2, Rgb(5, 20, 90)},
    };
    for (const auto& c : sorted) {
        SCOPED_TRACE(c.file);
        const Entries entries = ReadEntries(Wild(c.file));
        EXPECT_EQ(CheckPaletteFormat((kWild / c.file).string()), bmp);
        EXPECT_EQ(entries[0], c.first);
        // Only the first `colours` entries go into the set, and the line below requires the rest
        // to be black. A table read too long or too short therefore fails one of the two.
        EXPECT_EQ(AsSet(std::vector<PaletteEntry>(entries.begin(), entries.begin() + c.colours)), AsSet(MadeWith(c.colours)));
        for (int i = c.colours; i < 256; ++i) ASSERT_EQ(entries[i], Rgb(0, 0, 0)) << "entry " << i;
    }
    // Pillow keeps the colours in the order they were given, and writes short tables.
    for (const int colours : {20, 16, 2}) {
        const std::string file = "bmp8-" + std::to_string(colours) + "-pillow.bmp";
        SCOPED_TRACE(file);
        const Entries entries = ReadEntries(Wild(file.c_str()));
        const std::vector<PaletteEntry> made = MadeWith(colours);
        // Pillow's tables must match MadeWith entry by entry, in the order made, and be black
        // after the count.
        for (int i = 0; i < 256; ++i) ASSERT_EQ(entries[i], i < colours ? made[i] : Rgb(0, 0, 0)) << "entry " << i;
    }
    // These cases show how many entries are taken. A used count of 0 means 2 to the bit depth, 16
    // for 4 bits. A nonzero used count is taken even above that (17 at 4 bits, 256 at 1 bit), and
    // above 256 only 256 are read. A table the file cannot hold is refused: 300 used with 200
    // present, or 100 table bytes (25 entries) where 256 are due.
    Run({
        {"40-byte header, 256 entries", Bitmap(40, 8, 0, 256), bmp, {{255, Rgb(255, 0, 255 ^ 0x5A)}}},
        {"108-byte header, 3 used", Bitmap(108, 8, 3, 3), bmp, {{2, Rgb(2, 253, 2 ^ 0x5A)}}, 3},
        {"4 bits, none used: the full 16", Bitmap(40, 4, 0, 16), bmp, {{15, Rgb(15, 240, 15 ^ 0x5A)}}, 16},
        {"8 bits, more used than 256: the first 256", Bitmap(40, 8, 300, 300), bmp, {{255, Rgb(255, 0, 255 ^ 0x5A)}}},
        {"8 bits, 300 used, a table of 256", Bitmap(40, 8, 300, 256), bmp, {{255, Rgb(255, 0, 255 ^ 0x5A)}}},
        {"4 bits, 17 used", Bitmap(40, 4, 17, 17), bmp, {{16, Rgb(16, 239, 16 ^ 0x5A)}}, 17},
        {"1 bit, 256 used", Bitmap(40, 1, 256, 256), bmp, {{255, Rgb(255, 0, 255 ^ 0x5A)}}},
        {"OS/2 2.x header of 64 bytes", Bitmap(64, 8, 0, 256), bmp, {{0, Rgb(0, 255, 0x5A)}, {255, Rgb(255, 0, 255 ^ 0x5A)}}},
        {"OS/2 2.x, 4 bits, 5 used", Bitmap(64, 4, 5, 5), bmp, {{4, Rgb(4, 251, 4 ^ 0x5A)}}, 5},
        {"table past the end of the file", Bitmap(40, 8, 0, 256).substr(0, 14 + 40 + 100), kUnsupported},
        {"a table of 300 past the end of the file", Bitmap(40, 8, 300, 200), kUnsupported},
        {"info header cut short", Bitmap(40, 8, 0, 256).substr(0, 30), kUnsupported},
        {"an info header of 20 bytes", Bitmap(20, 8, 0, 256), kUnsupported},
        {"2 bits a pixel", Bitmap(40, 2, 0, 4), kUnsupported},
        {"\"BM\" and nothing more", "BM", kUnsupported},
    });
}

// A bitmap of 24 or 32 bits a pixel: `rows` from the top, each pixel 0x00RRGGBB; stored
// bottom-up unless `topDown`. `table` entries of a colour table (which such a bitmap may carry
// and which says nothing of its pixels) come before the pixels.
std::string TrueColourBitmap(const std::vector<std::vector<std::uint32_t>>& rows, int bits = 24, bool topDown = false,
                             int table = 0, std::uint32_t compression = 0, const std::string& masks = "") {
    auto le32 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto le16 = [](int v) { return std::string{char(v), char(v >> 8)}; };
    // Width comes from the first row, so `rows` must be non-empty and every row that long.
    const std::uint32_t width = std::uint32_t(rows[0].size());
    const std::uint32_t height = std::uint32_t(rows.size());
    std::string pixels;
    for (std::uint32_t r = 0; r < height; ++r) {
        std::string row;
        // A bottom-up file stores the last picture row first. With topDown the rows go in picture
        // order, and the height is written negative below.
        for (const std::uint32_t p : rows[topDown ? r : height - 1 - r]) {
            // Each pixel 0x00RRGGBB is written blue, green, red, low byte first.
            row += {char(p), char(p >> 8), char(p >> 16)};
            // Every 32-bit pixel gets the same fourth byte, which must not reach the colour read.
            if (bits == 32) row += '\x7F';
        }
        // Rows are padded to a multiple of four bytes: three 24-bit pixels are 9 bytes, padded to
        // 12.
        row.resize((row.size() + 3) / 4 * 4, '\0');
        pixels += row;
    }
    // A 40-byte header with the given compression and a colours-used count of `table`. Any masks
    // follow it, then `table` entries of 0x33 bytes, all before the pixels.
    const std::string info = le32(40) + le32(width) + le32(topDown ? std::uint32_t(-std::int32_t(height)) : height) +
                             le16(1) + le16(bits) + le32(compression) + le32(0) + le32(0) + le32(0) + le32(table) + le32(0) +
                             masks + std::string(4 * table, '\x33');
    // The pixel offset counts the masks and the table, since `info` holds both.
    const std::uint32_t offset = 14 + std::uint32_t(info.size());
    return "BM" + le32(offset + std::uint32_t(pixels.size())) + le32(0) + le32(offset) + info + pixels;
}

// One row of `count` colours, each a colour of its own.
std::vector<std::vector<std::uint32_t>> ManyColours(int count) {
    // Pixel i is i * 0x010307, and only its low three bytes are written. So i = 255, which is
    // 0x010203F9, gives Rgb(0x02, 0x03, 0xF9).
    std::vector<std::uint32_t> row;
    for (int i = 0; i < count; ++i) row.push_back(std::uint32_t(i * 0x010307));
    return {row};
}

TEST_F(Formats, BitmapPixels) {
    const FormatCheck bmp = Known(BmpFormat);
    const std::uint32_t a = 0x102030, b = 0x405060, c = 0x708090, d = 0xA0B0C0;
    const std::vector<std::vector<std::uint32_t>> picture = {{a, b, a}, {c, a, d}};
    // Colours are numbered in the order they first appear, reading from the top row, left to
    // right: a and b, then c and d on the second row. The repeated a adds nothing.
    const std::vector<std::pair<int, PaletteEntry>> inReadingOrder = {
        {0, Rgb(0x10, 0x20, 0x30)}, {1, Rgb(0x40, 0x50, 0x60)}, {2, Rgb(0x70, 0x80, 0x90)}, {3, Rgb(0xA0, 0xB0, 0xC0)}};
    // Twelve bytes, three four-byte masks, written after the header in the cases with compression
    // 3 (bit fields).
    const std::string masks = "\x00\x00\xFF\x00\x00\xFF\x00\x00\xFF\x00\x00\x00"s;
    // A colour table in a 24-bit file is passed over and the pixels are read instead. Refused are:
    // 257 colours; a pixel offset of 0x20 written over byte 10, inside the 54 header bytes; only
    // 10 of the 24 pixel bytes present; an altered first mask; and 16 bits a pixel.
    Run({
        {"24 bits, bottom-up", TrueColourBitmap(picture), bmp, inReadingOrder, 4},
        {"24 bits, top-down", TrueColourBitmap(picture, 24, true), bmp, inReadingOrder, 4},
        {"32 bits", TrueColourBitmap(picture, 32), bmp, inReadingOrder, 4},
        {"32 bits with bit fields", TrueColourBitmap(picture, 32, false, 0, 3, masks), bmp, inReadingOrder, 4},
        {"24 bits with a colour table", TrueColourBitmap(picture, 24, false, 2), bmp, inReadingOrder, 4},
        {"256 colours", TrueColourBitmap(ManyColours(256)), bmp, {{255, Rgb(0x02, 0x03, 0xF9)}}},
        {"257 colours", TrueColourBitmap(ManyColours(257)), kUnsupported},
        {"bmp24-272-imagemagick.bmp: 272 colours", Wild("bmp24-272-imagemagick.bmp"), kUnsupported},
        {"pixels cut short", TrueColourBitmap(picture).substr(0, 54 + 10), kUnsupported},
        {"pixels said to start inside the header", TrueColourBitmap(picture).replace(10, 1, "\x20"), kUnsupported},
        {"bit fields of a broken mask", TrueColourBitmap(picture, 32, false, 0, 3, "\x0F\x0F\x00\x00"s + masks.substr(4)),
         kUnsupported},
        {"16 bits a pixel", Bitmap(40, 16, 0, 0), kUnsupported},
    });
    // Real files: ImageMagick's 24-bit bitmap of 256 colours and its 32-bit one with bit
    // fields and alpha, each colour where the picture first has it.
    for (const auto& [file, colours] : {std::pair{"bmp24-imagemagick.bmp", 256}, std::pair{"bmp32-20-imagemagick.bmp", 20}}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(CheckPaletteFormat((kWild / file).string()), bmp);
        const Entries entries = ReadEntries(Wild(file));
        const std::vector<PaletteEntry> made = MadeWith(colours);
        // Each entry must equal the colour as made, in order of first appearance, and be black
        // beyond the count.
        for (int i = 0; i < 256; ++i) ASSERT_EQ(entries[i], i < colours ? made[i] : Rgb(0, 0, 0)) << "entry " << i;
    }
}

// ---------------------------------------------------------------------------------------------
// PNG

std::string Chunk(const std::string& type, const std::string& data) {
    // A PNG chunk: the big-endian data length, the type, the data, then four bytes where the CRC
    // goes. Files built with it are expected to read, so the reader is held to not checking that
    // CRC.
    const std::uint32_t n = std::uint32_t(data.size());
    return std::string{char(n >> 24), char(n >> 16), char(n >> 8), char(n)} + type + data + "CRC!";
}

std::string Png(const std::vector<std::string>& chunks) {
    // The eight-byte PNG signature.
    std::string bytes = "\x89PNG\r\n\x1A\n";
    for (const auto& c : chunks) bytes += c;
    return bytes;
}

TEST_F(Formats, PngPalette) {
    const FormatCheck png = Known(PngFormat);
    // Thirteen 0x03 bytes; byte 9, the colour type, is therefore 3, a palette image.
    const std::string ihdr = Chunk("IHDR", std::string(13, '\x03'));
    const std::string idat = Chunk("IDAT", "pixels");
    const std::string iend = Chunk("IEND", "");
    // ImageMagick sorts this palette, so it is compared with what it was made with as a set of 256
    // colours.
    const Entries made = ReadEntries(Wild("png8-imagemagick.png"));
    EXPECT_EQ(AsSet(std::vector<PaletteEntry>(made.begin(), made.end())), AsSet(MadeWith(256)));
    // The cases show the PLTE chunk must follow IHDR and come before the image data, be a multiple
    // of three bytes, and hold at most 256 colours. A chunk whose length runs past the file is
    // refused. A true-colour file with no palette, sunnyswamp, is read from its pixels.
    Run({
        {"png8-imagemagick.png: 256 colours", Wild("png8-imagemagick.png"), png, {{0, Rgb(0, 255, 3)}}},
        {"png4-pillow.png: 4 bits, 16 colours", Wild("png4-pillow.png"), png, {{0, Rgb(240, 15, 128)}}, 16},
        {"midnight-ablaze-1x.png, from Lospec: 7 colours", Wild("midnight-ablaze-1x.png"), png,
         {{0, Rgb(255, 130, 116)}, {1, Rgb(213, 60, 106)}}, 7},
        {"sweetie-16-32x.png: 16 colours", Wild("sweetie-16-32x.png"), png, {{0, Rgb(26, 28, 44)}}, 16},
        {"pastel.png: 20 colours", Wild("pastel.png"), png, {{0, Rgb(188, 190, 241)}}, 20},
        {"chunks before the palette", Png({ihdr, Chunk("gAMA", "1234"), Chunk("PLTE", "\x01\x02\x03"), idat, iend}),
         png, {{0, Rgb(1, 2, 3)}}, 1},
        {"sunnyswamp-1x.png, from Lospec: true colour, 5 colours", Wild("sunnyswamp-1x.png"), png,
         {{0, Rgb(219, 209, 180)}, {1, Rgb(209, 173, 130)}, {2, Rgb(152, 166, 129)}, {4, Rgb(102, 117, 128)}}, 5},
        {"no palette before the image data", Png({ihdr, idat, Chunk("PLTE", "\x01\x02\x03"), iend}), kUnsupported},
        {"a palette of 4 bytes", Png({ihdr, Chunk("PLTE", "\x01\x02\x03\x04"), idat}), kUnsupported},
        {"a palette of 257 colours", Png({ihdr, Chunk("PLTE", std::string(771, '\x07')), idat}), kUnsupported},
        {"a chunk longer than the file", Png({ihdr}) + "\x00\x00\x10\x00gAMA12", kUnsupported},
        {"the palette cut short", Png({ihdr}) + "\x00\x00\x00\x06PLTE\x01\x02\x03", kUnsupported},
        {"no header chunk first", Png({Chunk("PLTE", "\x01\x02\x03"), idat}), kUnsupported},
        {"the signature alone", Png({}), kUnsupported},
    });
}

// The zlib stream of `data` in stored (uncompressed) blocks, as PNG's image data.
std::string Stored(const std::string& data) {
    // 0x78 0x01 is a zlib header for deflate; the stored blocks that follow carry the data
    // uncompressed.
    std::string out = "\x78\x01";
    std::size_t at = 0;
    // A do-while, so empty data still gets one final block of length 0.
    do {
        const std::size_t n = std::min<std::size_t>(data.size() - at, 65535);
        const bool last = at + n == data.size();
        // The first byte sets the final-block bit on the last block. Then come LEN and its ones'
        // complement NLEN, each little-endian, as deflate's stored blocks require.
        out += {char(last ? 1 : 0), char(n), char(n >> 8), char(~n), char(~n >> 8)};
        out += data.substr(at, n);
        at += n;
    } while (at < data.size());
    // Adler-32 of the uncompressed data: s1 starts at 1 and s2 at 0, both kept modulo 65521. The
    // result is s2 << 16 | s1, written big-endian, so empty data gives 1.
    std::uint32_t s1 = 1, s2 = 0;
    for (const unsigned char c : data) {
        s1 = (s1 + c) % 65521;
        s2 = (s2 + s1) % 65521;
    }
    const std::uint32_t adler = s2 << 16 | s1;
    return out + std::string{char(adler >> 24), char(adler >> 16), char(adler >> 8), char(adler)};
}

std::string Header(std::uint32_t width, std::uint32_t height, int depth, int type, int interlace = 0) {
    auto be32 = [](std::uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; };
    // IHDR: big-endian width and height, the bit depth, the colour type, zero compression and
    // filter methods, then the interlace flag.
    return Chunk("IHDR", be32(width) + be32(height) + std::string{char(depth), char(type), 0, 0, char(interlace)});
}

// An RGB PNG of one row of `count` colours, each a colour of its own.
std::string ManyColoursPng(int count) {
    // Each row starts with its filter byte, 0 for none.
    std::string row = "\0"s;
    // Pixel i is (i & 0xFF, i >> 8, 7i & 0xFF). So 256 colours end with Rgb(255, 0, 249), and a
    // 257th, i = 256, is the new colour Rgb(0, 1, 0).
    for (int i = 0; i < count; ++i) row += {char(i), char(i >> 8), char(i * 7)};
    return Png({Header(std::uint32_t(count), 1, 8, 2), Chunk("IDAT", Stored(row)), Chunk("IEND", "")});
}

TEST_F(Formats, PngPixels) {
    const FormatCheck png = Known(PngFormat);
    // Three rows of 2 RGB pixels, each row under one of the filters: none, sub, up, average,
    // Paeth. Unfiltered, the picture is {A, B}, {B, C}, {D, A}.
    const std::string plain = "\x00\x10\x20\x30\x40\x50\x60"s + "\x00\x40\x50\x60\x70\x80\x90"s +
                              "\x00\xA0\xB0\xC0\x10\x20\x30"s;
    // The plain rows hold A = 10 20 30, B = 40 50 60, C = 70 80 90 and D = A0 B0 C0. Sub adds the
    // left pixel: 30 30 30 + A = B. Up adds the pixel above, turning {A, B} into {B, C}. Average
    // adds the floor of (left + up) / 2. In the third row, the first pixel has left 0 and up B, so
    // A0 B0 C0 = D. The second has left D and up C; their mean is 88 98 A8, and 88 + 88 = 0x110
    // wraps to 10, giving A.
    const std::string filtered = "\x01\x10\x20\x30\x30\x30\x30"s +   // sub
                                 "\x02\x30\x30\x30\x30\x30\x30"s +   // up
                                 "\x03\x80\x88\x90\x88\x88\x88"s;    // average
    // Paeth adds whichever of left, up and up-left is nearest left + up - up-left, left winning
    // ties. In row 1, the second pixel has left B, up B and up-left A, predicting 70. That is
    // equally near left and up, so left B plus 30 gives C. In row 2, the second pixel has left D,
    // up C and up-left B, predicting D0. That is nearest D, and A0 + 70 wraps to 10, giving A.
    const std::string paeth = "\x00\x10\x20\x30\x40\x50\x60"s + "\x04\x30\x30\x30\x30\x30\x30"s +
                              "\x04\x60\x60\x60\x70\x70\x70"s;
    const std::vector<std::pair<int, PaletteEntry>> colours = {
        {0, Rgb(0x10, 0x20, 0x30)}, {1, Rgb(0x40, 0x50, 0x60)}, {2, Rgb(0x70, 0x80, 0x90)}, {3, Rgb(0xA0, 0xB0, 0xC0)}};
    // 2 by 3 pixels, 8 bits a channel, colour type 2 (RGB), not interlaced.
    const std::string ihdr = Header(2, 3, 8, 2);
    const std::string iend = Chunk("IEND", "");
    const std::string idat = Stored(plain);
    // Three RGBA pixels. The first two differ only in alpha, so they count as one colour and two
    // colours are read.
    std::string rgba = "\x00"s;
    for (const char* p : {"\x10\x20\x30\x00", "\x10\x20\x30\xFF", "\x40\x50\x60\x80"}) rgba += std::string(p, 4);
    // Three 16-bit pixels. The first two differ only in their low bytes, and only the high bytes
    // count, so two colours are read.
    std::string deep = "\x00"s;
    for (const char* p : {"\x10\x01\x20\x02\x30\x03", "\x10\x09\x20\x02\x30\x03", "\x40\x00\x50\x00\x60\x00"}) {
        deep += std::string(p, 6);
    }
    // The image data may be split over several IDAT chunks, an empty one included. A PLTE in an
    // RGB file does not replace the pixel colours. Refused are: another chunk between IDAT chunks,
    // greyscale, RGB at bit depth 4, filter 5, data not in zlib form, 14 of 21 row bytes, and no
    // IDAT at all.
    Run({
        {"no filter", Png({ihdr, Chunk("IDAT", idat), iend}), png, colours, 4},
        {"sub, up and average", Png({ihdr, Chunk("IDAT", Stored(plain.substr(0, 7) + filtered.substr(7, 14))), iend}),
         png, colours, 4},
        {"sub, up and average from the first row", Png({ihdr, Chunk("IDAT", Stored(filtered.substr(0, 7) + plain.substr(7))), iend}),
         png, colours, 4},
        {"Paeth", Png({ihdr, Chunk("IDAT", Stored(paeth)), iend}), png, colours, 4},
        {"the image data in three chunks, a suggested palette before it",
         Png({ihdr, Chunk("PLTE", "\x01\x02\x03"), Chunk("IDAT", idat.substr(0, 5)), Chunk("IDAT", ""),
              Chunk("IDAT", idat.substr(5)), iend}),
         png, colours, 4},
        {"RGBA: the alpha is not used", Png({Header(3, 1, 8, 6), Chunk("IDAT", Stored(rgba)), iend}), png,
         {{0, Rgb(0x10, 0x20, 0x30)}, {1, Rgb(0x40, 0x50, 0x60)}}, 2},
        {"16 bits a channel: the high bytes", Png({Header(3, 1, 16, 2), Chunk("IDAT", Stored(deep)), iend}), png,
         {{0, Rgb(0x10, 0x20, 0x30)}, {1, Rgb(0x40, 0x50, 0x60)}}, 2},
        {"256 colours", ManyColoursPng(256), png, {{255, Rgb(255, 0, 255 * 7 % 256)}}},
        {"257 colours", ManyColoursPng(257), kUnsupported},
        {"png24-272-imagemagick.png: 272 colours", Wild("png24-272-imagemagick.png"), kUnsupported},
        {"the image data cut short", Png({ihdr, Chunk("IDAT", Stored(plain.substr(0, 14))), iend}), kUnsupported},
        {"an unknown filter", Png({ihdr, Chunk("IDAT", Stored("\x05" + plain.substr(1))), iend}), kUnsupported},
        {"not zlib data", Png({ihdr, Chunk("IDAT", plain), iend}), kUnsupported},
        {"another chunk inside the image data", Png({ihdr, Chunk("IDAT", idat.substr(0, 9)), Chunk("tEXt", "a"),
                                                     Chunk("IDAT", idat.substr(9)), iend}), kUnsupported},
        {"greyscale", Png({Header(2, 3, 8, 0), Chunk("IDAT", Stored(plain)), iend}), kUnsupported},
        {"8-bit RGB of bit depth 4", Png({Header(2, 3, 4, 2), Chunk("IDAT", idat), iend}), kUnsupported},
        {"no image data", Png({ihdr, iend}), kUnsupported},
    });
    // Real files: ImageMagick's RGB, RGBA, interlaced and 16-bit images, each colour where the
    // picture first has it.
    for (const auto& [file, colours] : {std::pair{"png24-imagemagick.png", 256}, std::pair{"png32-20-imagemagick.png", 20},
                                        std::pair{"png24-16-interlaced-imagemagick.png", 16},
                                        std::pair{"png48-20-imagemagick.png", 20}}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(CheckPaletteFormat((kWild / file).string()), png);
        const Entries entries = ReadEntries(Wild(file));
        const std::vector<PaletteEntry> made = MadeWith(colours);
        // Each entry must equal the colour as made, in order of first appearance, and be black
        // beyond the count; the interlaced and 16-bit files are held to the same rule.
        for (int i = 0; i < 256; ++i) ASSERT_EQ(entries[i], i < colours ? made[i] : Rgb(0, 0, 0)) << "entry " << i;
    }
}

// ---------------------------------------------------------------------------------------------
// Adobe swatch exchange

std::string Ase(const std::vector<std::string>& blocks, int version = 1) {
    // "ASEF", then the version as two big-endian 16-bit halves, `version` and 0, then the
    // big-endian block count, which a caller may later make disagree with the blocks.
    const std::uint32_t n = std::uint32_t(blocks.size());
    std::string bytes = "ASEF"s + char(0) + char(version) + "\0\0"s + std::string{char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
    for (const auto& b : blocks) bytes += b;
    return bytes;
}

// A big-endian 16-bit type and 32-bit body length, then the body. The cases use type 0x0001 for
// colours and 0xC001 and 0xC002 around a group.
std::string Block(std::uint16_t type, const std::string& body) {
    const std::uint32_t n = std::uint32_t(body.size());
    return std::string{char(type >> 8), char(type)} + std::string{char(n >> 24), char(n >> 16), char(n >> 8), char(n)} + body;
}

std::string Swatch(const std::string& model, const std::vector<float>& values) {
    // A name length of 2 UTF-16 units, then "x" and its terminator in big-endian UTF-16, then the
    // four-character model such as "RGB " or "CMYK".
    std::string body = "\x00\x02\x00x\x00\x00"s + model;  // the name "x"
    for (float v : values) {
        std::uint32_t bits = 0;
        // The float's bits are copied out and written high byte first.
        std::memcpy(&bits, &v, sizeof bits);
        body += std::string{char(bits >> 24), char(bits >> 16), char(bits >> 8), char(bits)};
    }
    // The two bytes after the values are the colour type.
    return Block(0x0001, body + "\x00\x02"s);
}

TEST_F(Formats, AdobeSwatchExchange) {
    const FormatCheck ase = Known(AseFormat);
    const std::string group = Block(0xC001, "\x00\x02\x00g\x00\x00"s);
    const std::string groupEnd = Block(0xC002, "");
    // Gray 0.5 reads as 128, so values are scaled by 255 and rounded, 127.5 going up. RGB outside
    // 0 to 1 is clamped: -1 gives 0, 2 gives 255, and 0.2 gives 51. Refused are: HSB, too few
    // values, an unknown block type, a count of 2 written at byte 11 over one block, and a
    // 70000-byte group block.
    Run({
        {"palette_simple.ase: RGB, CMYK, LAB", Wild("palette_simple.ase"), ase,
         {{0, Rgb(0, 255, 34)}, {1, Rgb(125, 204, 38)}}, 3},
        {"ADG3-CMYK.ase: CMYK in groups", Wild("ADG3-CMYK.ase"), ase, {{0, Rgb(189, 8, 40)}, {1, Rgb(235, 20, 0)}}, 61},
        {"control.ase: a group", Wild("control.ase"), ase, {{0, Rgb(255, 255, 255)}}},
        {"wisteric-17.ase: 17 colours", Wild("wisteric-17.ase"), ase, {{0, Rgb(201, 218, 184)}}, 17},
        {"color-cubes.ase: 329 colours give the first 256", Wild("color-cubes.ase"), ase, {{0, Rgb(255, 191, 191)}}},
        {"Gray", Ase({Swatch("Gray", {0.5f}), Swatch("Gray", {1.0f})}), ase,
         {{0, Rgb(128, 128, 128)}, {1, Rgb(255, 255, 255)}}, 2},
        {"RGB out of range is clamped", Ase({group, Swatch("RGB ", {-1.0f, 2.0f, 0.2f}), groupEnd}), ase,
         {{0, Rgb(0, 255, 51)}}, 1},
        {"unsupported_version.ase: version 0.1", Wild("unsupported_version.ase"), kUnsupported},
        {"an unknown colour model", Ase({Swatch("HSB ", {0.1f, 0.2f, 0.3f})}), kUnsupported},
        {"fewer values than the model has", Ase({Swatch("CMYK", {0.1f, 0.2f, 0.3f})}), kUnsupported},
        {"an unknown block", Ase({Block(0x0002, "xx")}), kUnsupported},
        {"a block cut short", Ase({Swatch("RGB ", {0.1f, 0.2f, 0.3f})}).substr(0, 30), kUnsupported},
        {"more blocks counted than there are", Ase({Swatch("RGB ", {0.1f, 0.2f, 0.3f})}).replace(11, 1, "\x02"),
         kUnsupported},
        {"a group block past 64 KiB", Ase({Block(0xC001, std::string(70000, 'g')), Swatch("Gray", {1.0f})}), kUnsupported},
    });
    // LAB against the D50 white point: the colours another program converted the same
    // swatches to, within one step.
    const Entries lab = ReadEntries(Wild("3M-Scotchlite-580_680.ase"));
    const Entries converted = ReadEntries(Wild("3M-Scotchlite-580_680.gpl"));
    // Each of the 11 LAB swatches may differ from the other program's conversion by at most one in
    // each channel.
    for (int i = 0; i < 11; ++i) {
        EXPECT_LE(std::abs(lab[i].Red - converted[i].Red), 1) << i;
        EXPECT_LE(std::abs(lab[i].Green - converted[i].Green), 1) << i;
        EXPECT_LE(std::abs(lab[i].Blue - converted[i].Blue), 1) << i;
    }
}

// ---------------------------------------------------------------------------------------------
// The writers

class Writers : public ::testing::Test {
protected:
    void SetUp() override {
        // Colour i carries i, 255 - i and 3i mod 256 in its low, middle and high bytes. The middle
        // byte differs for each i, so all 256 colours are distinct.
        for (int i = 0; i < 256; ++i) colors[i] = PaletteColor(i | (255 - i) << 8 | (i * 3 % 256) << 16);
    }
    // Writes the fixture colours through StandardFileAccess. The detector must then name the same
    // format, and the reader must give back every colour exactly. The file's bytes are returned
    // for comparison.
    std::string Save(const std::string& name, const PaletteFormatInfo& format) {
        const fs::path file = folder.Path() / name;
        EXPECT_EQ(WritePaletteFile(file.string(), colors, format, StandardFileAccess()), FileResult::Ok);
        EXPECT_EQ(CheckPaletteFormat(file.string()), Known(format));
        const ReadOutcome read = Read(file);
        EXPECT_EQ(read.result, FileResult::Ok);
        // The comparison is on packed PaletteColor values, through EntryToColor.
        for (int i = 0; i < 256; ++i) EXPECT_EQ(EntryToColor(read.entries[i]), colors[i]) << "entry " << i;
        return ReadBytes(file);
    }
    TempFolder folder;
    // Filled by SetUp; a test may change entries before calling Save.
    PaletteColor colors[256];
};

TEST_F(Writers, EachFormatIsWrittenByteForByteAndReadBack) {
    // A three-line header, then each colour as decimal red, green and blue, every line ending CR
    // LF.
    std::string jasc = "JASC-PAL\r\n0100\r\n256\r\n";
    // 768 bytes of red, green and blue, with no count after them.
    std::string act;
    // The name line comes from the file name without its extension, spaces kept.
    std::string gpl = "GIMP Palette\nName: skin colours\nColumns: 16\n#\n";
    for (int i = 0; i < 256; ++i) {
        const PaletteEntry e = ColorToEntry(colors[i]);
        jasc += std::to_string(e.Red) + " " + std::to_string(e.Green) + " " + std::to_string(e.Blue) + "\r\n";
        act += std::string{char(e.Red), char(e.Green), char(e.Blue)};
        char line[40];
        // Each value right-aligned in three columns, then a tab and "Index" with the entry number,
        // lines ending LF.
        std::snprintf(line, sizeof line, "%3d %3d %3d\tIndex %d\n", e.Red, e.Green, e.Blue, i);
        gpl += line;
    }
    EXPECT_EQ(Save("out.pal", JascFormat), jasc);
    EXPECT_EQ(Save("out.act", ActFormat), act);
    EXPECT_EQ(Save("skin colours.gpl", GplFormat), gpl);
    const std::string riff = Save("riff.pal", RiffFormat);
    // 24 header bytes and 256 four-byte entries: 24 + 1024 = 1048.
    EXPECT_EQ(riff.size(), 1048u);
    EXPECT_EQ(riff.substr(0, 4), "RIFF");
}

// The program's own colour tables reopen as colour tables, whatever their first colours spell.
TEST_F(Writers, ColorTablesReopenWhateverTheirFirstColoursSpell) {
    // The first two colours are the first six bytes of a written table, three bytes each. Each
    // pair here makes those bytes begin like another format or a ";" line, yet Save still demands
    // that the file be detected as a colour table and read back whole.
    const struct {
        const char* name;
        PaletteColor first, second;
    } starts[] = {
        {"#3B2F2F: \";/\"", 0x2F2F3B, 0},
        {"\"BM\"", 0x004D42, 0},
        {"\"RIFF\"", 0x464952, 0x000046},
        {"\"JASC\"", 0x53414A, 0x0A0D43},
        {"\"GIMP Palette\"", 0x4D4947, 0x615020},
    };
    for (const auto& start : starts) {
        SCOPED_TRACE(start.name);
        colors[0] = start.first;
        colors[1] = start.second;
        Save("start.act", ActFormat);
    }
}

// A failed save of any format leaves the old file as it was and no file of its own.
TEST_F(Writers, AFailedSaveOfAnyFormatKeepsTheOldFile) {
    // Every call goes to StandardFileAccess except Replace, which always reports failure; so the
    // save's Replace step fails while every other file operation works.
    class RefusingReplace : public FileAccess {
    public:
        std::FILE* OpenForReading(const std::string& p) override { return StandardFileAccess().OpenForReading(p); }
        std::FILE* CreateNew(const std::string& p, CreateOutcome& o) override { return StandardFileAccess().CreateNew(p, o); }
        std::FILE* OpenForWriting(const std::string& p) override { return StandardFileAccess().OpenForWriting(p); }
        bool Remove(const std::string& p) override { return StandardFileAccess().Remove(p); }
        ReplaceOutcome Replace(const std::string&, const std::string&) override { return ReplaceOutcome::Failed; }
    } refusing;
    for (const PaletteFormatInfo* format : {&RiffFormat, &JascFormat, &ActFormat, &GplFormat}) {
        SCOPED_TRACE(format->Name);
        // The target is written afresh each round, 18 bytes that the failed save must leave as
        // they were.
        const fs::path target = folder.Write("keep.pal", "the user's palette");
        EXPECT_EQ(WritePaletteFile(target.string(), colors, *format, refusing), FileResult::WriteFailed);
        EXPECT_EQ(ReadBytes(target), "the user's palette");
        // The listing gives each file with its size. Only the original 18-byte keep.pal may
        // remain, so nothing written along the way is left behind.
        EXPECT_EQ(folder.Listing(), std::set<std::string>{"keep.pal 18"});
    }
}

// The dialogs' filters and the format a save writes, all from the table of formats.
TEST(FormatTable, GivesTheDialogsFiltersAndTheSavedFormat) {
    // Descriptions and patterns alternate, separated by "|". ImportFilterIndexFor below counts
    // these pairs from 1.
    EXPECT_EQ(ImportFilter(),
              "Palette (*.pal)|*.pal|Photoshop color table (*.act)|*.act|GIMP palette (*.gpl)|*.gpl|"
              "Paint.NET palette (*.txt)|*.txt|Hex palette (*.hex)|*.hex|Adobe swatch exchange (*.ase)|*.ase|"
              "Bitmap (*.bmp)|*.bmp|PNG image (*.png)|*.png|All files (*.*)|*.*");
    EXPECT_EQ(SaveFilter(),
              "Palette (*.pal)|*.pal|JASC palette (*.pal)|*.pal|Photoshop color table (*.act)|*.act|"
              "GIMP palette (*.gpl)|*.gpl|Skin bitmap (*.bmp)|*.bmp");
    // `type` is the save filter's index, counted from 1. An .act, .gpl or .bmp extension, in any
    // case, decides the format whatever the type. With .pal, .txt or no extension the type
    // decides, type 5 always gives a bitmap, and a type past the list, 9, gives RIFF. The dot in
    // "skins.v2" belongs to a folder, not an extension.
    const struct {
        const char* name;
        int type;
        const PaletteFormatInfo* format;
    } saves[] = {
        {"C:\\skins\\red.pal", 1, &RiffFormat},   {"C:\\skins\\red.pal", 2, &JascFormat},
        {"C:\\skins\\red.pal", 3, &ActFormat},    {"C:\\skins\\red", 4, &GplFormat},
        {"C:\\skins\\red.ACT", 1, &ActFormat},    {"C:\\skins\\red.gpl", 2, &GplFormat},
        {"C:\\skins.v2\\red", 2, &JascFormat},    {"C:\\skins\\red.txt", 3, &ActFormat},
        {"C:\\skins\\red.pal", 9, &RiffFormat},  {"C:\\skins\\red", 5, &BmpFormat},
        {"C:\\skins\\red.Bmp", 1, &BmpFormat},    {"C:\\skins\\red.pal", 5, &BmpFormat},
    };
    for (const auto& s : saves) {
        EXPECT_EQ(&SaveFormatFor(s.name, s.type), s.format) << s.name << " as type " << s.type;
    }
    // Counted from 1 into the import filter: .pal is 1, .act 2, .gpl 3 and .bmp 7, in any case. A
    // name whose only dot is in a folder gets 1.
    EXPECT_EQ(ImportFilterIndexFor("C:\\a\\b.pal"), 1);
    EXPECT_EQ(ImportFilterIndexFor("C:\\a\\b.GPL"), 3);
    EXPECT_EQ(ImportFilterIndexFor("C:\\a\\skin.bmp"), 7);
    EXPECT_EQ(ImportFilterIndexFor("C:\\a\\b.act"), 2);
    EXPECT_EQ(ImportFilterIndexFor("C:\\a.b\\c"), 1);
}

}  // namespace
