// Skins: 8-bit bitmaps written by other programs (tests/palettes) and small ones made here.
// The palette is written into their colour table with every other byte kept, their pixels are
// decoded as palette indices, and every file that is not such a bitmap is refused untouched.
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "PaletteTestSupport.h"
#include "palettefiles/SkinBitmap.h"

namespace {

const fs::path kWild = WILD_PALETTE_DIR;

// A test name made of a case's description: its letters and digits, the rest as '_', up to a dot.
std::string CaseName(const char* description) {
    std::string name;
    for (const char* p = description; *p && *p != '.'; ++p) name += std::isalnum(std::uint8_t(*p)) ? *p : '_';
    return name;
}

std::uint32_t Le32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | std::uint8_t(bytes[at + std::size_t(i)]);
    return value;
}

void PutLe32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + std::size_t(i)] = char(value >> (8 * i));
}

// The palette written in these tests: every entry its own colour.
PaletteColor Written(int i) { return PaletteColor((i * 7 + 1) & 0xFF) | PaletteColor(255 - i) << 8 | PaletteColor(i ^ 0x5A) << 16; }

struct Palette {
    PaletteColor colors[256];
    Palette() {
        for (int i = 0; i < 256; ++i) colors[i] = Written(i);
    }
};

// The colour table of the bitmap `bytes`, 256 four-byte entries from `at`, as the palette.
bool TableIsWritten(const std::string& bytes, std::size_t at) {
    for (int i = 0; i < 256; ++i) {
        const PaletteEntry e = ColorToEntry(Written(i));
        const std::size_t p = at + 4 * std::size_t(i);
        if (std::uint8_t(bytes[p]) != e.Blue || std::uint8_t(bytes[p + 1]) != e.Green ||
            std::uint8_t(bytes[p + 2]) != e.Red || bytes[p + 3] != 0) {
            return false;
        }
    }
    return true;
}

using FilePtr = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;
FilePtr Open(const fs::path& file) { return FilePtr(std::fopen(file.string().c_str(), "rb"), std::fclose); }

FileResult Decode(const fs::path& file, SkinPixels& pixels) {
    const FilePtr in = Open(file);
    return in ? ReadSkinPixels(in.get(), pixels) : FileResult::ReadFailed;
}

// The colours the pictures of tests/palettes/make-bitmaps.sh have at pixel i (row by row).
PaletteEntry Colours256(int i) { return Rgb((37 * i) % 256, 255 - i, (7 * i + 3) % 256); }
PaletteEntry Colours16(int i) { return Rgb(16 * (i % 16), 255 - 16 * (i % 16), 128); }
PaletteEntry Colours2(int i) { return i % 2 ? Rgb(250, 40, 10) : Rgb(5, 20, 90); }

struct WildSkin {
    const char* File;
    std::uint32_t Entries;  // of its colour table
    PaletteEntry (*Colour)(int i);
};

void PrintTo(const WildSkin& s, std::ostream* os) { *os << s.File; }

class WildSkinTest : public ::testing::TestWithParam<WildSkin> {};

}  // namespace

// Each skin's pixels, looked up in its own colour table, are the picture it was made from:
// uncompressed and RLE8, bottom-up and top-down, with a 40- and a 124-byte header.
TEST_P(WildSkinTest, DecodesToThePictureItWasMadeFrom) {
    const WildSkin& skin = GetParam();
    SkinPixels pixels;
    ASSERT_EQ(Decode(kWild / skin.File, pixels), FileResult::Ok);
    ASSERT_EQ(pixels.Width, 16);
    ASSERT_EQ(pixels.Height, 16);
    const ReadOutcome table = Read(kWild / skin.File);
    ASSERT_EQ(table.result, FileResult::Ok);
    for (int i = 0; i < 256; ++i) {
        const int index = pixels.At(i % 16, i / 16);
        ASSERT_LT(std::uint32_t(index), skin.Entries) << "pixel " << i;
        ASSERT_EQ(table.entries[std::size_t(index)], skin.Colour(i)) << "pixel " << i;
    }
}

