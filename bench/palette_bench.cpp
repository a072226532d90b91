// Times ReadPaletteFile on four palette files, and the game files' texture list and texture
// read on a 3 MB model, a WAD3 file and a sprite (goal: within 20 ms each), and reports the
// peak memory of each case.
// Each case runs in a child process of its own, so its peak resident size is its own; the
// first row shows what a child that reads nothing uses. The files are written to the folder
// given as the only argument and removed at the end.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "palettefiles/Formats.h"
#include "palettefiles/GameFiles.h"
#include "tests/palettefiles/GameFileWriters.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr long long kMiB = 1024 * 1024;

PaletteEntry Expected(int i) { return PaletteEntry{std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i * 7), 0}; }

struct Case {
    const char* name;
    std::string file;  // empty: the baseline, which reads nothing
    double minSeconds;
    int minReads;
    bool holdsPalette;  // the 256 colours of Expected, checked after every read
    // What is timed, when not a palette read: true when it did what it should.
    bool (*step)(const std::string& file) = nullptr;
};

// A model of about 3 MB: a 512 x 512 texture and forty-two of 256 x 256.
std::string LargeModel() {
    std::vector<gamefiles::ModelTexture> textures = {{"texture100", 0, 512, 512}};
    for (int i = 1; i < 43; ++i) textures.push_back({"texture" + std::to_string(100 + i), 0, 256, 256});
    return gamefiles::Model(textures);
}

bool ListModel(const std::string& file) {
    TextureList list;
    return ListTextures(file, StandardFileAccess(), list) == FileResult::Ok && list.Textures.size() == 43;
}

bool ReadLargeTexture(const std::string& file) {
    GameTexture texture;
    return ReadTexture(file, 0, StandardFileAccess(), texture) == FileResult::Ok && texture.Frames[0].Width == 512 &&
           texture.Frames[0].Height == 512;
}

bool ListAndReadLargeTexture(const std::string& file) {
    TextureList list;
    return ListTextures(file, StandardFileAccess(), list) == FileResult::Ok && ReadLargeTexture(file);
}

// The pixels of the WAD's texture changed and written back, its smaller levels made again.
bool WriteLargeTexture(const std::string& file) {
    static int round = 0;
    GameTexture texture;
    if (ReadTexture(file, 0, StandardFileAccess(), texture) != FileResult::Ok) return false;
    for (auto& index : texture.Frames[0].Indices) index = std::uint8_t(index + 1 + round % 2);
    ++round;
    PaletteColor colors[256];
    for (int i = 0; i < 256; ++i) colors[i] = EntryToColor(texture.Palette[i]);
    return WriteTexture(file, 0, texture.Frames, colors, StandardFileAccess()) == FileResult::Ok;
}

std::string JascText() {
    std::string text = "JASC-PAL\r\n0100\r\n256\r\n";
    for (int i = 0; i < 256; ++i) {
        const PaletteEntry e = Expected(i);
        text += std::to_string(e.Red) + " " + std::to_string(e.Green) + " " + std::to_string(e.Blue) + "\r\n";
    }
    return text;
}

// Writes `head`, then `block` until at least `fillBytes` more bytes are written.
bool WriteFile(const std::string& file, const std::string& head, const std::string& block, long long fillBytes) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return false;
    bool ok = std::fwrite(head.data(), 1, head.size(), out) == head.size();
    for (long long written = 0; ok && written < fillBytes; written += block.size())
        ok = std::fwrite(block.data(), 1, block.size(), out) == block.size();
    return std::fclose(out) == 0 && ok;
}

long long FileSize(const std::string& file) {
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (!in) return 0;
    std::fseek(in, 0, SEEK_END);
    const long long size = std::ftell(in);
    std::fclose(in);
    return size;
}

std::string Size(long long bytes) {
    char text[32];
    if (bytes < 10 * 1024) std::snprintf(text, sizeof text, "%lld B", bytes);
    else std::snprintf(text, sizeof text, "%.1f MiB", double(bytes) / kMiB);
    return text;
}

std::string Duration(double seconds) {
    char text[32];
    if (seconds < 1e-3) std::snprintf(text, sizeof text, "%.1f us", seconds * 1e6);
    else if (seconds < 1) std::snprintf(text, sizeof text, "%.2f ms", seconds * 1e3);
    else std::snprintf(text, sizeof text, "%.2f s", seconds);
    return text;
}

