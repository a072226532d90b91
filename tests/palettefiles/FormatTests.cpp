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

const fs::path kWild = WILD_PALETTE_DIR;

std::string Wild(const char* name) {
    const std::string bytes = ReadBytes(kWild / name);
    if (bytes.empty()) throw std::runtime_error(std::string("no test palette ") + name);
    return bytes;
}

// A case: a file's bytes and what reading it must give. `known` lists entries by index; every
// entry from `blackFrom` on must be black (-1: not checked).
struct Case {
    std::string name;
    std::string bytes;
    FormatCheck check;
    std::vector<std::pair<int, PaletteEntry>> known = {};
    int blackFrom = -1;
};

class Formats : public ::testing::Test {
protected:
    // Reads each case's bytes as a file: the format check and the reader agree, a refused file
    // leaves the caller's entries untouched, a read one gives its known entries.
    void Run(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const fs::path file = folder.Write("palette", c.bytes);
            EXPECT_EQ(CheckPaletteFormat(file.string()), c.check);
            const ReadOutcome read = Read(file);
            if (c.check.Outcome != CheckOutcome::Known) {
                EXPECT_EQ(read.result, FileResult::ReadFailed);
                for (const auto& e : read.entries) ASSERT_EQ(e, kStale);
                continue;
            }
            ASSERT_EQ(read.result, FileResult::Ok);
            for (const auto& [index, entry] : c.known) EXPECT_EQ(read.entries[index], entry) << "entry " << index;
            if (c.blackFrom >= 0) {
                for (int i = c.blackFrom; i < 256; ++i) ASSERT_EQ(read.entries[i], Rgb(0, 0, 0)) << "entry " << i;
                if (c.blackFrom > 0) {
                    EXPECT_NE(read.entries[c.blackFrom - 1], Rgb(0, 0, 0)) << "the last colour";
                }
            }
        }
    }

    Entries ReadEntries(const std::string& bytes) {
        const ReadOutcome read = Read(folder.Write("palette", bytes));
        EXPECT_EQ(read.result, FileResult::Ok);
        return read.entries;
    }

    TempFolder folder;
};

std::string Lines(const std::vector<std::string>& lines, const std::string& end = "\n") {
    std::string text;
    for (const auto& line : lines) text += line + end;
    return text;
}

// The colours the test bitmaps and PNG images were made with (tests/palettes/make-bitmaps.sh).
std::vector<PaletteEntry> MadeWith(int colours) {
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

std::set<std::uint32_t> AsSet(const std::vector<PaletteEntry>& entries) {
    std::set<std::uint32_t> set;
    for (const auto& e : entries) set.insert(EntryToColor(e));
    return set;
}

// ---------------------------------------------------------------------------------------------
// Photoshop color table

std::string ColorTable(int entries, const std::string& tail = "") {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += i < entries ? std::string{char(i), char(255 - i), char(i ^ 0x5A)} : "\0\0\0"s;
    return bytes + tail;
}

TEST_F(Formats, PhotoshopColorTable) {
    const FormatCheck act = Known(PaletteFormat::Act);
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

// ---------------------------------------------------------------------------------------------
// GIMP palette

TEST_F(Formats, GimpPalette) {
    const FormatCheck gpl = Known(PaletteFormat::Gpl);
    const std::string bom = "\xEF\xBB\xBF";
    const std::vector<std::string> small = {"GIMP Palette", "Name: Small", "Columns: 4", "#", "# a comment",
                                            "255   0   0\tRed", "  0 128 255", "", "1\t2\t3\tname with  blanks"};
    const std::vector<std::pair<int, PaletteEntry>> smallColours = {
        {0, Rgb(255, 0, 0)}, {1, Rgb(0, 128, 255)}, {2, Rgb(1, 2, 3)}};
    std::vector<std::string> many = {"GIMP Palette"};
    for (int i = 0; i < 300; ++i) many.push_back(std::to_string(i % 256) + " 7 9");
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
    const FormatCheck paintNet = Known(PaletteFormat::PaintNet);
    const std::vector<std::string> small = {";paint.net Palette File", ";Colors: 3", "FF112233", "", "80ffeedd",
                                            "; more", "00010203"};
    const std::vector<std::pair<int, PaletteEntry>> smallColours = {
        {0, Rgb(0x11, 0x22, 0x33)}, {1, Rgb(0xFF, 0xEE, 0xDD)}, {2, Rgb(1, 2, 3)}};
    std::vector<std::string> many = {"; many"};
    for (int i = 0; i < 300; ++i) many.push_back("FF0000" + std::string{"0123456789ABCDEF"[i % 16], 'F'});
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
        {"seven digits", "; x\nFF00000\n", kUnsupported},
        {"not hex", "; x\nGGFF0000\n", kUnsupported},
        {"eight-digit colours with no comment first: no format of its own", "FF112233\nFF445566\n", kUnsupported},
    });
}

