// The game's own files: studio models and their texture files, WAD3 texture files and sprites,
// written here from their layouts. Their textures are listed and read, written back with only
// their own bytes changed, and every file that is not whole is refused untouched.
#include <cstring>
#include <map>
#include <vector>

#include "GameFileWriters.h"
#include "PaletteTestSupport.h"
#include "palettefiles/GameFiles.h"

using namespace gamefiles;

namespace {

// ---------------------------------------------------------------------------------------------
// What the tests compare

struct Listed {
    // Each field mirrors one TextureInfo field as Summary copies it: Transparent comes from
    // Transparent255 and Colours from PaletteColours.
    std::string Name;
    std::int32_t Width, Height;
    std::uint32_t Flags;
    bool Transparent;
    std::size_t Frames;
    std::size_t Colours;
    // Compares every field, so an EXPECT_EQ on two vectors of Listed fails on any difference in
    // name, size, flags, transparency, frame count or palette size.
    bool operator==(const Listed& o) const {
        return Name == o.Name && Width == o.Width && Height == o.Height && Flags == o.Flags &&
               Transparent == o.Transparent && Frames == o.Frames && Colours == o.Colours;
    }
};

// Found by argument-dependent lookup in this namespace, so a failing comparison prints each
// texture as one readable line instead of raw bytes.
void PrintTo(const Listed& l, std::ostream* os) {
    *os << l.Name << " " << l.Width << "x" << l.Height << " flags " << l.Flags << (l.Transparent ? " transparent" : "")
        << " frames " << l.Frames << " colours " << l.Colours;
}

// Keeps the list's file order, which ListsTexturesInFileOrder depends on.
std::vector<Listed> Summary(const TextureList& list) {
    std::vector<Listed> out;
    for (const TextureInfo& t : list.Textures) {
        out.push_back(Listed{t.Name, t.Width, t.Height, t.Flags, t.Transparent255, t.Frames, t.PaletteColours});
    }
    return out;
}

// Turns the index bytes into a string, so frames compare directly with Pattern strings and can be
// spliced into a file's expected bytes with std::string::replace.
std::string PixelsOf(const SkinPixels& pixels) { return std::string(pixels.Indices.begin(), pixels.Indices.end()); }

// Lays out the first `colours` entries as red, green, blue bytes, three per colour, so they
// compare with PaletteBytes strings; entries past `colours` are checked separately.
std::string PaletteOf(const GameTexture& texture, std::size_t colours) {
    std::string bytes;
    for (std::size_t i = 0; i < colours; ++i) {
        bytes += {char(texture.Palette[i].Red), char(texture.Palette[i].Green), char(texture.Palette[i].Blue)};
    }
    return bytes;
}

// The default argument lets most tests use the standard files, while the refusal tests pass a
// ForwardingFiles subclass that fails one operation.
FileResult List(const fs::path& file, TextureList& list, FileAccess& files = StandardFileAccess()) {
    return ListTextures(file.string(), files, list);
}

// The palette a test writes: every entry its own colour, unlike any the files hold.
struct NewPalette {
    // Red sits in the low byte, green in the next and blue in bits 16 to 23. With seed 1, entry 0
    // is red 1, green 0x33, blue 200, and entry 2 is red 11, green 0x31, blue 199. Green alone is
    // i ^ 0x33, one-to-one over 0 to 255, so no two entries are equal.
    PaletteColor colors[256];
    explicit NewPalette(int seed = 1) {
        for (int i = 0; i < 256; ++i) colors[i] = PaletteColor((i * 5 + seed) & 0xFF) | PaletteColor(i ^ 0x33) << 8 | PaletteColor(200 - i / 2) << 16;
    }
    // Converts the first `count` colours through ColorToEntry into the three bytes per colour a
    // file holds, so a test can splice them into the bytes it expects after a write.
    std::string Bytes(std::size_t count) const {
        std::string bytes;
        for (std::size_t i = 0; i < count; ++i) {
            const PaletteEntry e = ColorToEntry(colors[i]);
            bytes += {char(e.Red), char(e.Green), char(e.Blue)};
        }
        return bytes;
    }
};

// Frames of the sizes of `texture`'s, each its pixels inverted.
std::vector<SkinPixels> Inverted(const GameTexture& texture) {
    std::vector<SkinPixels> frames = texture.Frames;
    for (SkinPixels& f : frames) {
        // Flipping every bit maps 0 to 255 and 10 to 245, so every pixel changes while each frame
        // keeps its width, height and pixel count.
        for (auto& index : f.Indices) index = std::uint8_t(~index);
    }
    return frames;
}

// Each test gets a fresh TempFolder, so Listing().size() of 1 shows that a write left no file
// beside its target.
class GameFiles : public ::testing::Test {
protected:
    TempFolder folder;
};

// ---------------------------------------------------------------------------------------------
// Lists and reads

struct ListCase {
    const char* Name;
    std::string File;
    std::vector<Listed> Textures;
};

}  // namespace

