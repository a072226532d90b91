// libFuzzer target: the palette readers over arbitrary file contents. Besides the sanitizers'
// findings it stops on a broken promise of the readers.
//
// With FUZZ_FORMAT unset it takes the way every file takes: the format check, then the reader
// of the format it names. A file the check knows always reads (memory never fails to read),
// to the same colours each time; anything else is refused with the caller's entries untouched.
// With FUZZ_FORMAT set to a format's extension (pal for RIFF, jasc, act, gpl, txt, hex, bmp,
// png, ase) every input goes straight to that format's reader, past its detector, so that the
// fuzzer reaches deep into one reader without first having to find its signature.
//
// Through the format check, every input also goes through the skin's pixel decoder and the
// writing of a palette into a skin (FUZZ_FORMAT=skin: through them alone); a format's reader
// fuzzed alone has the fuzzer's time to itself. Their promises: a decoded skin is at most 4096
// pixels a side and holds an index for each pixel; a file that decodes can be written into;
// what is written decodes to the same pixels and its colour table reads as the palette.
//
// Every input also goes through the game files' readers and writer: a model, a WAD3 file or a
// sprite, by its first four bytes (FUZZ_FORMAT=mdl, wad or spr: through that kind's alone, the
// input's first four bytes made its signature). Their promises: each texture listed reads, at
// 1 to 4096 pixels a side, with black past the colours the file holds; it can be written
// back, and the file written is the same size, lists the same and reads the new pixels and
// palette, with the other textures as they were.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "palettefiles/Formats.h"
#include "palettefiles/GameFileKinds.h"
#include "palettefiles/SkinBitmap.h"