// ---------------------------------------------------------------------------------------------
// Hex list

TEST_F(Formats, HexList) {
    const FormatCheck hex = Known(PaletteFormat::HexList);
    const std::vector<std::string> small = {"#112233", "aabbcc", "", "  FfEeDd  "};
    const std::vector<std::pair<int, PaletteEntry>> smallColours = {
        {0, Rgb(0x11, 0x22, 0x33)}, {1, Rgb(0xAA, 0xBB, 0xCC)}, {2, Rgb(0xFF, 0xEE, 0xDD)}};
    Run({
        {"pear36.hex, from Lospec: CR LF", Wild("pear36.hex"), hex, {{0, Rgb(94, 49, 91)}, {35, Rgb(255, 181, 181)}},
         36},
        {"behr.hex: more than 256 colours give the first 256", Wild("behr.hex"), hex,
         {{0, Rgb(0xF9, 0xEC, 0xFC)}, {1, Rgb(0xF8, 0xE0, 0xFA)}}},
        {"LF", Lines(small), hex, smallColours, 3},
        {"CR LF", Lines(small, "\r\n"), hex, smallColours, 3},
        {"byte-order mark", "\xEF\xBB\xBF" + Lines(small), hex, smallColours, 3},
        {"pear36-transparency.hex: eight digits a line", Wild("pear36-transparency.hex"), kUnsupported},
        {"five digits further on", "#112233\n#12345\n", kUnsupported},
        {"not hex further on", "112233\nzzzzzz\n", kUnsupported},
    });
}

// ---------------------------------------------------------------------------------------------
// Windows bitmap

// A bitmap's bytes: the file header, an info header of `infoSize` bytes with `bits` a pixel
// and `used` colours, then `tableEntries` entries (blue, green, red, 0).
std::string Bitmap(std::uint32_t infoSize, int bits, std::uint32_t used, int tableEntries) {
    auto le32 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto le16 = [](int v) { return std::string{char(v), char(v >> 8)}; };
    std::string info = le32(infoSize) + le32(2) + le32(2) + le16(1) + le16(bits) + le32(0) + le32(0) + le32(0) +
                       le32(0) + le32(used) + le32(0);
    info.resize(infoSize, '\0');
    std::string table;
    for (int i = 0; i < tableEntries; ++i) table += {char(i ^ 0x5A), char(255 - i), char(i), '\0'};
    const std::uint32_t offset = 14 + infoSize + std::uint32_t(table.size());
    return "BM" + le32(offset + 4) + le32(0) + le32(offset) + info + table + std::string(4, '\x01');
}