// Reads the case's file repeatedly in a child process and prints one row; false on failure.
bool Run(const Case& c) {
    std::fflush(stdout);
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        PaletteEntry entries[256];
        int reads = 0;
        double elapsed = 0;
        const auto start = Clock::now();
        while (!c.file.empty() && (elapsed < c.minSeconds || reads < c.minReads)) {
            if (c.step) {
                if (!c.step(c.file)) _exit(2);
            } else if (ReadPaletteFile(c.file, entries, StandardFileAccess()) != FileResult::Ok) {
                _exit(2);
            }
            const PaletteEntry e = entries[255], x = Expected(255);
            if (c.holdsPalette && (e.Red != x.Red || e.Green != x.Green || e.Blue != x.Blue)) _exit(3);
            ++reads;
            elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        }
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("%-44s %12s %7d %14s %12s\n", c.name, c.file.empty() ? "-" : Size(FileSize(c.file)).c_str(),
                    reads, reads ? Duration(elapsed / reads).c_str() : "-",
                    Size(usage.ru_maxrss * 1024LL).c_str());
        std::fflush(stdout);
        _exit(0);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s: the read failed\n", c.name);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER   (the benchmark's files are written there and removed)\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const std::string riff = folder + "/riff-256.pal", jasc = folder + "/jasc-256.pal",
                      jascLong = folder + "/jasc-256-then-1GiB.pal", longLine = folder + "/jasc-256MiB-line.pal",
                      model = folder + "/large.mdl", wad = folder + "/large.wad", sprite = folder + "/large.spr";

    PaletteColor colors[256];
    for (int i = 0; i < 256; ++i) colors[i] = EntryToColor(Expected(i));
    const std::string text = JascText();
    std::string lines;
    while (lines.size() < kMiB) lines += "255 255 255\r\n";
    const std::string digits(kMiB, '7');

    std::printf("writing the benchmark files to %s\n", folder.c_str());
    bool ok = WritePaletteFile(riff, colors, RiffFormat, StandardFileAccess()) == FileResult::Ok && WriteFile(jasc, text, "", 0) &&
              WriteFile(jascLong, text, lines, 1024 * kMiB) &&
              WriteFile(longLine, "JASC-PAL\r\n0100\r\n256\r\n", digits, 256 * kMiB) &&
              WriteFile(model, LargeModel(), "", 0) &&
              WriteFile(wad, gamefiles::Wad({{"BRICK", kLumpMipTexture, gamefiles::MipLump("brick", 512, 512)}}), "", 0) &&
              WriteFile(sprite, gamefiles::Sprite(kSpriteNormal, {{512, 512}}), "", 0);

    if (ok) {
        const Case cases[] = {
            {"baseline: a child that reads nothing", "", 0, 0, false},
            {"RIFF, 256 entries", riff, 0.5, 100, true},
            {"JASC, 256 entries", jasc, 0.5, 100, true},
            {"JASC, 256 entries, then 1 GiB of lines", jascLong, 0.5, 100, true},
            {"JASC, 4th line 256 MiB without a break", longLine, 0, 3, false},
            {"Model of 43 textures: its texture list", model, 0.5, 100, false, ListModel},
            {"Model: its 512 x 512 texture read", model, 0.5, 100, false, ReadLargeTexture},
            {"WAD3: list and 512 x 512 texture read", wad, 0.5, 100, false, ListAndReadLargeTexture},
            {"Sprite: list and 512 x 512 frame read", sprite, 0.5, 100, false, ListAndReadLargeTexture},
            {"WAD3: 512 x 512 texture changed, written", wad, 0.5, 10, false, WriteLargeTexture},
        };
        std::printf("%-44s %12s %7s %14s %12s\n", "case", "file size", "reads", "time per read", "peak RSS");
        for (const Case& c : cases) ok = Run(c) && ok;
    } else {
        std::fprintf(stderr, "cannot write the benchmark files\n");
    }
    for (const std::string& file : {riff, jasc, jascLong, longLine, model, wad, sprite}) std::remove(file.c_str());
    return ok ? 0 : 1;
}