// Every kind's textures in file order, with their sizes, flags, transparency, frames and
// palette sizes; only lumps that carry a picture and a palette, uncompressed, are listed.
TEST_F(GameFiles, ListsTexturesInFileOrder) {
    // The masked model texture is expected as transparent with flags 0x340, and the chrome one
    // with flags 6. The wad's PALETTE lump (no picture) and PACKED lump (last field 1) are left
    // out. The sprite lists as one texture of 4 frames, 4 x 5: the widest frame is 4 and the
    // tallest 5 among widths 4, 3, 2, 1 and heights 2, 3, 5, 1.
    const ListCase cases[] = {
        {"model", Model({{"DM_Base.bmp", 0x0, 4, 3}, {"Remap1_000_255_032.bmp", kTextureMasked | 0x300, 2, 2},
                         {"chrome.bmp", kTextureChrome | kTextureFullbright, 8, 1}}),
         {{"DM_Base.bmp", 4, 3, 0, false, 1, 256},
          {"Remap1_000_255_032.bmp", 2, 2, 0x340, true, 1, 256},
          {"chrome.bmp", 8, 1, 6, false, 1, 256}}},
        {"wad", Wad({{"BRICK1", 0x43, MipLump("brick1", 16, 16)},
                     {"{FENCE", 0x43, MipLump("{fence", 32, 16)},
                     {"LOGO", 0x40, MipLump("logo", 8, 8)},
                     {"PALETTE", 0x41, std::string(768, '\0')},
                     {"PACKED", 0x43, MipLump("packed", 16, 16), 1},
                     {"BACKTILE", 0x42, PictureLump(6, 5)},
                     {"CONCHARS", 0x46, FontLump(256, 3)}}),
         {{"BRICK1", 16, 16, 0x43, false, 1, 256},
          {"{FENCE", 32, 16, 0x43, true, 1, 256},
          {"LOGO", 8, 8, 0x40, false, 1, 256},
          {"BACKTILE", 6, 5, 0x42, false, 1, 256},
          {"CONCHARS", 256, 3, 0x46, false, 1, 256}}},
        {"sprite", Sprite(kSpriteAlphaTest, {{4, 2}, {3, 3, 1}, {2, 5, 1}, {1, 1}}),
         {{"sprite", 4, 5, kSpriteAlphaTest, true, 4, 256}}},
        {"additive sprite of 16 colours", Sprite(kSpriteAdditive, {{2, 2}}, 16),
         {{"additive sprite of 16 colours", 2, 2, kSpriteAdditive, false, 1, 16}}},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const fs::path file = folder.Write(std::string(c.Name) + ".bin", c.File);
        TextureList list;
        // ASSERT stops this case before comparing a list that failed to fill.
        ASSERT_EQ(List(file, list), FileResult::Ok);
        EXPECT_EQ(Summary(list), c.Textures);
        // Each of these files holds its own textures, so the texture file reported is the file
        // itself.
        EXPECT_EQ(list.TextureFile, file.string());
        EXPECT_FALSE(list.TexturesElsewhere);
    }
}