TEST_F(Formats, BitmapColorTable) {
    const FormatCheck bmp = Known(PaletteFormat::Bmp);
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
        EXPECT_EQ(AsSet(std::vector<PaletteEntry>(entries.begin(), entries.begin() + c.colours)), AsSet(MadeWith(c.colours)));
        for (int i = c.colours; i < 256; ++i) ASSERT_EQ(entries[i], Rgb(0, 0, 0)) << "entry " << i;
    }
    // Pillow keeps the colours in the order they were given, and writes short tables.
    for (const int colours : {20, 16, 2}) {
        const std::string file = "bmp8-" + std::to_string(colours) + "-pillow.bmp";
        SCOPED_TRACE(file);
        const Entries entries = ReadEntries(Wild(file.c_str()));
        const std::vector<PaletteEntry> made = MadeWith(colours);
        for (int i = 0; i < 256; ++i) ASSERT_EQ(entries[i], i < colours ? made[i] : Rgb(0, 0, 0)) << "entry " << i;
    }
    Run({
        {"40-byte header, 256 entries", Bitmap(40, 8, 0, 256), bmp, {{255, Rgb(255, 0, 255 ^ 0x5A)}}},
        {"108-byte header, 3 used", Bitmap(108, 8, 3, 3), bmp, {{2, Rgb(2, 253, 2 ^ 0x5A)}}, 3},
        {"4 bits, none used: the full 16", Bitmap(40, 4, 0, 16), bmp, {{15, Rgb(15, 240, 15 ^ 0x5A)}}, 16},
        {"bmp24-imagemagick.bmp: 24 bits, no table", Wild("bmp24-imagemagick.bmp"), kUnsupported},
        {"8 bits, more used than 256", Bitmap(40, 8, 300, 256), kUnsupported},
        {"4 bits, 17 used", Bitmap(40, 4, 17, 17), kUnsupported},
        {"table past the end of the file", Bitmap(40, 8, 0, 256).substr(0, 14 + 40 + 100), kUnsupported},
        {"info header cut short", Bitmap(40, 8, 0, 256).substr(0, 30), kUnsupported},
        {"OS/2 2.x header of 64 bytes", Bitmap(64, 8, 0, 256), kUnsupported},
        {"2 bits a pixel", Bitmap(40, 2, 0, 4), kUnsupported},
        {"\"BM\" and nothing more", "BM", kUnsupported},
    });
}

// ---------------------------------------------------------------------------------------------
// PNG

std::string Chunk(const std::string& type, const std::string& data) {
    const std::uint32_t n = std::uint32_t(data.size());
    return std::string{char(n >> 24), char(n >> 16), char(n >> 8), char(n)} + type + data + "CRC!";
}

std::string Png(const std::vector<std::string>& chunks) {
    std::string bytes = "\x89PNG\r\n\x1A\n";
    for (const auto& c : chunks) bytes += c;
    return bytes;
}

TEST_F(Formats, PngPalette) {
    const FormatCheck png = Known(PaletteFormat::Png);
    const std::string ihdr = Chunk("IHDR", std::string(13, '\x03'));
    const std::string idat = Chunk("IDAT", "pixels");
    const std::string iend = Chunk("IEND", "");
    const Entries made = ReadEntries(Wild("png8-imagemagick.png"));
    EXPECT_EQ(AsSet(std::vector<PaletteEntry>(made.begin(), made.end())), AsSet(MadeWith(256)));
    Run({
        {"png8-imagemagick.png: 256 colours", Wild("png8-imagemagick.png"), png, {{0, Rgb(0, 255, 3)}}},
        {"png4-pillow.png: 4 bits, 16 colours", Wild("png4-pillow.png"), png, {{0, Rgb(240, 15, 128)}}, 16},
        {"midnight-ablaze-1x.png, from Lospec: 7 colours", Wild("midnight-ablaze-1x.png"), png,
         {{0, Rgb(255, 130, 116)}, {1, Rgb(213, 60, 106)}}, 7},
        {"sweetie-16-32x.png: 16 colours", Wild("sweetie-16-32x.png"), png, {{0, Rgb(26, 28, 44)}}, 16},
        {"pastel.png: 20 colours", Wild("pastel.png"), png, {{0, Rgb(188, 190, 241)}}, 20},
        {"chunks before the palette", Png({ihdr, Chunk("gAMA", "1234"), Chunk("PLTE", "\x01\x02\x03"), idat, iend}),
         png, {{0, Rgb(1, 2, 3)}}, 1},
        {"sunnyswamp-1x.png: true colour, no palette", Wild("sunnyswamp-1x.png"), kUnsupported},
        {"no palette before the image data", Png({ihdr, idat, Chunk("PLTE", "\x01\x02\x03"), iend}), kUnsupported},
        {"a palette of 4 bytes", Png({ihdr, Chunk("PLTE", "\x01\x02\x03\x04"), idat}), kUnsupported},
        {"a palette of 257 colours", Png({ihdr, Chunk("PLTE", std::string(771, '\x07')), idat}), kUnsupported},
        {"a chunk longer than the file", Png({ihdr}) + "\x00\x00\x10\x00gAMA12", kUnsupported},
        {"the palette cut short", Png({ihdr}) + "\x00\x00\x00\x06PLTE\x01\x02\x03", kUnsupported},
        {"no header chunk first", Png({Chunk("PLTE", "\x01\x02\x03"), idat}), kUnsupported},
        {"the signature alone", Png({}), kUnsupported},
    });
}