// The palette goes into the table and nothing else changes: the headers' bytes, every pixel
// byte and whatever follows. A short table grows to 256 entries, and only then do the file
// size, the pixel offset and the used-colour count change, to match.
TEST_P(WildSkinTest, WritingThePaletteChangesOnlyTheTable) {
    const WildSkin& skin = GetParam();
    TempFolder folder;
    const std::string before = ReadBytes(kWild / skin.File);
    const fs::path target = folder.Write("skin.bmp", before);
    SkinPixels pixelsBefore;
    ASSERT_EQ(Decode(target, pixelsBefore), FileResult::Ok);

    Palette palette;
    ASSERT_EQ(WritePaletteFile(target.string(), palette.colors, BmpFormat, StandardFileAccess()),
              FileResult::Ok);
    const std::string after = ReadBytes(target);
    const std::uint32_t growth = (256 - skin.Entries) * 4;
    const std::size_t tableStart = 14 + Le32(before, 14);
    const std::size_t oldTableEnd = tableStart + 4 * skin.Entries;
    ASSERT_EQ(after.size(), before.size() + growth);

    std::string expectedHead = before.substr(0, tableStart);
    if (growth > 0) {
        PutLe32(expectedHead, 2, std::uint32_t(after.size()));
        PutLe32(expectedHead, 10, Le32(before, 10) + growth);
        PutLe32(expectedHead, 14 + 32, 256);
    }
    EXPECT_EQ(after.substr(0, tableStart), expectedHead);
    EXPECT_TRUE(TableIsWritten(after, tableStart));
    EXPECT_TRUE(after.substr(tableStart + 1024) == before.substr(oldTableEnd)) << "everything after the table";

    const ReadOutcome read = Read(target);
    ASSERT_EQ(read.result, FileResult::Ok);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(read.entries[std::size_t(i)], ColorToEntry(Written(i))) << i;
    SkinPixels pixelsAfter;
    ASSERT_EQ(Decode(target, pixelsAfter), FileResult::Ok);
    EXPECT_EQ(pixelsAfter.Indices, pixelsBefore.Indices);
    EXPECT_EQ(folder.Listing().size(), 1u) << "no stray file";
}

INSTANTIATE_TEST_SUITE_P(
    Skins, WildSkinTest,
    ::testing::Values(WildSkin{"bmp8-imagemagick.bmp", 256, Colours256}, WildSkin{"bmp8-rle-imagemagick.bmp", 256, Colours256},
                      WildSkin{"bmp8-topdown.bmp", 256, Colours256}, WildSkin{"bmp8-v5-imagemagick.bmp", 256, Colours256},
                      WildSkin{"bmp8-16-pillow.bmp", 16, Colours16}, WildSkin{"bmp8-2-pillow.bmp", 2, Colours2}),
    [](const ::testing::TestParamInfo<WildSkin>& info) { return CaseName(info.param.File); });

// ---------------------------------------------------------------------------------------------
// Skins made here

namespace {

// An 8-bit bitmap: the file header, an info header of `infoSize` bytes, a table of `entries`
// entries (entry k is (k, k, k)), then `pixels` as they are stored.
std::string Bitmap(std::int32_t width, std::int32_t height, std::uint32_t compression, std::uint32_t entries,
                   const std::string& pixels, std::uint32_t infoSize = 40) {
    std::string bytes(14 + infoSize, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    const std::uint32_t offset = 14 + infoSize + 4 * entries;
    PutLe32(bytes, 2, offset + std::uint32_t(pixels.size()));
    PutLe32(bytes, 10, offset);
    PutLe32(bytes, 14, infoSize);
    PutLe32(bytes, 18, std::uint32_t(width));
    PutLe32(bytes, 22, std::uint32_t(height));
    bytes[26] = 1;
    bytes[28] = 8;
    PutLe32(bytes, 30, compression);
    PutLe32(bytes, 34, std::uint32_t(pixels.size()));
    PutLe32(bytes, 46, entries == 256 ? 0 : entries);
    for (std::uint32_t k = 0; k < entries; ++k) bytes += std::string{char(k), char(k), char(k), '\0'};
    return bytes + pixels;
}

std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    for (int v : values) bytes += char(v);
    return bytes;
}

// The indices of a decoded picture, row by row from the top.
std::vector<std::uint8_t> Rows(std::initializer_list<std::initializer_list<int>> rows) {
    std::vector<std::uint8_t> out;
    for (const auto& row : rows) {
        for (int v : row) out.push_back(std::uint8_t(v));
    }
    return out;
}

struct DecodeCase {
    const char* Name;
    std::string File;
    FileResult Status;
    std::vector<std::uint8_t> Indices;  // when Ok: 4 x 2
};

void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.Name; }

