// libFuzzer target: the palette readers over arbitrary file contents. Besides the sanitizers'
// findings it stops on a broken promise of the readers.
//
// With FUZZ_FORMAT unset it takes the way every file takes: the format check, then the reader
// of the format it names. A file the check knows always reads (memory never fails to read),
// to the same colours each time; anything else is refused with the caller's entries untouched.
// With FUZZ_FORMAT set to a format's extension (pal for RIFF, jasc, act, gpl, txt, hex, bmp,
// png, ase) every input goes straight to that format's reader, past its detector, so that the
// fuzzer reaches deep into one reader without first having to find its signature.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "palettefiles/Formats.h"

namespace {

constexpr PaletteEntry kUntouched{0x5A, 0xA5, 0x3C, 0xC3};

bool Same(const PaletteEntry& a, const PaletteEntry& b) {
    return a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue && a.Flags == b.Flags;
}

const PaletteFormatSpec* only = nullptr;

std::FILE* Open(std::vector<char>& bytes, std::size_t size) { return fmemopen(bytes.data(), size, "rb"); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* name = std::getenv("FUZZ_FORMAT");
    if (!name || !*name) return 0;
    for (const PaletteFormatSpec* spec : PaletteFormats()) {
        const bool jasc = std::strcmp(name, "jasc") == 0;
        if ((jasc && spec->Id == PaletteFormat::Jasc) || (!jasc && spec->Id != PaletteFormat::Jasc &&
                                                          std::strcmp(name, spec->Extension) == 0)) {
            only = spec;
        }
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

    if (only) {
        std::FILE* stream = Open(bytes, size);
        if (!stream) return 0;
        ByteSource in(stream);
        PaletteEntry entries[256] = {};
        const ReadStatus status = only->Read(in, entries);
        std::fclose(stream);
        if (status == ReadStatus::ReadError) __builtin_trap();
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

    if (check.Outcome == CheckOutcome::Known) {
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
        if (check.Outcome != CheckOutcome::Unsupported || result != FileResult::ReadFailed) __builtin_trap();
        for (const auto& e : entries)
            if (!Same(e, kUntouched)) __builtin_trap();
    }
    return 0;
}