// ---------------------------------------------------------------------------------------------
// Adobe swatch exchange

std::string Ase(const std::vector<std::string>& blocks, int version = 1) {
    const std::uint32_t n = std::uint32_t(blocks.size());
    std::string bytes = "ASEF"s + char(0) + char(version) + "\0\0"s + std::string{char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
    for (const auto& b : blocks) bytes += b;
    return bytes;
}

std::string Block(std::uint16_t type, const std::string& body) {
    const std::uint32_t n = std::uint32_t(body.size());
    return std::string{char(type >> 8), char(type)} + std::string{char(n >> 24), char(n >> 16), char(n >> 8), char(n)} + body;
}

std::string Swatch(const std::string& model, const std::vector<float>& values) {
    std::string body = "\x00\x02\x00x\x00\x00"s + model;  // the name "x"
    for (float v : values) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        body += std::string{char(bits >> 24), char(bits >> 16), char(bits >> 8), char(bits)};
    }
    return Block(0x0001, body + "\x00\x02"s);
}

TEST_F(Formats, AdobeSwatchExchange) {
    const FormatCheck ase = Known(PaletteFormat::Ase);
    const std::string group = Block(0xC001, "\x00\x02\x00g\x00\x00"s);
    const std::string groupEnd = Block(0xC002, "");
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
    });
    // LAB against the D50 white point: the colours another program converted the same
    // swatches to, within one step.
    const Entries lab = ReadEntries(Wild("3M-Scotchlite-580_680.ase"));
    const Entries converted = ReadEntries(Wild("3M-Scotchlite-580_680.gpl"));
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
        for (int i = 0; i < 256; ++i) colors[i] = PaletteColor(i | (255 - i) << 8 | (i * 3 % 256) << 16);
    }
    std::string Save(const std::string& name, PaletteFormat format) {
        const fs::path file = folder.Path() / name;
        EXPECT_EQ(WritePaletteFile(file.string(), colors, format, StandardFileAccess()), FileResult::Ok);
        EXPECT_EQ(CheckPaletteFormat(file.string()), Known(format));
        const ReadOutcome read = Read(file);
        EXPECT_EQ(read.result, FileResult::Ok);
        for (int i = 0; i < 256; ++i) EXPECT_EQ(EntryToColor(read.entries[i]), colors[i]) << "entry " << i;
        return ReadBytes(file);
    }
    TempFolder folder;
    PaletteColor colors[256];
};

TEST_F(Writers, EachFormatIsWrittenByteForByteAndReadBack) {
    std::string jasc = "JASC-PAL\r\n0100\r\n256\r\n";
    std::string act;
    std::string gpl = "GIMP Palette\nName: skin colours\nColumns: 16\n#\n";
    for (int i = 0; i < 256; ++i) {
        const PaletteEntry e = ColorToEntry(colors[i]);
        jasc += std::to_string(e.Red) + " " + std::to_string(e.Green) + " " + std::to_string(e.Blue) + "\r\n";
        act += std::string{char(e.Red), char(e.Green), char(e.Blue)};
        char line[40];
        std::snprintf(line, sizeof line, "%3d %3d %3d\tIndex %d\n", e.Red, e.Green, e.Blue, i);
        gpl += line;
    }
    EXPECT_EQ(Save("out.pal", PaletteFormat::Jasc), jasc);
    EXPECT_EQ(Save("out.act", PaletteFormat::Act), act);
    EXPECT_EQ(Save("skin colours.gpl", PaletteFormat::Gpl), gpl);
    const std::string riff = Save("riff.pal", PaletteFormat::Riff);
    EXPECT_EQ(riff.size(), 1048u);
    EXPECT_EQ(riff.substr(0, 4), "RIFF");
}

