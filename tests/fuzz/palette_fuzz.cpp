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
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "palettefiles/Formats.h"
#include "palettefiles/SkinBitmap.h"

namespace {

constexpr PaletteEntry kUntouched{0x5A, 0xA5, 0x3C, 0xC3};

bool Same(const PaletteEntry& a, const PaletteEntry& b) {
    return a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue && a.Flags == b.Flags;
}

const PaletteFormatInfo* only = nullptr;
bool skinOnly = false;

std::FILE* Open(std::vector<char>& bytes, std::size_t size) { return fmemopen(bytes.data(), size, "rb"); }

PaletteColor Written(int i) { return PaletteColor(i * 0x010203 + 0x400000) & 0xFFFFFF; }

void FuzzSkin(std::vector<char>& bytes, std::size_t size) {
    std::FILE* stream = Open(bytes, size);
    if (!stream) return;
    SkinPixels pixels;
    const FileResult decoded = ReadSkinPixels(stream, pixels);
    std::fclose(stream);
    if (decoded == FileResult::ReadFailed) __builtin_trap();
    if (decoded == FileResult::Ok &&
        (pixels.Width < 1 || pixels.Height < 1 || pixels.Width > kMaxSkinSide || pixels.Height > kMaxSkinSide ||
         pixels.Indices.size() != std::size_t(pixels.Width) * std::size_t(pixels.Height))) {
        __builtin_trap();
    }

    PaletteColor colors[256];
    for (int i = 0; i < 256; ++i) colors[i] = Written(i);
    char* out = nullptr;
    std::size_t outSize = 0;
    std::FILE* sink = open_memstream(&out, &outSize);
    std::FILE* existing = Open(bytes, size);
    if (!sink || !existing) __builtin_trap();
    const bool written = WritePaletteIntoSkin(sink, colors, existing);
    std::fclose(existing);
    std::fclose(sink);
    if (decoded == FileResult::Ok && !written) __builtin_trap();
    if (written) {
        std::vector<char> result(out, out + outSize);
        result.push_back(0);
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
    std::free(out);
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
    if (!only) {
        std::fprintf(stderr, "FUZZ_FORMAT=%s names no format\n", name);
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<char> bytes(data, data + size);
    bytes.push_back(0);  // a buffer even for an empty input; not part of the stream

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
