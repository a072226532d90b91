// Small game files written from their layouts (a studio model, a WAD3 file and its lumps, a
// sprite), for the tests and the benchmark.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "palettefiles/GameFiles.h"

namespace gamefiles {

inline void Put32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + std::size_t(i)] = char(value >> (8 * i));
}

inline std::string Le32(std::uint32_t value) {
    std::string bytes(4, '\0');
    Put32(bytes, 0, value);
    return bytes;
}

inline std::string Le16(std::uint16_t value) { return std::string{char(value & 0xFF), char(value >> 8)}; }

// A name field of `size` bytes.
inline std::string Field(const std::string& name, std::size_t size) {
    std::string field = name.substr(0, size);
    field.resize(size, '\0');
    return field;
}

// `count` colours of a palette, each its own: (i, 255 - i, i * 3 + seed).
inline std::string PaletteBytes(int count, int seed = 0) {
    std::string bytes;
    for (int i = 0; i < count; ++i) bytes += {char(i), char(255 - i), char(i * 3 + seed)};
    return bytes;
}

// Width x height pixels of a pattern.
inline std::string Pattern(int width, int height, int seed = 0) {
    std::string pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) pixels += char((x * 7 + y * 13 + seed) & 0xFF);
    }
    return pixels;
}

struct ModelTexture {
    std::string Name;
    std::uint32_t Flags;
    int Width, Height;
    std::string Pixels = {};   // empty: the pattern
    std::string Palette = {};  // empty: PaletteBytes(256)
};

// Where a model's parts lie, for the tests that change them.
struct ModelPlaces {
    std::size_t Table = 0;
    std::vector<std::size_t> Pixels;  // each texture's
};

// A studio model: the header, 100 bytes of other data, the texture table, each texture's pixels
// and palette, and 16 trailing bytes.
inline std::string Model(const std::vector<ModelTexture>& textures, ModelPlaces* places = nullptr) {
    std::string bytes(244, '\0');
    bytes.replace(0, 4, "IDST");
    Put32(bytes, 4, 10);
    bytes.replace(8, 64, Field("player/test.mdl", 64));
    for (int i = 0; i < 100; ++i) bytes += char(0xA0 + i % 7);
    const std::size_t table = bytes.size();
    bytes += std::string(80 * textures.size(), '\0');
    Put32(bytes, 180, std::uint32_t(textures.size()));
    Put32(bytes, 184, textures.empty() ? 0 : std::uint32_t(table));
    Put32(bytes, 188, textures.empty() ? 0 : std::uint32_t(table + 80 * textures.size()));
    if (places) places->Table = table;
    for (std::size_t i = 0; i < textures.size(); ++i) {
        const ModelTexture& t = textures[i];
        const std::size_t entry = table + 80 * i;
        bytes.replace(entry, 64, Field(t.Name, 64));
        Put32(bytes, entry + 64, t.Flags);
        Put32(bytes, entry + 68, std::uint32_t(t.Width));
        Put32(bytes, entry + 72, std::uint32_t(t.Height));
        Put32(bytes, entry + 76, std::uint32_t(bytes.size()));
        if (places) places->Pixels.push_back(bytes.size());
        bytes += t.Pixels.empty() ? Pattern(t.Width, t.Height, int(i)) : t.Pixels;
        bytes += t.Palette.empty() ? PaletteBytes(256, int(i)) : t.Palette;
    }
    bytes += std::string(16, '\x5C');
    Put32(bytes, 72, std::uint32_t(bytes.size()));
    return bytes;
}

// A mip texture lump: header, the four levels, the count, the colours and two pad bytes.
inline std::string MipLump(const std::string& name, int width, int height, const std::string& pixels = {},
                    std::uint16_t count = 256) {
    std::string lump = Field(name, 16) + Le32(std::uint32_t(width)) + Le32(std::uint32_t(height));
    std::uint32_t at = 40;
    for (int level = 0; level < 4; ++level) {
        lump += Le32(at);
        at += std::uint32_t((width >> level) * (height >> level));
    }
    lump += pixels.empty() ? Pattern(width, height) : pixels;
    for (int level = 1; level < 4; ++level) lump += std::string(std::size_t((width >> level) * (height >> level)), char(0x70 + level));
    return lump + Le16(count) + PaletteBytes(std::min<int>(count, 256), 9) + std::string(2, '\0');
}

inline std::string PictureLump(int width, int height) {
    return Le32(std::uint32_t(width)) + Le32(std::uint32_t(height)) + Pattern(width, height, 3) + Le16(256) +
           PaletteBytes(256, 4);
}

// A font as the game's carry it: 768 as the count, 768 bytes of colours.
inline std::string FontLump(int width, int height) {
    std::string lump = Le32(std::uint32_t(width)) + Le32(std::uint32_t(height)) + Le32(16) + Le32(8);
    for (int i = 0; i < 256; ++i) lump += Le16(std::uint16_t(i * 8)) + Le16(8);
    return lump + Pattern(width, height, 5) + Le16(768) + PaletteBytes(256, 6);
}

struct Lump {
    std::string Name;
    int Type;
    std::string Bytes;
    int Compression = 0;
};

// A WAD3 file: the header, the lumps in order, then the directory.
inline std::string Wad(const std::vector<Lump>& lumps, std::vector<std::size_t>* offsets = nullptr) {
    std::string bytes = "WAD3" + Le32(std::uint32_t(lumps.size())) + Le32(0);
    std::string directory;
    for (const Lump& lump : lumps) {
        if (offsets) offsets->push_back(bytes.size());
        directory += Le32(std::uint32_t(bytes.size())) + Le32(std::uint32_t(lump.Bytes.size())) +
                     Le32(std::uint32_t(lump.Bytes.size())) + char(lump.Type) + char(lump.Compression) +
                     std::string(2, '\0') + Field(lump.Name, 16);
        bytes += lump.Bytes;
    }
    Put32(bytes, 8, std::uint32_t(bytes.size()));
    return bytes + directory;
}

struct SpriteFrame {
    int Width, Height;
    int Group = 0;  // frames with the same non-zero number form one group, in order
};

// A sprite of `format` with a count of `count` colours and the frames (their pixels patterns).
inline std::string Sprite(std::uint32_t format, const std::vector<SpriteFrame>& frames, int count = 256) {
    std::string bytes = "IDSP" + Le32(2) + Le32(2) + Le32(format) + Le32(0x42000000) + Le32(32) + Le32(24);
    std::string body;
    int entries = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const SpriteFrame& f = frames[i];
        const bool groupStart = f.Group != 0 && (i == 0 || frames[i - 1].Group != f.Group);
        if (f.Group == 0) {
            body += Le32(0);
            ++entries;
        } else if (groupStart) {
            std::size_t n = 0;
            while (i + n < frames.size() && frames[i + n].Group == f.Group) ++n;
            body += Le32(1) + Le32(std::uint32_t(n));
            for (std::size_t k = 0; k < n; ++k) body += Le32(0x3DCCCCCD);  // 0.1 s
            ++entries;
        }
        body += Le32(std::uint32_t(-f.Width / 2)) + Le32(std::uint32_t(f.Height / 2)) + Le32(std::uint32_t(f.Width)) +
                Le32(std::uint32_t(f.Height)) + Pattern(f.Width, f.Height, int(i) * 5);
    }
    bytes += Le32(std::uint32_t(entries)) + Le32(0) + Le32(0);
    return bytes + Le16(std::uint16_t(count)) + PaletteBytes(count, 2) + body;
}

}  // namespace gamefiles
