// A skin: an 8-bit Windows bitmap, uncompressed or run-length encoded (RLE8), whose colour
// table is the palette the painter builds. Its headers are read here, its pixels decoded as
// palette indices for the skin view, and a palette is written into its colour table. Every
// size a file gives is checked against the file before it is used, in 64-bit arithmetic, and
// no file makes the decoder hold more than one picture of kMaxSkinSide squared indices.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "palettefiles/PaletteFile.h"

constexpr int kMaxSkinSide = 4096;

// What the file header and the info header of a skin say.
struct SkinLayout {
    std::uint32_t InfoSize = 0;      // 40, or 52, 56, 108 or 124 for the later headers
    std::int32_t Width = 0;          // at least 1
    std::int32_t Height = 0;         // the number of rows, at least 1
    bool TopDown = false;            // the first row stored is the top one
    bool Rle = false;                // RLE8; else one byte a pixel, rows padded to four bytes
    std::uint32_t TableEntries = 0;  // 1 to 256
    std::uint32_t PixelOffset = 0;   // where the pixel data starts, from the file's start

    std::uint64_t TableStart() const { return 14 + std::uint64_t(InfoSize); }
    std::uint64_t TableEnd() const { return TableStart() + 4 * std::uint64_t(TableEntries); }
    std::uint64_t Stride() const { return (std::uint64_t(Width) + 3) / 4 * 4; }
};

// The file header and the largest info header.
constexpr std::size_t kSkinHeadSize = 14 + 124;

// Reads the headers from the stream's start into `head` (14 + InfoSize bytes) and checks them:
// "BM", an info header of 40 bytes or a later one, one plane, 8 bits a pixel, no compression
// or RLE8, a width and a height, at most 256 table entries, and pixel data that starts after
// the table. The stream is left just after the info header.
FileResult ReadSkinLayout(std::FILE* in, unsigned char (&head)[kSkinHeadSize], SkinLayout& layout);

// A skin's pixels as palette indices, Width x Height, rows from the top.
struct SkinPixels {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Indices;
    std::uint8_t At(int x, int y) const { return Indices[std::size_t(y) * std::size_t(Width) + std::size_t(x)]; }
};

// Decodes a whole skin from the stream's start. Unsupported: not such a bitmap, wider or taller
// than kMaxSkinSide, or its pixel data cut short. In RLE8, runs past the end of a row are cut
// there, pixels the data never reaches are index 0, and the data must end with the end-of-
// bitmap mark or once its last row is ended. `pixels` is changed only on Ok.
FileResult ReadSkinPixels(std::FILE* in, SkinPixels& pixels);

// Writes the palette into the colour table of the existing skin `existing` (open for reading
// at its start), as the new file `out`: every other byte as it was, but for a table shorter
// than 256 entries, which grows to 256, everything after it moving back by the difference,
// with the file size, the pixel offset, the used-colour count and (in a 124-byte header) the
// offset of a colour profile stored after the table set to match. False, with `out` to be
// thrown away, when `existing` is not a skin whole to its last pixel.
bool WritePaletteIntoSkin(std::FILE* out, const PaletteColor (&colors)[256], std::FILE* existing);

// Writes a new 16 x 16 skin whose pixel i (row by row from the top left) is palette index i.
bool WriteSwatchSkin(std::FILE* out, const PaletteColor (&colors)[256]);