// A failed save of any format leaves the old file as it was and no file of its own.
TEST_F(Writers, AFailedSaveOfAnyFormatKeepsTheOldFile) {
    class RefusingReplace : public FileAccess {
    public:
        std::FILE* OpenForReading(const std::string& p) override { return StandardFileAccess().OpenForReading(p); }
        std::FILE* CreateNew(const std::string& p, CreateOutcome& o) override { return StandardFileAccess().CreateNew(p, o); }
        std::FILE* OpenForWriting(const std::string& p) override { return StandardFileAccess().OpenForWriting(p); }
        bool Remove(const std::string& p) override { return StandardFileAccess().Remove(p); }
        ReplaceOutcome Replace(const std::string&, const std::string&) override { return ReplaceOutcome::Failed; }
    } refusing;
    for (const PaletteFormat format : {PaletteFormat::Riff, PaletteFormat::Jasc, PaletteFormat::Act, PaletteFormat::Gpl}) {
        SCOPED_TRACE(FormatName(format));
        const fs::path target = folder.Write("keep.pal", "the user's palette");
        EXPECT_EQ(WritePaletteFile(target.string(), colors, format, refusing), FileResult::WriteFailed);
        EXPECT_EQ(ReadBytes(target), "the user's palette");
        EXPECT_EQ(folder.Listing(), std::set<std::string>{"keep.pal 18"});
    }
}

// The dialogs' filters and the format a save writes, all from the table of formats.
TEST(FormatTable, GivesTheDialogsFiltersAndTheSavedFormat) {
    EXPECT_EQ(ImportFilter(),
              "Palette (*.pal)|*.pal|Photoshop color table (*.act)|*.act|GIMP palette (*.gpl)|*.gpl|"
              "Paint.NET palette (*.txt)|*.txt|Hex palette (*.hex)|*.hex|Adobe swatch exchange (*.ase)|*.ase|"
              "Bitmap (*.bmp)|*.bmp|PNG image (*.png)|*.png|All files (*.*)|*.*");
    EXPECT_EQ(SaveFilter(),
              "Palette (*.pal)|*.pal|JASC palette (*.pal)|*.pal|Photoshop color table (*.act)|*.act|"
              "GIMP palette (*.gpl)|*.gpl|Skin bitmap (*.bmp)|*.bmp");
    const struct {
        const char* name;
        int type;
        PaletteFormat format;
    } saves[] = {
        {"C:\\skins\\red.pal", 1, PaletteFormat::Riff},   {"C:\\skins\\red.pal", 2, PaletteFormat::Jasc},
        {"C:\\skins\\red.pal", 3, PaletteFormat::Act},    {"C:\\skins\\red", 4, PaletteFormat::Gpl},
        {"C:\\skins\\red.ACT", 1, PaletteFormat::Act},    {"C:\\skins\\red.gpl", 2, PaletteFormat::Gpl},
        {"C:\\skins.v2\\red", 2, PaletteFormat::Jasc},    {"C:\\skins\\red.txt", 3, PaletteFormat::Act},
        {"C:\\skins\\red.pal", 9, PaletteFormat::Riff},  {"C:\\skins\\red", 5, PaletteFormat::Bmp},
        {"C:\\skins\\red.Bmp", 1, PaletteFormat::Bmp},    {"C:\\skins\\red.pal", 5, PaletteFormat::Bmp},
    };
    for (const auto& s : saves) {
        EXPECT_EQ(SaveFormatFor(s.name, s.type), s.format) << s.name << " as type " << s.type;
    }
    EXPECT_EQ(ImportFilterIndexFor("C:\\a\\b.pal"), 1);
    EXPECT_EQ(ImportFilterIndexFor("C:\\a\\b.GPL"), 3);
    EXPECT_EQ(ImportFilterIndexFor("C:\\a\\skin.bmp"), 7);
    EXPECT_EQ(ImportFilterIndexFor("C:\\a\\b.act"), 2);
    EXPECT_EQ(ImportFilterIndexFor("C:\\a.b\\c"), 1);
}

}  // namespace
