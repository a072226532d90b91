// The game's own files that carry textures: a studio model (.mdl, or the model's texture file
// beside it), a WAD3 texture file (.wad) and a sprite (.spr). Their textures are listed, read
// (pixels as palette indices, rows from the top, and the palette) and written back into the
// file in place: the same offsets, every other byte as it was, through the safe save. Every
// count, offset and size a file gives is checked against the file before it is used; a file
// that is not whole is refused (Unsupported) and nothing is changed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "palettefiles/FileAccess.h"
#include "palettefiles/PaletteFile.h"
#include "palettefiles/SkinBitmap.h"

// A model texture's flags (real files carry other bits too; they are kept).
constexpr std::uint32_t kTextureFlatShade = 0x1;
constexpr std::uint32_t kTextureChrome = 0x2;
constexpr std::uint32_t kTextureFullbright = 0x4;
constexpr std::uint32_t kTextureNoMips = 0x8;
constexpr std::uint32_t kTextureAlpha = 0x10;
constexpr std::uint32_t kTextureAdditive = 0x20;
constexpr std::uint32_t kTextureMasked = 0x40;  // index 255 is transparent

// The types of WAD3 lumps that carry a picture and its palette.
constexpr std::uint32_t kLumpMipImage = 0x40;    // the mip texture's layout
constexpr std::uint32_t kLumpPicture = 0x42;
constexpr std::uint32_t kLumpMipTexture = 0x43;
constexpr std::uint32_t kLumpFont = 0x46;

// A sprite's texture formats.
constexpr std::uint32_t kSpriteNormal = 0;
constexpr std::uint32_t kSpriteAdditive = 1;
constexpr std::uint32_t kSpriteIndexAlpha = 2;
constexpr std::uint32_t kSpriteAlphaTest = 3;  // index 255 is transparent

// A texture as its file lists it.
struct TextureInfo {
    // A model's texture name, a WAD lump's name in the directory. A texture without a name (a
    // sprite's: it has none) is named after its file, without the folder and the extension.
    std::string Name;
    // A sprite's are its widest frame's width and its tallest frame's height.
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    // A model texture's flags (kTexture...), a WAD lump's type (kLump...) or a sprite's
    // texture format (kSprite...).
    std::uint32_t Flags = 0;
    // Whether index 255 shows as transparent: masked model textures, WAD lumps whose name
    // begins with "{" and alpha-test sprites.
    bool Transparent255 = false;
    // A sprite's frames, those of its groups in their place; 1 for the others.
    std::size_t Frames = 1;
    // How many palette colours the file holds for the texture, at most 256 (a sprite's palette
    // is shared by all its frames). Entries past them read as black and are not written.
    std::size_t PaletteColours = 256;
};

// A texture read whole.
struct GameTexture {
    TextureInfo Info;
    // Its pixels, rows from the top: one picture, or each of a sprite's frames in file order
    // (each frame its own size).
    std::vector<SkinPixels> Frames;
    PaletteEntry Palette[256];
};

struct GameFileKind;

// The textures of a file, in file order.
struct TextureList {
    const GameFileKind* Kind = nullptr;
    // The file the textures live in: the file itself, or a model's texture file.
    std::string TextureFile;
    // At the stream level only: a model whose textures live in its texture file (the list is
    // empty).
    bool TexturesElsewhere = false;
    std::vector<TextureInfo> Textures;
};

// Lists the textures of `fileName`. A model without textures of its own lists those of its
// texture file: the file in the same folder whose name is the model's with "T" before ".mdl",
// matched without regard to case. Ok: at least one texture. Unsupported: no such file, or one
// not whole, or one without textures. OpenFailed: the file, or the model's texture file,
// cannot be opened (or found). ReadFailed: a read error.
FileResult ListTextures(const std::string& fileName, FileAccess& files, TextureList& list);

// Reads texture `index` (of the list) of `fileName`, the model's texture file for a model
// without textures of its own. Outcomes as the list's; an index past the list is Unsupported.
// `texture` is changed only on Ok.
FileResult ReadTexture(const std::string& fileName, std::size_t index, FileAccess& files, GameTexture& texture);

// Writes `frames` (as ReadTexture gives them, the same number and sizes) and `colors` (its
// first PaletteColours entries) into texture `index` of `fileName`, or of the model's texture
// file, by way of the safe save: only those bytes change, and for a WAD mip texture whose
// pixels changed, its three smaller levels, made again from the new pixels (each pixel the
// palette colour nearest the average of the square of pixels it stands for; in a "{" texture,
// index 255 where at least half the square is index 255, and the others averaged without it).
// Unsupported (and nothing written): the file is not whole, the index past its list or the
// frames not the texture's; WriteFailed: the save failed, and the file is as it was.
FileResult WriteTexture(const std::string& fileName, std::size_t index, const std::vector<SkinPixels>& frames,
                        const PaletteColor (&colors)[256], FileAccess& files);

// The same on a stream the caller opened in binary mode (and closes), for tests and the
// fuzzer: no texture file is looked for, and a sprite's texture has no name.
FileResult ListTextureStream(std::FILE* in, TextureList& list);
FileResult ReadTextureStream(std::FILE* in, std::size_t index, GameTexture& texture);
// Writes `existing` with the texture's new bytes as `out`; false when `existing` is not whole
// or the frames are not the texture's.
bool WriteTextureStream(std::FILE* out, std::FILE* existing, std::size_t index, const std::vector<SkinPixels>& frames,
                        const PaletteColor (&colors)[256]);