// Each texture reads as the pixels and palette its file holds, rows from the top; what the file
// does not hold is black.
TEST_F(GameFiles, ReadsPixelsAndPalette) {
    // The 300-colour sprite is expected with a 256-colour palette, while the 20-colour mip keeps
    // 20 colours and leaves the rest black.
    const struct {
        const char* Name;
        std::string File;
        std::size_t Index;
        std::vector<std::string> Frames;
        std::string Palette;
    } cases[] = {
        {"model's second texture", Model({{"a", 0, 4, 3}, {"b", 0, 5, 2}}), 1, {Pattern(5, 2, 1)}, PaletteBytes(256, 1)},
        {"mip texture", Wad({{"A", 0x43, MipLump("a", 16, 8)}}), 0, {Pattern(16, 8)}, PaletteBytes(256, 9)},
        {"mip texture of 20 colours", Wad({{"A", 0x43, MipLump("a", 8, 8, {}, 20)}}), 0, {Pattern(8, 8)}, PaletteBytes(20, 9)},
        {"picture", Wad({{"A", 0x42, PictureLump(3, 2)}}), 0, {Pattern(3, 2, 3)}, PaletteBytes(256, 4)},
        {"font whose count says 768", Wad({{"A", 0x46, FontLump(256, 2)}}), 0, {Pattern(256, 2, 5)}, PaletteBytes(256, 6)},
        {"sprite with a group", Sprite(kSpriteNormal, {{4, 2}, {3, 3, 1}, {2, 5, 1}}), 0,
         {Pattern(4, 2, 0), Pattern(3, 3, 5), Pattern(2, 5, 10)}, PaletteBytes(256, 2)},
        {"sprite of 300 colours", Sprite(kSpriteNormal, {{2, 2}}, 300), 0, {Pattern(2, 2)}, PaletteBytes(256, 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const fs::path file = folder.Write("texture.bin", c.File);
        GameTexture texture;
        ASSERT_EQ(ReadTexture(file.string(), c.Index, StandardFileAccess(), texture), FileResult::Ok);
        ASSERT_EQ(texture.Frames.size(), c.Frames.size());
        for (std::size_t f = 0; f < c.Frames.size(); ++f) {
            // The frame's width times height must equal the expected pixel count, so a size read
            // wrongly fails here even when the bytes happen to match.
            EXPECT_EQ(std::size_t(texture.Frames[f].Width) * std::size_t(texture.Frames[f].Height), c.Frames[f].size());
            EXPECT_EQ(PixelsOf(texture.Frames[f]), c.Frames[f]) << "frame " << f;
        }
        const std::size_t colours = c.Palette.size() / 3;
        EXPECT_EQ(texture.Info.PaletteColours, colours);
        EXPECT_EQ(PaletteOf(texture, colours), c.Palette);
        // Entries from `colours` up to 255 must be black; for the 20-colour mip that is entries 20
        // to 255.
        for (std::size_t i = colours; i < 256; ++i) ASSERT_EQ(texture.Palette[i], Rgb(0, 0, 0)) << i;
    }
}

// The rows of a model texture come top row first: pixel (x, y) is byte y * width + x.
TEST_F(GameFiles, PixelsAreRowsFromTheTop) {
    // Pixels are given outright as bytes 1 to 6 over a 3 x 2 texture, so At(0, 1) is byte 1 * 3 +
    // 0, the fourth, which holds 4.
    const fs::path file = folder.Write("rows.mdl", Model({{"rows", 0, 3, 2, std::string("\1\2\3\4\5\6"), {}}}));
    GameTexture texture;
    ASSERT_EQ(ReadTexture(file.string(), 0, StandardFileAccess(), texture), FileResult::Ok);
    EXPECT_EQ(texture.Frames[0].At(0, 0), 1);
    EXPECT_EQ(texture.Frames[0].At(2, 0), 3);
    EXPECT_EQ(texture.Frames[0].At(0, 1), 4);
    EXPECT_EQ(texture.Info.Name, "rows");
}

// ---------------------------------------------------------------------------------------------
// The model's texture file

// A model without textures lists, reads and writes those of the texture file beside it, found
// whatever the case of its name; the name as written wins when two match.
TEST_F(GameFiles, AModelWithoutTexturesUsesItsTextureFile) {
    // Present lists the spellings written beside the model; only the one named in Found holds the
    // two real textures.
    const struct {
        const char* Name;
        std::vector<std::string> Present;  // texture files beside the model
        std::string Found;
    } cases[] = {
        {"lower case t", {"gordont.mdl"}, "gordont.mdl"},
        {"upper case T", {"gordonT.mdl"}, "gordonT.mdl"},
        {"all upper case", {"GORDONT.MDL"}, "GORDONT.MDL"},
        {"the name as written first", {"gordont.mdl", "gordonT.mdl"}, "gordonT.mdl"},
    };
    const std::string textures = Model({{"DM_Base", 0, 4, 4}, {"face", 0, 2, 2}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TempFolder here;
        const std::string model = Model({});
        const fs::path file = here.Write("gordon.mdl", model);
        // A file of the same stem with another extension, which the lookup must pass over.
        here.Write("gordon.bmp", "not a model");
        // Every spelling other than Found gets a one-texture model, so choosing it fails the check
        // that two textures are listed.
        for (const std::string& name : c.Present) here.Write(name, name == c.Found ? textures : Model({{"wrong", 0, 1, 1}}));

        TextureList list;
        ASSERT_EQ(List(file, list), FileResult::Ok);
        // TextureFile reports the texture file's path with the spelling found on disk, not the
        // spelling asked for.
        EXPECT_EQ(list.TextureFile, (here.Path() / c.Found).string());
        ASSERT_EQ(list.Textures.size(), 2u);
        EXPECT_EQ(list.Textures[1].Name, "face");

        GameTexture texture;
        ASSERT_EQ(ReadTexture(file.string(), 1, StandardFileAccess(), texture), FileResult::Ok);
        EXPECT_EQ(PixelsOf(texture.Frames[0]), Pattern(2, 2, 1));

        const NewPalette palette;
        // The write goes through the model's path but must land in the texture file: the model's
        // bytes stay equal and the texture file's change.
        ASSERT_EQ(WriteTexture(file.string(), 1, Inverted(texture), palette.colors, StandardFileAccess()), FileResult::Ok);
        EXPECT_EQ(ReadBytes(file), model) << "the model itself is untouched";
        EXPECT_NE(ReadBytes(here.Path() / c.Found), textures);
        GameTexture after;
        ASSERT_EQ(ReadTexture(file.string(), 1, StandardFileAccess(), after), FileResult::Ok);
        // Reading through the model again shows the inverted pixels, so a later read finds the
        // file the write changed.
        EXPECT_EQ(after.Frames[0].Indices, Inverted(texture)[0].Indices);
    }
}

namespace {

// The standard library's files, but for a folder that cannot be listed.
class UnlistableFolders : public ForwardingFiles {
public:
    // Returning false makes every folder listing fail, so the texture file beside the model cannot
    // be found even when it exists.
    bool ListFolder(const std::string&, std::vector<std::string>&) override { return false; }
};

// The standard library's files, none of which opens.
class UnopenableFiles : public ForwardingFiles {
public:
    // Every open returns null, so not even the model itself is read.
    std::FILE* OpenForReading(const std::string&) override { return nullptr; }
};

}  // namespace

// A model without textures whose texture file is missing, cannot be listed, is not whole or has
// no textures itself is refused; so is a file that does not open.
TEST_F(GameFiles, WhatKeepsATextureFileFromBeingUsed) {
    const fs::path model = folder.Write("barney.mdl", Model({}));
    TextureList list;
    // The folder holds only the model at this point, so the missing texture file gives OpenFailed
    // rather than Unsupported.
    EXPECT_EQ(List(model, list), FileResult::OpenFailed) << "no texture file";
    UnlistableFolders unlistable;
    folder.Write("barneyt.mdl", Model({{"a", 0, 1, 1}}));
    // barneyt.mdl now exists with a texture, yet the lookup still fails without a folder listing.
    EXPECT_EQ(List(model, list, unlistable), FileResult::OpenFailed) << "a folder that cannot be listed";
    UnopenableFiles unopenable;
    EXPECT_EQ(List(model, list, unopenable), FileResult::OpenFailed) << "a model that does not open";
    folder.Write("barneyt.mdl", Model({}));
    // From here on the texture file is found but unusable, which gives Unsupported rather than
    // OpenFailed.
    EXPECT_EQ(List(model, list), FileResult::Unsupported) << "a texture file without textures";
    // Four bytes only, so the header is cut short.
    folder.Write("barneyt.mdl", "IDST");
    EXPECT_EQ(List(model, list), FileResult::Unsupported) << "a texture file cut short";
    folder.Write("barneyt.mdl", Wad({{"A", 0x43, MipLump("a", 8, 8)}}));
    EXPECT_EQ(List(model, list), FileResult::Unsupported) << "a texture file that is not a model";
    // No call in this test succeeded, so the list never received textures.
    EXPECT_TRUE(list.Textures.empty());
    GameTexture texture;
    // The read goes through the model and refuses the wad found as its texture file, just as the
    // list does.
    EXPECT_EQ(ReadTexture(model.string(), 0, StandardFileAccess(), texture), FileResult::Unsupported);
}

// ---------------------------------------------------------------------------------------------
// Writing back

// Writing a texture changes its pixels and palette and nothing else: each case says where the
// texture's bytes lie and what they become.
TEST_F(GameFiles, WritingBackChangesOnlyTheTexturesBytes) {
    const NewPalette palette;
    ModelPlaces places;
    // ModelPlaces receives where the table and each texture's pixels lie, so the cases below can
    // name exact byte offsets.
    const std::string model = Model({{"a", 0, 4, 3}, {"b", kTextureMasked, 5, 2}, {"c", 0, 2, 2}}, &places);
    std::vector<std::size_t> lumps;
    const std::string wad = Wad({{"A", 0x43, MipLump("a", 8, 8)}, {"B", 0x42, PictureLump(3, 2)},
                                 {"C", 0x46, FontLump(256, 1)}, {"D", 0x43, MipLump("d", 8, 8, {}, 16)}},
                                &lumps);
    const std::string sprite = Sprite(kSpriteAlphaTest, {{4, 2}, {3, 3, 1}, {2, 5, 1}}, 256);
    // The sprite's frames begin after a 42-byte header and a 768-byte palette; its palette starts
    // at offset 42, right after the 2-byte colour count at 40.
    const std::size_t spriteFrames = 42 + 768;
    // Frames pairs each frame's offset with its pixel count; Palette is the offset of the first
    // palette byte, and Colours how many three-byte entries are replaced there.
    const struct {
        const char* Name;
        std::string File;
        std::size_t Index;
        std::vector<std::pair<std::size_t, std::size_t>> Frames;  // offset, size
        std::size_t Palette;                                      // offset
        std::size_t Colours;
    } cases[] = {
        {"model texture", model, 1, {{places.Pixels[1], 10}}, places.Pixels[1] + 10, 256},
        {"mip texture with a palette change alone", wad, 0, {}, lumps[0] + 40 + 85 + 2, 256},
        {"picture", wad, 1, {{lumps[1] + 8, 6}}, lumps[1] + 8 + 6 + 2, 256},
        {"font", wad, 2, {{lumps[2] + 1040, 256}}, lumps[2] + 1040 + 256 + 2, 256},
        {"mip texture of 16 colours", wad, 3, {}, lumps[3] + 40 + 85 + 2, 16},
        {"sprite, every frame",
         sprite,
         0,
         {{spriteFrames + 4 + 16, 8}, {spriteFrames + 4 + 16 + 8 + 4 + 4 + 8 + 16, 9}, {spriteFrames + 60 + 9 + 16, 10}},
         42,
         256},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const fs::path file = folder.Write("target.bin", c.File);
        GameTexture texture;
        ASSERT_EQ(ReadTexture(file.string(), c.Index, StandardFileAccess(), texture), FileResult::Ok);
        // With no frame offsets the texture's own frames are written back, so the pixels, and for
        // mips the smaller levels, stay the same and only the palette changes.
        const std::vector<SkinPixels> frames = c.Frames.empty() ? texture.Frames : Inverted(texture);
        ASSERT_EQ(WriteTexture(file.string(), c.Index, frames, palette.colors, StandardFileAccess()), FileResult::Ok);

        std::string expected = c.File;
        for (std::size_t f = 0; f < c.Frames.size(); ++f) {
            ASSERT_EQ(frames[f].Indices.size(), c.Frames[f].second);
            expected.replace(c.Frames[f].first, c.Frames[f].second, PixelsOf(frames[f]));
        }
        // Only 3 * Colours bytes are replaced, so the 16-colour mip changes 48 palette bytes and
        // keeps whatever follows them.
        expected.replace(c.Palette, 3 * c.Colours, palette.Bytes(c.Colours));
        EXPECT_TRUE(ReadBytes(file) == expected) << "only the texture's bytes change";
        // Checks that nothing else is left in the folder after the write.
        EXPECT_EQ(folder.Listing().size(), 1u) << "no stray file";
    }
}

// A mip texture whose pixels change has its smaller levels made again: each pixel the palette
// colour nearest the average of the square it stands for; in a "{" texture a square at least
// half transparent is transparent, and the others average what is not.
TEST_F(GameFiles, AMipTexturesSmallerLevelsFollowItsPixels) {
    // 8 x 8: the left half index 10, the right half 20 and 30 a row each; entry i is grey i.
    NewPalette grey;
    // Entry i has red, green and blue all equal to i, so averaging indices equals averaging
    // colours and the nearest entry is the rounded average.
    for (int i = 0; i < 256; ++i) grey.colors[i] = PaletteColor(i) * 0x010101;
    SkinPixels opaque{8, 8, {}};
    for (int y = 0; y < 8; ++y) {
        // Each right-half square of 2 covers one row of 20 and one of 30, averaging 25; the whole
        // texture sums 32 * 10 + 16 * 20 + 16 * 30 = 1120, 17.5 on average, and the expected index
        // is 18.
        for (int x = 0; x < 8; ++x) opaque.Indices.push_back(std::uint8_t(x < 4 ? 10 : y % 2 ? 30 : 20));
    }
    SkinPixels fence = opaque;
    // Sets columns 0 and 1 of rows 0 to 3 to 255: two whole squares of 2, and half of the top-left
    // square of 4.
    for (int y = 0; y < 4; ++y) fence.Indices[std::size_t(y * 8)] = fence.Indices[std::size_t(y * 8 + 1)] = 255;
    // Leaves 3 of the 4 pixels in the square of 2 at (0, 4) opaque, so it averages to 10. The
    // whole texture then has 9 transparent pixels, each taking a 10 away: 1120 - 90 = 1030 over
    // 55, about 18.7, expected as 19.
    fence.Indices[4 * 8] = 255;  // a quarter of one square of four
    const auto levels = [](std::initializer_list<int> values) {
        std::string bytes;
        for (int v : values) bytes += char(v);
        return bytes;
    };
    const struct {
        const char* Name;
        SkinPixels Pixels;
        std::string Levels;  // the three, one after the other
    } cases[] = {
        {"A", opaque, levels({10, 10, 25, 25, 10, 10, 25, 25, 10, 10, 25, 25, 10, 10, 25, 25,  // squares of 2
                              10, 25, 10, 25,                                                  // of 4
                              18})},                                                           // 1120 / 64
        {"{A", fence, levels({255, 10, 25, 25, 255, 10, 25, 25, 10, 10, 25, 25, 10, 10, 25, 25,  // 3 of 4 is enough
                              255, 25, 10, 25,                                                     // half is not
                              19})},                                                               // 1030 / 55
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<std::size_t> lumps;
        // The directory name c.Name decides whether this is a "{" texture; the name inside the
        // lump is "a" in both cases.
        const std::string wad = Wad({{c.Name, 0x43, MipLump("a", 8, 8)}}, &lumps);
        const fs::path file = folder.Write("mips.wad", wad);
        ASSERT_EQ(WriteTexture(file.string(), 0, {c.Pixels}, grey.colors, StandardFileAccess()), FileResult::Ok);
        std::string expected = wad;
        // The file must hold, in order: the new 64 pixels at +40, the 21 smaller-level bytes (16 +
        // 4 + 1), and after the 2-byte count, the new palette.
        expected.replace(lumps[0] + 40, 64, PixelsOf(c.Pixels));
        expected.replace(lumps[0] + 40 + 64, 21, c.Levels);
        expected.replace(lumps[0] + 40 + 85 + 2, 768, grey.Bytes(256));
        EXPECT_EQ(ReadBytes(file), expected);
    }
}

// ---------------------------------------------------------------------------------------------
// Refusals

namespace {

// Copies the file and overwrites the 32-bit value at `at` through Put32, leaving the caller's
// bytes intact so one base file can yield many cases.
std::string With32(std::string bytes, std::size_t at, std::uint32_t value) {
    Put32(bytes, at, value);
    return bytes;
}

std::string With16(std::string bytes, std::size_t at, std::uint16_t value) {
    // Writes two bytes with Le16, for the sprite's 16-bit colour count at offset 40.
    bytes.replace(at, 2, Le16(value));
    return bytes;
}

// The directory entry at `entry` given the lump type `type`.
std::string WithType(std::string bytes, std::size_t entry, int type) {
    // Byte 12 of a directory entry; entries lie 32 bytes apart, so the second is at dir + 32.
    bytes[entry + 12] = char(type);
    return bytes;
}

struct RefusalCase {
    const char* Name;
    std::string File;
};

// Names the case in gtest's output instead of dumping its file bytes.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.Name; }

class Refusals : public ::testing::TestWithParam<RefusalCase> {};

std::vector<RefusalCase> RefusalCases() {
    ModelPlaces m;
    const std::string model = Model({{"a", 0, 4, 3}, {"b", 0, 2, 2}}, &m);
    // Table entries are 80 bytes apart; the cases below change width at +68, height at +72 and the
    // pixel offset at +76.
    const std::size_t entry0 = m.Table, entry1 = m.Table + 80;
    std::vector<std::size_t> l;
    const std::string wad = Wad({{"A", 0x43, MipLump("a", 8, 8)}, {"B", 0x42, PictureLump(3, 2)}}, &l);
    // The picture lump at l[1] takes 8 + 6 + 2 + 768 bytes. In each directory entry the offset is
    // at +0, the size at +4 and the type at +12.
    const std::size_t dir = l[1] + 8 + 6 + 2 + 768;  // the directory follows the last lump
    const std::string sprite = Sprite(kSpriteNormal, {{4, 2}, {3, 3, 1}, {2, 5, 1}});
    const std::size_t frames = 42 + 768;
    // The group starts after the first frame's 4-byte type, 16-byte header and 8 pixels; its count
    // is at group + 4.
    const std::size_t group = frames + 4 + 16 + 8;
    return {
        {"empty file", ""},
        {"palette file", "RIFF" + std::string(1044, '\0')},
        {"sequence group", "IDSQ" + model.substr(4)},
        {"model cut inside its header", model.substr(0, 200)},
        {"model of version 6", With32(model, 4, 6)},
        {"model of a negative texture count", With32(model, 180, 0xFFFFFFFF)},
        {"model texture table past the end", With32(model, 180, 1000)},
        {"model texture table over its header", With32(model, 184, 200)},
        {"model texture pixels past the end", With32(model, entry1 + 76, std::uint32_t(model.size() - 10))},
        {"model palette past the end", model.substr(0, model.size() - 17)},
        {"model texture 0 wide", With32(model, entry0 + 68, 0)},
        {"model texture of a negative height", With32(model, entry0 + 72, 0xFFFFFFFE)},
        {"model texture width x height overflowing", With32(With32(model, entry0 + 68, 0x10000), entry0 + 72, 0x10000)},
        {"model textures overlapping", With32(model, entry1 + 76, std::uint32_t(m.Pixels[0] + 700))},
        {"model texture over its table", With32(model, entry0 + 76, std::uint32_t(m.Table))},
        {"wad cut inside its directory", wad.substr(0, wad.size() - 10)},
        {"wad directory past the end", With32(wad, 4, 3)},
        {"wad directory over its header", With32(wad, 8, 4)},
        {"wad of a negative lump count", With32(wad, 4, 0x80000000)},
        {"wad lump past the end", With32(wad, dir + 32 + 4, 100000)},
        {"wad lump at a negative offset", With32(wad, dir, 0xFFFFFFF0)},
        {"wad lumps overlapping", WithType(With32(With32(wad, dir + 32, std::uint32_t(l[0])), dir + 36, 897), dir + 32, 0x43)},
        {"wad lump over its directory", WithType(With32(With32(wad, dir + 32, std::uint32_t(dir)), dir + 36, 20), dir + 32, 0x41)},
        {"wad without a texture", Wad({{"PALETTE", 0x41, std::string(768, '\0')}})},
        {"mip level past its lump", With32(wad, l[0] + 36, 2000)},
        {"mip levels overlapping", With32(wad, l[0] + 28, 40)},
        {"mip level over its header", With32(wad, l[0] + 24, 0)},
        {"mip palette past its lump", With32(wad, dir + 4, 40 + 85 + 2 + 700)},
        {"mip count past its lump", With32(wad, dir + 4, 40 + 85 + 1)},
        {"mip texture 0 high", With32(wad, l[0] + 20, 0)},
        {"mip texture width x height overflowing", With32(With32(wad, l[0] + 16, 0x10000), l[0] + 20, 0x10000)},
        {"picture pixels past its lump", With32(wad, l[1] + 4, 1000)},
        {"picture palette past its lump", With32(wad, dir + 32 + 4, 8 + 6 + 2 + 765)},
        {"font cut inside its glyphs", Wad({{"F", 0x46, FontLump(256, 2).substr(0, 500)}})},
        {"sprite cut inside its last frame", sprite.substr(0, sprite.size() - 3)},
        {"sprite of version 1", With32(sprite, 4, 1)},
        {"sprite without frames", With32(sprite, 28, 0)},
        {"sprite of more frames than it holds", With32(sprite, 28, 3)},
        {"sprite palette past the end", With16(sprite, 40, 30000)},
        {"sprite of a negative colour count", With16(sprite, 40, 0x8000)},
        {"sprite frame of an unknown type", With32(sprite, frames, 2)},
        {"sprite group without frames", With32(sprite, group + 4, 0)},
        {"sprite group of more frames than it holds", With32(sprite, group + 4, 0x7FFFFFFF)},
        {"sprite frame 0 high", With32(sprite, frames + 4 + 12, 0)},
        {"sprite frame width x height overflowing", With32(With32(sprite, frames + 4 + 8, 0x10000), frames + 4 + 12, 0x10000)},
    };
}

}  // namespace

// A file that is not whole is refused by the list, the read and the write alike, and nothing
// changes: not the caller's texture, not the file.
TEST_P(Refusals, RefusedAndNothingChanges) {
    // A folder of its own per case, since this is a parameterized test rather than the GameFiles
    // fixture.
    TempFolder folder;
    const fs::path file = folder.Write("refused.bin", GetParam().File);
    TextureList list;
    // Marker values: if they survive, a refused call left the caller's list and texture as they
    // were.
    list.TextureFile = "kept";
    EXPECT_EQ(ListTextures(file.string(), StandardFileAccess(), list), FileResult::Unsupported);
    EXPECT_EQ(list.TextureFile, "kept");
    GameTexture texture;
    texture.Info.Name = "kept";
    EXPECT_EQ(ReadTexture(file.string(), 0, StandardFileAccess(), texture), FileResult::Unsupported);
    EXPECT_EQ(texture.Info.Name, "kept");
    const NewPalette palette;
    // Even a write the file's size would not match must return Unsupported, because the file
    // itself is refused first or alongside.
    EXPECT_EQ(WriteTexture(file.string(), 0, {SkinPixels{1, 1, {0}}}, palette.colors, StandardFileAccess()),
              FileResult::Unsupported);
    // The file's bytes must be unchanged, and the next line checks that no file was left beside
    // it.
    EXPECT_TRUE(ReadBytes(file) == GetParam().File);
    EXPECT_EQ(folder.Listing().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(GameFiles, Refusals, ::testing::ValuesIn(RefusalCases()),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) {
                             std::string name;
                             // Maps every character outside letters and digits to an underscore,
                             // so "empty file" becomes empty_file. The uint8_t cast keeps
                             // std::isalnum defined for bytes above 127.
                             for (const char* p = info.param.Name; *p; ++p) name += std::isalnum(std::uint8_t(*p)) ? *p : '_';
                             return name;
                         });

// The write refuses frames that are not the texture's and an index past the list, before
// anything is written.
TEST_F(GameFiles, AWriteOfOtherFramesIsRefused) {
    // Two frames outside any group, 4 x 2 and 3 x 3, listed as one texture at index 0.
    const std::string sprite = Sprite(kSpriteNormal, {{4, 2}, {3, 3}});
    const fs::path file = folder.Write("two.spr", sprite);
    GameTexture texture;
    ASSERT_EQ(ReadTexture(file.string(), 0, StandardFileAccess(), texture), FileResult::Ok);
    std::vector<SkinPixels> wider = texture.Frames;
    // Gives the second frame 4 x 3 with a matching 12 pixels, so only its size is wrong.
    wider[1] = SkinPixels{4, 3, std::vector<std::uint8_t>(12)};
    std::vector<SkinPixels> short_ = texture.Frames;
    // Keeps the size 4 x 2 but holds 7 pixels, so the count disagrees with the size.
    short_[0].Indices.pop_back();
    const struct {
        const char* Name;
        std::size_t Index;
        std::vector<SkinPixels> Frames;
    } cases[] = {
        {"one frame of two", 0, {texture.Frames[0]}},
        {"a frame of another size", 0, wider},
        {"fewer pixels than the size says", 0, short_},
        {"an index past the list", 1, texture.Frames},
    };
    const NewPalette palette;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(WriteTexture(file.string(), c.Index, c.Frames, palette.colors, StandardFileAccess()), FileResult::Unsupported);
        // Each refusal must come before any byte of the file is written.
        EXPECT_TRUE(ReadBytes(file) == sprite);
    }
    EXPECT_EQ(folder.Listing().size(), 1u);
}

// A save that fails leaves the file as it was and no file of its own; a file that does not
// open is not written.
TEST_F(GameFiles, AFailedWriteKeepsTheFile) {
    const std::string wad = Wad({{"A", 0x43, MipLump("a", 8, 8)}});
    const fs::path file = folder.Write("keep.wad", wad);
    GameTexture texture;
    ASSERT_EQ(ReadTexture(file.string(), 0, StandardFileAccess(), texture), FileResult::Ok);
    const NewPalette palette;
    // Every replace step reports failure, so the write reaches the point of putting its result in
    // place and has to give up there.
    ReplacingFiles refusing([](const std::string&, const std::string&) { return ReplaceOutcome::Failed; });
    EXPECT_EQ(WriteTexture(file.string(), 0, Inverted(texture), palette.colors, refusing), FileResult::WriteFailed);
    UnopenableFiles unopenable;
    // The file cannot be opened to read, so nothing is written and OpenFailed is returned instead
    // of WriteFailed.
    EXPECT_EQ(WriteTexture(file.string(), 0, Inverted(texture), palette.colors, unopenable), FileResult::OpenFailed);
    EXPECT_TRUE(ReadBytes(file) == wad);
    // Neither failure left a file beside the target.
    EXPECT_EQ(folder.Listing().size(), 1u);
}

namespace {

// A stream of `bytes` whose reads fail from `failFrom` on, like a drive that goes away; it can
// be measured and seeked.
std::FILE* StreamFailingFrom(const std::string& bytes, std::size_t failFrom) {
    // The state the stream's callbacks share. It is owned by the stream and deleted by its close
    // callback, so fclose frees it.
    struct Source {
        std::string bytes;
        std::size_t failFrom;
        std::size_t at = 0;
    };
    cookie_io_functions_t io{};
    io.read = [](void* cookie, char* out, std::size_t size) -> ssize_t {
        auto& source = *static_cast<Source*>(cookie);
        // At or past failFrom but before the end, every read fails with EIO. At or past the end, n
        // below comes out 0, which the stream takes as end of file.
        if (source.at >= source.failFrom && source.at < source.bytes.size()) {
            errno = EIO;
            return -1;
        }
        // Never reads past failFrom. With 100 bytes and failFrom 10, the first read of 4096 gets
        // min(4096, 100, 10) = 10 bytes, and the next read fails.
        const std::size_t n = std::min({size, source.bytes.size() - std::min(source.at, source.bytes.size()),
                                        source.failFrom - std::min(source.at, source.failFrom)});
        std::memcpy(out, source.bytes.data() + source.at, n);
        source.at += n;
        return ssize_t(n);
    };
    io.seek = [](void* cookie, off64_t* offset, int whence) {
        auto& source = *static_cast<Source*>(cookie);
        // SEEK_END counts from the byte string's size, so measuring the stream by seeking to its
        // end reports the whole file even though reads stop early.
        const off64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? off64_t(source.at) : off64_t(source.bytes.size());
        source.at = std::size_t(base + *offset);
        *offset = off64_t(source.at);
        return 0;
    };
    io.close = [](void* cookie) {
        delete static_cast<Source*>(cookie);
        return 0;
    };
    // fopencookie hands `new Source` to the stream, which owns it from here on.
    return fopencookie(new Source{bytes, failFrom}, "rb", io);
}

}  // namespace

// A read error is told apart from a file that is not whole, wherever it comes.
TEST(GameFileStreams, AReadErrorIsAReadFailure) {
    ModelPlaces m;
    const std::string model = Model({{"a", 0, 4, 3}}, &m);
    const std::string sprite = Sprite(kSpriteNormal, {{4, 2}, {3, 3, 1}});
    const struct {
        const char* Name;
        std::string File;
        std::size_t FailFrom;
    } cases[] = {
        {"in the header", model, 10},
        {"in the texture table", model, m.Table + 20},
        {"in the pixels", model, m.Pixels[0] + 5},
        {"in the palette", model, m.Pixels[0] + 12 + 100},
        {"in a sprite's group", sprite, 42 + 768 + 4 + 16 + 8 + 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::FILE* stream = StreamFailingFrom(c.File, c.FailFrom);
        ASSERT_NE(stream, nullptr);
        GameTexture texture;
        // The result must be ReadFailed, not Unsupported, even though the read stops where the
        // file would look cut short.
        EXPECT_EQ(ReadTextureStream(stream, 0, texture), FileResult::ReadFailed);
        std::fclose(stream);
    }
}

// At the stream level a model without textures says so, and the write fails on a full disk.
TEST(GameFileStreams, TexturesElsewhereAndAFullDisk) {
    const std::string model = Model({});
    // fmemopen wants a non-const buffer; mode "rb" means it is only read.
    std::FILE* in = fmemopen(const_cast<char*>(model.data()), model.size(), "rb");
    ASSERT_NE(in, nullptr);
    TextureList list;
    EXPECT_EQ(ListTextureStream(in, list), FileResult::Ok);
    // At the stream level no texture file is looked for, so an empty table is reported as
    // TexturesElsewhere with an Ok result.
    EXPECT_TRUE(list.TexturesElsewhere);
    EXPECT_TRUE(list.Textures.empty());
    std::fclose(in);

    // Writes to /dev/full fail for lack of space, standing in for a full disk.
    std::FILE* full = std::fopen("/dev/full", "wb");
    if (!full) GTEST_SKIP() << "no /dev/full on this system";
    // 64 x 64 makes the output large enough that it may fail during the write or only at the
    // flush.
    const std::string wad = Wad({{"A", 0x43, MipLump("a", 64, 64)}});
    std::FILE* existing = fmemopen(const_cast<char*>(wad.data()), wad.size(), "rb");
    GameTexture texture;
    ASSERT_EQ(ReadTextureStream(existing, 0, texture), FileResult::Ok);
    const NewPalette palette;
    // WriteTextureStream copies from `existing` into `full` with the new palette; a stream write
    // can buffer, so the test accepts a failure either here or at fflush.
    const bool written = WriteTextureStream(full, existing, 0, texture.Frames, palette.colors);
    const bool flushed = std::fflush(full) == 0;
    EXPECT_FALSE(written && flushed);
    std::fclose(full);
    std::fclose(existing);
}
