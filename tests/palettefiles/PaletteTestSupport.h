/*
 * Helpers shared by the palette file tests. They give PaletteEntry equality and give both
 * PaletteEntry and FormatCheck a PrintTo, so gtest can compare and report them. A test saves a
 * RIFF palette through WriteRiffPalette, which wraps the chosen replace function in a
 * ReplacingFiles and leaves every other file operation to StandardFileAccess. Read fills a table
 * prefilled with kStale, and TempFolder owns a directory for the test's lifetime.
 */
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>

#include "palettefiles/Formats.h"
#include "palettefiles/PaletteFile.h"

namespace fs = std::filesystem;

using Entries = std::array<PaletteEntry, 256>;

// Compares all four fields, Flags included, so an entry whose colour matches but whose flags
// differ is not equal.
inline bool operator==(const PaletteEntry& a, const PaletteEntry& b) {
    return a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue && a.Flags == b.Flags;
}

inline bool operator!=(const PaletteEntry& a, const PaletteEntry& b) { return !(a == b); }

// gtest calls PrintTo to show a failing value; the uint8_t fields are cast to int so they print as
// numbers rather than characters.
inline void PrintTo(const PaletteEntry& e, std::ostream* os) {
    *os << "(" << int(e.Red) << ", " << int(e.Green) << ", " << int(e.Blue) << " / " << int(e.Flags) << ")";
}

// Only an Ok check has a Format to name; any outcome other than Ok or Unsupported prints as cannot
// open.
inline void PrintTo(const FormatCheck& c, std::ostream* os) {
    if (c.Outcome == FileResult::Ok) {
        *os << c.Format->Name;
    } else {
        *os << (c.Outcome == FileResult::Unsupported ? "unsupported" : "cannot open");
    }
}

inline FormatCheck CheckPaletteFormat(const std::string& fileName) {
    return CheckPaletteFormat(fileName, StandardFileAccess());
}

// How the finished temporary file takes the target's place in a test's save.
using ReplaceFileFn = ReplaceOutcome (*)(const std::string& from, const std::string& to);

inline ReplaceOutcome ReplaceByRename(const std::string& from, const std::string& to) {
    return StandardFileAccess().Replace(from, to);
}

// The standard library's files, with the test's way of replacing the target.
class ReplacingFiles : public FileAccess {
public:
    explicit ReplacingFiles(ReplaceFileFn replace) : replace_(replace) {}
    std::FILE* OpenForReading(const std::string& path) override { return StandardFileAccess().OpenForReading(path); }
    std::FILE* CreateNew(const std::string& path, CreateOutcome& outcome) override {
        return StandardFileAccess().CreateNew(path, outcome);
    }
    std::FILE* OpenForWriting(const std::string& path) override { return StandardFileAccess().OpenForWriting(path); }
    bool Remove(const std::string& path) override { return StandardFileAccess().Remove(path); }
    // Only Replace is redirected, so a test can swap in a replace that fails or reports no atomic
    // replace and see how the save copes.
    ReplaceOutcome Replace(const std::string& from, const std::string& to) override { return replace_(from, to); }

private:
    ReplaceFileFn replace_;
};

// A RIFF palette saved through the standard library's files and the given replace.
inline FileResult WriteRiffPalette(const std::string& fileName, const PaletteColor (&colors)[256],
                                   ReplaceFileFn replace = ReplaceByRename) {
    ReplacingFiles files(replace);
    return WritePaletteFile(fileName, colors, RiffFormat, files);
}

// Flags are always 0, so an Rgb entry equals a read entry only when that entry has no flags set.
inline PaletteEntry Rgb(int r, int g, int b) {
    return PaletteEntry{std::uint8_t(r), std::uint8_t(g), std::uint8_t(b), 0};
}

// What the caller's table holds before a read: every read must replace or keep all of it.
inline constexpr PaletteEntry kStale{0xAB, 0xCD, 0xEF, 0x12};

struct ReadOutcome {
    FileResult result;
    Entries entries;
};

// ReadPaletteFile fills a plain array, which is then copied into the std::array so the whole table
// can be returned and compared by value.
inline ReadOutcome Read(const fs::path& file) {
    PaletteEntry entries[256];
    std::fill(std::begin(entries), std::end(entries), kStale);
    ReadOutcome outcome{ReadPaletteFile(file.string(), entries, StandardFileAccess()), {}};
    std::copy(std::begin(entries), std::end(entries), outcome.entries.begin());
    return outcome;
}

inline std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        std::string name = (fs::temp_directory_path() / "palettefiles-XXXXXX").string();
        // mkdtemp rewrites the trailing XXXXXX in place, which is why the name is a mutable string
        // passed through data(). On failure no folder exists and the constructor throws.
        if (!mkdtemp(name.data())) throw std::runtime_error("cannot create a temporary folder");
        path_ = name;
    }
    // Errors from the removal are ignored so that the destructor never throws.
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const fs::path& Path() const { return path_; }

    // Overwrites any file of that name; the name may include a subfolder, which must already
    // exist.
    fs::path Write(const std::string& name, const std::string& bytes) const {
        const fs::path file = path_ / name;
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }

    // Every file and folder below this one, with the size of each file.
    std::set<std::string> Listing() const {
        std::set<std::string> names;
        for (const auto& item : fs::recursive_directory_iterator(path_)) {
            // Folders appear as their relative path alone, while files get their size appended.
            // For example, a 1048-byte out.pal becomes "out.pal 1048", so comparing two listings
            // also catches a file whose size changed.
            std::string name = fs::relative(item.path(), path_).string();
            if (item.is_regular_file()) name += " " + std::to_string(item.file_size());
            names.insert(name);
        }
        return names;
    }

private:
    fs::path path_;
};
