// The table of the game's file kinds, as Formats.h is the palette formats': each kind lives in
// a source file of its own (StudioModel.cpp, Wad3.cpp, Sprite.cpp) with its row, whose reader
// finds where each texture's pixels and palette lie; listing, reading and writing are the same
// for every kind (GameFiles.cpp). Adding a kind touches this table and one new file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <utility>
#include <string>
#include <vector>

#include "palettefiles/FormatSupport.h"
#include "palettefiles/GameFiles.h"

// A file read at any offset: its size told once, and every read checked against it.
class FileBytes {
public:
    explicit FileBytes(std::FILE* stream);
    // Whether the size could be told; nothing is read otherwise.
    bool Measured() const { return size_ >= 0; }
    std::uint64_t Size() const { return std::uint64_t(size_ < 0 ? 0 : size_); }
    // Whether `size` bytes from `offset` lie in the file.
    bool Holds(std::uint64_t offset, std::uint64_t size) const { return offset <= Size() && size <= Size() - offset; }
    // `size` bytes at `offset`; false when they do not lie in the file or a read failed.
    bool ReadAt(std::uint64_t offset, void* out, std::size_t size);
    // What a reader says of a file it found short or malformed.
    FileResult Refusal() const { return failed_ ? FileResult::ReadFailed : FileResult::Unsupported; }

private:
    std::FILE* stream_;
    std::int64_t size_;
    bool failed_ = false;
};

// Where a picture's pixels lie: Width x Height bytes from Offset, rows from the top.
struct PicturePlace {
    std::uint64_t Offset = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::uint64_t Bytes() const { return std::uint64_t(Width) * std::uint64_t(Height); }
};

// Where a texture lies in its file.
struct TexturePlace {
    TextureInfo Info;
    std::vector<PicturePlace> Frames;  // one, but for a sprite
    // A WAD mip texture's three smaller levels, each half the size of the one before (sizes
    // rounded down), which follow the pixels when they change.
    std::vector<PicturePlace> Mips;
    std::uint64_t PaletteOffset = 0;   // Info.PaletteColours colours of three bytes, red first
};

// What a kind's reader finds in a file.
struct GameFileLayout {
    std::vector<TexturePlace> Textures;
    bool TexturesElsewhere = false;  // a model whose textures live in its texture file
};

struct GameFileKind {
    const char* Name = "";
    // The import dialog's filter entry, for when these files are listed there.
    const char* FilterText = "";
    const char* FilterMask = "";
    // The file's first four bytes.
    const char* Signature = "";
    // Finds the textures of a file with the signature: Ok, Unsupported (not whole) or ReadFailed. Each texture's pictures
    // and palette lie in the file, at least 1 and at most kMaxSkinSide pixels a side, apart
    // from each other and from the file's tables.
    FileResult (*Read)(FileBytes& in, GameFileLayout& layout) = nullptr;
    // FUZZ_FORMAT's name for the kind.
    const char* FuzzName = "";
};

extern const GameFileKind StudioModelKind;
extern const GameFileKind Wad3Kind;
extern const GameFileKind SpriteKind;

const std::vector<const GameFileKind*>& GameFileKinds();

// Reads a file as the kind its first four bytes name; Unsupported when none does.
FileResult ReadGameFileLayout(FileBytes& in, GameFileLayout& layout, const GameFileKind*& kind);

// Whether no two of the ranges (start, length) overlap; empty ones overlap nothing.
bool Disjoint(std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges);

// A side of a picture, as the readers take it: 1 to kMaxSkinSide.
inline bool PictureSide(std::int64_t side) { return side >= 1 && side <= kMaxSkinSide; }

// A name of a fixed-size field: its bytes up to the first zero byte.
std::string FieldName(const unsigned char* field, std::size_t size);