namespace {

constexpr PaletteEntry kUntouched{0x5A, 0xA5, 0x3C, 0xC3};

bool Same(const PaletteEntry& a, const PaletteEntry& b) {
    return a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue && a.Flags == b.Flags;
}

const PaletteFormatInfo* only = nullptr;
bool skinOnly = false;
const GameFileKind* kindOnly = nullptr;

std::FILE* Open(std::vector<char>& bytes, std::size_t size) { return fmemopen(bytes.data(), size, "rb"); }

PaletteColor Written(int i) { return PaletteColor(i * 0x010203 + 0x400000) & 0xFFFFFF; }

// A picture of 1 to kMaxSkinSide pixels a side with an index for each pixel.
bool Whole(const SkinPixels& pixels) {
    return pixels.Width >= 1 && pixels.Height >= 1 && pixels.Width <= kMaxSkinSide && pixels.Height <= kMaxSkinSide &&
           pixels.Indices.size() == std::size_t(pixels.Width) * std::size_t(pixels.Height);
}

// What `write`, given a new file and the input as the existing one, makes of the input: into
// `result`, with a zero after its bytes; false when it says it could not.
template <class Write>
bool WrittenFrom(std::vector<char>& bytes, std::size_t size, Write write, std::vector<char>& result) {
    char* out = nullptr;
    std::size_t outSize = 0;
    std::FILE* sink = open_memstream(&out, &outSize);
    std::FILE* existing = Open(bytes, size);
    if (!sink || !existing) __builtin_trap();
    const bool written = write(sink, existing);
    std::fclose(existing);
    std::fclose(sink);
    result.assign(out, out + outSize);
    result.push_back(0);
    std::free(out);
    return written;
}

void FuzzSkin(std::vector<char>& bytes, std::size_t size) {
    std::FILE* stream = Open(bytes, size);
    if (!stream) return;
    SkinPixels pixels;
    const FileResult decoded = ReadSkinPixels(stream, pixels);
    std::fclose(stream);
    if (decoded == FileResult::ReadFailed) __builtin_trap();
    if (decoded == FileResult::Ok && !Whole(pixels)) __builtin_trap();

    PaletteColor colors[256];
    for (int i = 0; i < 256; ++i) colors[i] = Written(i);
    std::vector<char> result;
    const bool written = WrittenFrom(
        bytes, size, [&](std::FILE* out, std::FILE* existing) { return WritePaletteIntoSkin(out, colors, existing); },
        result);
    const std::size_t outSize = result.size() - 1;
    if (decoded == FileResult::Ok && !written) __builtin_trap();
    if (written) {
        std::FILE* again = Open(result, outSize);
        SkinPixels after;
        if (!again) __builtin_trap();
        const FileResult redecoded = ReadSkinPixels(again, after);
        std::fclose(again);
        if (redecoded != decoded) __builtin_trap();
        if (decoded == FileResult::Ok && after.Indices != pixels.Indices) __builtin_trap();
        std::FILE* table = Open(result, outSize);
        PaletteEntry entries[256];
        if (!table || ReadPaletteStream(table, entries) != FileResult::Ok) __builtin_trap();
        std::fclose(table);
        for (int i = 0; i < 256; ++i)
            if (EntryToColor(entries[i]) != colors[i]) __builtin_trap();
    }
}

bool SameInfo(const TextureInfo& a, const TextureInfo& b) {
    return a.Name == b.Name && a.Width == b.Width && a.Height == b.Height && a.Flags == b.Flags &&
           a.Transparent255 == b.Transparent255 && a.Frames == b.Frames && a.PaletteColours == b.PaletteColours;
}

bool ReadTexture(std::vector<char>& bytes, std::size_t size, std::size_t index, GameTexture& texture) {
    std::FILE* stream = Open(bytes, size);
    if (!stream) __builtin_trap();
    const FileResult read = ReadTextureStream(stream, index, texture);
    std::fclose(stream);
    return read == FileResult::Ok;
}

void FuzzGameFile(std::vector<char>& bytes, std::size_t size) {
    std::FILE* stream = Open(bytes, size);
    if (!stream) return;
    TextureList list;
    const FileResult listed = ListTextureStream(stream, list);
    std::fclose(stream);
    if (listed == FileResult::ReadFailed) __builtin_trap();
    if (listed != FileResult::Ok) return;
    if (list.TexturesElsewhere != list.Textures.empty()) __builtin_trap();

    // The first few textures, so that a file of thousands does not take the fuzzer's time.
    const std::size_t textures = std::min<std::size_t>(list.Textures.size(), 4);
    std::vector<GameTexture> before(textures);
    for (std::size_t t = 0; t < textures; ++t) {
        GameTexture& texture = before[t];
        if (!ReadTexture(bytes, size, t, texture) || !SameInfo(texture.Info, list.Textures[t])) __builtin_trap();
        if (texture.Frames.size() != texture.Info.Frames || texture.Info.PaletteColours > 256) __builtin_trap();
        for (const SkinPixels& frame : texture.Frames)
            if (!Whole(frame)) __builtin_trap();
        for (std::size_t i = texture.Info.PaletteColours; i < 256; ++i)
            if (EntryToColor(texture.Palette[i]) != 0) __builtin_trap();
    }

    for (std::size_t t = 0; t < textures; ++t) {
        std::vector<SkinPixels> frames = before[t].Frames;
        for (SkinPixels& frame : frames) {
            for (auto& index : frame.Indices) index = std::uint8_t(~index);
        }
        PaletteColor colors[256];
        for (int i = 0; i < 256; ++i) colors[i] = Written(i);
        std::vector<char> result;
        const bool written = WrittenFrom(
            bytes, size,
            [&](std::FILE* out, std::FILE* existing) { return WriteTextureStream(out, existing, t, frames, colors); },
            result);
        const std::size_t outSize = result.size() - 1;
        if (!written || outSize != size) __builtin_trap();

        std::FILE* again = Open(result, outSize);
        TextureList relisted;
        if (!again || ListTextureStream(again, relisted) != FileResult::Ok) __builtin_trap();
        std::fclose(again);
        if (relisted.Textures.size() != list.Textures.size()) __builtin_trap();
        for (std::size_t u = 0; u < list.Textures.size(); ++u)
            if (!SameInfo(relisted.Textures[u], list.Textures[u])) __builtin_trap();
        for (std::size_t u = 0; u < textures; ++u) {
            GameTexture after;
            if (!ReadTexture(result, outSize, u, after)) __builtin_trap();
            const std::vector<SkinPixels>& expected = u == t ? frames : before[u].Frames;
            for (std::size_t f = 0; f < expected.size(); ++f)
                if (after.Frames[f].Indices != expected[f].Indices) __builtin_trap();
            for (std::size_t i = 0; u == t && i < after.Info.PaletteColours; ++i)
                if (EntryToColor(after.Palette[i]) != colors[i]) __builtin_trap();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* name = std::getenv("FUZZ_FORMAT");
    if (!name || !*name) return 0;
    if (std::strcmp(name, "skin") == 0) {
        skinOnly = true;
        return 0;
    }
    for (const PaletteFormatInfo* info : PaletteFormats()) {
        if (std::strcmp(name, *info->FuzzName ? info->FuzzName : info->Extension) == 0) only = info;
    }
    for (const GameFileKind* kind : GameFileKinds()) {
        if (std::strcmp(name, kind->FuzzName) == 0) kindOnly = kind;
    }
    if (!only && !kindOnly) {
        std::fprintf(stderr, "FUZZ_FORMAT=%s names no format\n", name);
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<char> bytes(data, data + size);
    bytes.push_back(0);  // a buffer even for an empty input; not part of the stream

    if (kindOnly) {
        if (size < 4) {
            bytes.resize(5, 0);
            size = 4;
        }
        std::memcpy(bytes.data(), kindOnly->Signature, 4);
        FuzzGameFile(bytes, size);
        return 0;
    }
    if (!only) FuzzGameFile(bytes, size);
    if (!only) FuzzSkin(bytes, size);
    if (skinOnly) return 0;

    if (only) {
        std::FILE* stream = Open(bytes, size);
        if (!stream) return 0;
        ByteSource in(stream);
        PaletteEntry entries[256] = {};
        const FileResult status = only->Read(in, entries);
        std::fclose(stream);
        if (status == FileResult::ReadFailed) __builtin_trap();
        for (const auto& e : entries)
            if (e.Flags != 0) __builtin_trap();
        return 0;
    }

    std::FILE* stream = Open(bytes, size);
    if (!stream) return 0;
    const FormatCheck check = CheckPaletteStream(stream);
    std::rewind(stream);
    PaletteEntry entries[256];
    for (auto& e : entries) e = kUntouched;
    const FileResult result = ReadPaletteStream(stream, entries);
    std::fclose(stream);

    if (check.Outcome == FileResult::Ok) {
        if (result != FileResult::Ok) __builtin_trap();
        for (const auto& e : entries)
            if (e.Flags != 0) __builtin_trap();
        // The same file reads the same colours again.
        std::FILE* again = Open(bytes, size);
        PaletteEntry second[256];
        if (!again || ReadPaletteStream(again, second) != FileResult::Ok) __builtin_trap();
        std::fclose(again);
        for (int i = 0; i < 256; ++i)
            if (!Same(entries[i], second[i])) __builtin_trap();
    } else {
        if (check.Outcome != FileResult::Unsupported || result != FileResult::ReadFailed) __builtin_trap();
        for (const auto& e : entries)
            if (!Same(e, kUntouched)) __builtin_trap();
    }
    return 0;
}