class SkinDecodeTest : public ::testing::TestWithParam<DecodeCase> {};

}  // namespace

TEST_P(SkinDecodeTest, DecodesOrRefuses) {
    const DecodeCase& c = GetParam();
    TempFolder folder;
    const fs::path file = folder.Write("skin.bmp", c.File);
    SkinPixels pixels;
    pixels.Width = 99;
    ASSERT_EQ(Decode(file, pixels), c.Status);
    if (c.Status == FileResult::Ok) {
        EXPECT_EQ(pixels.Width, 4);
        EXPECT_EQ(pixels.Height, 2);
        EXPECT_EQ(pixels.Indices, c.Indices);
    } else {
        EXPECT_EQ(pixels.Width, 99) << "left as it was";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Made, SkinDecodeTest,
    ::testing::Values(
        // Bottom-up rows padded to four bytes; top-down the same bytes the other way up.
        DecodeCase{"uncompressed bottom-up", Bitmap(4, 2, 0, 256, Bytes({5, 6, 7, 8, 1, 2, 3, 4})), FileResult::Ok,
                   Rows({{1, 2, 3, 4}, {5, 6, 7, 8}})},
        DecodeCase{"uncompressed top-down", Bitmap(4, -2, 0, 256, Bytes({5, 6, 7, 8, 1, 2, 3, 4})), FileResult::Ok,
                   Rows({{5, 6, 7, 8}, {1, 2, 3, 4}})},
        DecodeCase{"rows past the end of the file", Bitmap(4, 2, 0, 256, Bytes({5, 6, 7, 8, 1, 2, 3})),
                   FileResult::Unsupported, {}},
        // RLE8: a run, an end of line, an absolute run of three with its pad byte, the end.
        DecodeCase{"RLE8 runs and absolute runs", Bitmap(4, 2, 1, 16, Bytes({4, 9, 0, 0, 0, 3, 1, 2, 3, 0, 0, 1})),
                   FileResult::Ok, Rows({{1, 2, 3, 0}, {9, 9, 9, 9}})},
        DecodeCase{"RLE8 top-down", Bitmap(4, -2, 1, 16, Bytes({4, 9, 0, 0, 0, 3, 1, 2, 3, 0, 0, 1})),
                   FileResult::Ok, Rows({{9, 9, 9, 9}, {1, 2, 3, 0}})},
        // A run longer than the row is cut at its end; a move skips pixels, which stay 0.
        DecodeCase{"RLE8 run past the row and a move", Bitmap(4, 2, 1, 16, Bytes({200, 7, 0, 0, 0, 2, 2, 0, 2, 6, 0, 1})),
                   FileResult::Ok, Rows({{0, 0, 6, 6}, {7, 7, 7, 7}})},
        DecodeCase{"RLE8 ended by its last end of line", Bitmap(4, 2, 1, 16, Bytes({4, 1, 0, 0, 4, 2, 0, 0})),
                   FileResult::Ok, Rows({{2, 2, 2, 2}, {1, 1, 1, 1}})},
        DecodeCase{"RLE8 that stops before its end", Bitmap(4, 2, 1, 16, Bytes({4, 1, 0, 0})), FileResult::Unsupported, {}},
        DecodeCase{"RLE8 cut inside an absolute run", Bitmap(4, 2, 1, 16, Bytes({0, 4, 1, 2})), FileResult::Unsupported, {}},
        DecodeCase{"RLE8 cut inside a move", Bitmap(4, 2, 1, 16, Bytes({0, 2, 1})), FileResult::Unsupported, {}},
        DecodeCase{"wider than 4096", Bitmap(4097, 1, 1, 16, Bytes({0, 1})), FileResult::Unsupported, {}},
        DecodeCase{"taller than 4096", Bitmap(1, -4097, 1, 16, Bytes({0, 1})), FileResult::Unsupported, {}},
        DecodeCase{"the height of no row count", Bitmap(4, INT32_MIN, 1, 16, Bytes({0, 1})), FileResult::Unsupported, {}},
        DecodeCase{"no width", Bitmap(0, 2, 0, 16, ""), FileResult::Unsupported, {}},
        DecodeCase{"4 bits a pixel", [] {
                       std::string b = Bitmap(4, 2, 0, 16, Bytes({0x12, 0x34, 0, 0, 0x56, 0x78, 0, 0}));
                       b[28] = 4;
                       return b;
                   }(), FileResult::Unsupported, {}},
        DecodeCase{"a table of more than 256 entries", [] {
                       std::string b = Bitmap(4, 2, 0, 256, Bytes({1, 2, 3, 4, 5, 6, 7, 8}));
                       PutLe32(b, 46, 257);
                       return b;
                   }(), FileResult::Unsupported, {}},
        DecodeCase{"pixels that start inside the table", [] {
                       std::string b = Bitmap(4, 2, 0, 16, Bytes({1, 2, 3, 4, 5, 6, 7, 8}));
                       PutLe32(b, 10, 14 + 40 + 60);
                       return b;
                   }(), FileResult::Unsupported, {}},
        DecodeCase{"a pixel offset past the file", [] {
                       std::string b = Bitmap(4, 2, 1, 16, Bytes({0, 1}));
                       PutLe32(b, 10, 0xFFFFFFF0u);
                       return b;
                   }(), FileResult::Unsupported, {}},
        DecodeCase{"cut inside the info header", Bitmap(4, 2, 0, 16, "").substr(0, 30), FileResult::Unsupported, {}}),
    [](const ::testing::TestParamInfo<DecodeCase>& info) { return CaseName(info.param.Name); });

// A 4096 x 4096 skin in RLE8 from a few bytes: the largest picture there is, decoded whole.
TEST(SkinDecode, TheLargestSkinDecodes) {
    TempFolder folder;
    std::string runs;
    for (int row = 0; row < 4096; ++row) {
        for (int k = 0; k < 16; ++k) runs += Bytes({255, row & 0xFF, 1, (row + 1) & 0xFF});
        runs += Bytes({0, 0});
    }
    const fs::path file = folder.Write("big.bmp", Bitmap(4096, 4096, 1, 256, runs + Bytes({0, 1})));
    SkinPixels pixels;
    ASSERT_EQ(Decode(file, pixels), FileResult::Ok);
    ASSERT_EQ(pixels.Indices.size(), 4096u * 4096u);
    EXPECT_EQ(pixels.At(0, 4095), 0) << "the first row stored is the bottom one";
    EXPECT_EQ(pixels.At(254, 0), 4095 & 0xFF);
    EXPECT_EQ(pixels.At(255, 0), 4096 & 0xFF);
}

// A table of 16 entries in a 124-byte header with a colour profile stored after the pixels:
// the profile's offset (from the info header) moves with it.
TEST(SkinWrite, AProfileAfterTheTableMovesWithIt) {
    TempFolder folder;
    std::string bytes = Bitmap(4, 2, 0, 16, Bytes({1, 2, 3, 4, 5, 6, 7, 8}), 124);
    const std::string profile = "profile bytes";
    const std::uint32_t profileAt = std::uint32_t(bytes.size()) - 14;
    bytes += profile;
    PutLe32(bytes, 2, std::uint32_t(bytes.size()));
    PutLe32(bytes, 14 + 56, 0x4D424544);  // embedded
    PutLe32(bytes, 14 + 112, profileAt);
    PutLe32(bytes, 14 + 116, std::uint32_t(profile.size()));
    const fs::path target = folder.Write("skin.bmp", bytes);
    Palette palette;
    ASSERT_EQ(WritePaletteFile(target.string(), palette.colors, BmpFormat, StandardFileAccess()),
              FileResult::Ok);
    const std::string after = ReadBytes(target);
    const std::uint32_t moved = Le32(after, 14 + 112);
    EXPECT_EQ(moved, profileAt + 240 * 4);
    EXPECT_EQ(after.substr(14 + moved, profile.size()), profile);
}

// A name that is not taken gets a 16 x 16 swatch whose pixel i is index i.
TEST(SkinWrite, ANewNameGetsASwatchOfTheIndices) {
    TempFolder folder;
    const fs::path target = folder.Path() / "new.bmp";
    Palette palette;
    ASSERT_EQ(WritePaletteFile(target.string(), palette.colors, BmpFormat, StandardFileAccess()),
              FileResult::Ok);
    const std::string bytes = ReadBytes(target);
    ASSERT_EQ(bytes.size(), 14u + 40 + 1024 + 256);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(Le32(bytes, 2), bytes.size());
    EXPECT_EQ(Le32(bytes, 10), 14u + 40 + 1024);
    EXPECT_TRUE(TableIsWritten(bytes, 54));
    SkinPixels pixels;
    ASSERT_EQ(Decode(target, pixels), FileResult::Ok);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(pixels.At(i % 16, i / 16), i);
    EXPECT_EQ(CheckPaletteFormat(target.string()), Known(BmpFormat));
    EXPECT_EQ(folder.Listing().size(), 1u);
}

namespace {

struct RefusedCase {
    const char* Name;
    std::function<std::string()> Bytes;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.Name; }

class SkinRefusedTest : public ::testing::TestWithParam<RefusedCase> {};

std::string Wild(const char* name) { return ReadBytes(kWild / name); }

}  // namespace

// A file that is not an 8-bit bitmap whole to its last pixel is left byte for byte as it was,
// with no file of the save's beside it.
TEST_P(SkinRefusedTest, IsLeftExactlyAsItWas) {
    TempFolder folder;
    const std::string before = GetParam().Bytes();
    const fs::path target = folder.Write("skin.bmp", before);
    const std::set<std::string> listing = folder.Listing();
    Palette palette;
    EXPECT_EQ(WritePaletteFile(target.string(), palette.colors, BmpFormat, StandardFileAccess()),
              FileResult::WriteFailed);
    EXPECT_TRUE(ReadBytes(target) == before);
    EXPECT_EQ(folder.Listing(), listing);
}

INSTANTIATE_TEST_SUITE_P(
    NotSkins, SkinRefusedTest,
    ::testing::Values(RefusedCase{"24 bits", [] { return Wild("bmp24-imagemagick.bmp"); }},
                      RefusedCase{"4 bits", [] { return Wild("bmp4-imagemagick.bmp"); }},
                      RefusedCase{"1 bit", [] { return Wild("bmp1-imagemagick.bmp"); }},
                      RefusedCase{"OS/2 header", [] { return Wild("bmp8-os2-imagemagick.bmp"); }},
                      RefusedCase{"last pixel row cut short", [] {
                                      const std::string b = Wild("bmp8-imagemagick.bmp");
                                      return b.substr(0, b.size() - 1);
                                  }},
                      RefusedCase{"RLE8 cut short", [] {
                                      const std::string b = Wild("bmp8-rle-imagemagick.bmp");
                                      return b.substr(0, b.size() - 100);
                                  }},
                      RefusedCase{"table cut short", [] { return Wild("bmp8-16-pillow.bmp").substr(0, 80); }},
                      RefusedCase{"a RIFF palette", [] { return ReadBytes(kWild / "DB16.pal"); }},
                      RefusedCase{"empty", [] { return std::string(); }}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return CaseName(info.param.Name); });
