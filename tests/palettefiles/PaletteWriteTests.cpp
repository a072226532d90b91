#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

#include "tests/palettefiles/PaletteTestSupport.h"

namespace {

const std::string kHeader("\x52\x49\x46\x46\x10\x04\x00\x00\x50\x41\x4C\x20\x64\x61\x74\x61"
                          "\x04\x04\x00\x00\x00\x03\x00\x01", 24);

class PaletteWrite : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 256; ++i) colors[i] = (std::uint32_t(i) * 0x9E3779B1u) & 0xFFFFFFu;
    }

    void ExpectHoldsColors(const fs::path& file) {
        const ReadOutcome read = Read(file);
        ASSERT_EQ(read.result, FileResult::Ok);
        for (int i = 0; i < 256; ++i) ASSERT_EQ(EntryToColor(read.entries[i]), colors[i]) << "entry " << i;
    }

    TempFolder folder;
    PaletteColor colors[256];
};

ReplaceOutcome FailToReplace(const std::string&, const std::string&) { return ReplaceOutcome::Failed; }
ReplaceOutcome NoAtomicReplace(const std::string&, const std::string&) { return ReplaceOutcome::Unsupported; }

TEST_F(PaletteWrite, WritesThe1048BytesAndReadsThemBack) {
    const fs::path target = folder.Path() / "out.pal";
    ASSERT_EQ(WriteRiffPalette(target.string(), colors), FileResult::Ok);

    const std::string bytes = ReadBytes(target);
    ASSERT_EQ(bytes.size(), 1048u);
    EXPECT_EQ(bytes.substr(0, 24), kHeader);
    for (int i = 0; i < 256; ++i) {
        const PaletteEntry e = ColorToEntry(colors[i]);
        ASSERT_EQ(bytes.substr(24 + 4 * i, 4), std::string({char(e.Red), char(e.Green), char(e.Blue), '\0'}))
            << "entry " << i;
    }
    ExpectHoldsColors(target);

    // Saving again replaces the earlier file.
    for (auto& c : colors) c ^= 0x00FF00FFu;
    ASSERT_EQ(WriteRiffPalette(target.string(), colors), FileResult::Ok);
    ExpectHoldsColors(target);
    EXPECT_EQ(folder.Listing(), std::set<std::string>{"out.pal 1048"});
}

TEST_F(PaletteWrite, FailedSaveKeepsTheOldFileAndLeavesNoStrayFile) {
    const std::string old = "the palette saved before";
    const struct {
        const char* name;
        const char* target;
        std::function<void(const TempFolder&)> setUp;
        ReplaceFileFn replace;
    } cases[] = {
        {"missing folder", "missing/out.pal", [](const TempFolder&) {}, ReplaceByRename},
        {"target is a folder", "out.pal",
         [](const TempFolder& f) {
             fs::create_directory(f.Path() / "out.pal");
             f.Write("out.pal/inside.pal", "inside");
         },
         ReplaceByRename},
        {"replace fails", "out.pal", [&](const TempFolder& f) { f.Write("out.pal", old); }, FailToReplace},
        {"no atomic replace, target is a folder", "out.pal",
         [](const TempFolder& f) { fs::create_directory(f.Path() / "out.pal"); }, NoAtomicReplace},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder f;
        f.Write("neighbour.pal", "neighbour");
        c.setUp(f);
        const fs::path target = f.Path() / c.target;
        const auto before = f.Listing();
        const std::string oldBytes = fs::is_regular_file(target) ? ReadBytes(target) : "";

        EXPECT_EQ(WriteRiffPalette(target.string(), colors, c.replace), FileResult::WriteFailed);
        EXPECT_EQ(f.Listing(), before);
        if (fs::is_regular_file(target)) {
            EXPECT_EQ(ReadBytes(target), oldBytes);
        }
    }
}

// The finished temporary file that replaces the target: its path and size at that moment.
struct ReplaceCall {
    std::string from, to;
    std::uintmax_t size = 0;
};
ReplaceCall lastReplace;

ReplaceOutcome RecordAndRename(const std::string& from, const std::string& to) {
    lastReplace = {from, to, fs::file_size(from)};
    return ReplaceByRename(from, to);
}

TEST_F(PaletteWrite, TemporaryFileIsCompleteNewAndBesideTheTarget) {
    const fs::path target = folder.Write("out.pal", "old");
    folder.Write("~tm0.tmp", "someone else's file");
    ASSERT_EQ(WriteRiffPalette(target.string(), colors, RecordAndRename), FileResult::Ok);

    EXPECT_EQ(lastReplace.to, target.string());
    EXPECT_EQ(fs::path(lastReplace.from).parent_path(), folder.Path());
    EXPECT_EQ(lastReplace.size, 1048u);
    EXPECT_EQ(ReadBytes(folder.Path() / "~tm0.tmp"), "someone else's file");
    ExpectHoldsColors(target);
    EXPECT_EQ(folder.Listing(), (std::set<std::string>{"out.pal 1048", "~tm0.tmp 19"}));
}

// The temporary file's name is short whatever the target's: a name of 255 characters, as
// long as a name may be, is saved (a longer temporary name could not be made).
TEST_F(PaletteWrite, TheLongestFileNameCanBeSaved) {
    const std::string name = std::string(251, 'n') + ".pal";
    const fs::path target = folder.Write(name, "old");
    ASSERT_EQ(WriteRiffPalette(target.string(), colors, RecordAndRename), FileResult::Ok);
    EXPECT_EQ(fs::path(lastReplace.from).filename(), "~tm0.tmp");
    ExpectHoldsColors(target);
    EXPECT_EQ(folder.Listing(), std::set<std::string>{name + " 1048"});
}

// What a name in the folder is, to the last detail a save could change: its kind, mode, size,
// inode and modification time, the bytes of a file (when this user may read them) and the
// place a link points to.
std::string Describe(const fs::path& path) {
    struct stat info{};
    if (lstat(path.c_str(), &info) != 0) return "nothing";
    std::string text = std::to_string(info.st_mode) + " " + std::to_string(info.st_size) + " " +
                       std::to_string(info.st_ino) + " " + std::to_string(info.st_mtime);
    if (S_ISLNK(info.st_mode)) return text + " -> " + fs::read_symlink(path).string();
    if (!S_ISREG(info.st_mode)) return text;
    std::ifstream in(path, std::ios::binary);
    if (in) text += " " + std::string(std::istreambuf_iterator<char>(in), {});
    return text;
}

// Someone else's file, link or folder may already have the name the save would give its
// temporary file, whether or not this user may read it: it is passed over, never opened,
// truncated, renamed or removed, by a good save and a failed one alike.
TEST_F(PaletteWrite, AFileOfTheTemporaryNameIsNeverTouched) {
    const struct {
        const char* name;
        std::function<void(const fs::path&)> make;
    } cases[] = {
        {"a file", [](const fs::path& p) { std::ofstream(p, std::ios::binary) << "someone else's"; }},
        {"a file no one may read or write",
         [](const fs::path& p) {
             std::ofstream(p, std::ios::binary) << "locked";
             fs::permissions(p, fs::perms::none);
         }},
        {"a file only its owner may write",
         [](const fs::path& p) {
             std::ofstream(p, std::ios::binary) << "write-only";
             fs::permissions(p, fs::perms::owner_write);
         }},
        {"a link to nowhere", [](const fs::path& p) { fs::create_symlink(p.parent_path() / "elsewhere.pal", p); }},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
    };
    for (const auto& c : cases) {
        for (const bool fail : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (fail ? ", failed save" : ", good save"));
            TempFolder f;
            const fs::path target = f.Write("out.pal", "the palette saved before");
            const fs::path foreign = f.Path() / "~tm0.tmp";
            c.make(foreign);
            const std::string foreignBefore = Describe(foreign);

            const FileResult result = WriteRiffPalette(target.string(), colors, fail ? FailToReplace : ReplaceByRename);

            EXPECT_EQ(Describe(foreign), foreignBefore);
            EXPECT_FALSE(fs::exists(fs::symlink_status(f.Path() / "elsewhere.pal")));
            EXPECT_FALSE(fs::exists(fs::symlink_status(f.Path() / "~tm1.tmp")));
            if (fail) {
                EXPECT_EQ(result, FileResult::WriteFailed);
                EXPECT_EQ(ReadBytes(target), "the palette saved before");
            } else {
                EXPECT_EQ(result, FileResult::Ok);
                ExpectHoldsColors(target);
            }
            std::error_code ignored;
            fs::permissions(foreign, fs::perms::owner_all, fs::perm_options::replace | fs::perm_options::nofollow,
                            ignored);
        }
    }
}

// Without an atomic replace (the 9x family) the old file is moved aside, the new one moved in
// and only then the old one removed. Whichever step fails, one whole version is kept: the old
// file in its place, or the new one there, or when even putting the old one back fails both
// files, each whole, under short names.
class WithoutAtomicReplace : public FileAccess {
public:
    std::set<std::string> failedMoves;  // "from>to", by the files' names
    bool fullDisk = false;      // the new file's bytes cannot be written
    bool failRemovals = false;

    std::FILE* OpenForReading(const std::string& p) override { return StandardFileAccess().OpenForReading(p); }
    std::FILE* CreateNew(const std::string& p, CreateOutcome& o) override {
        std::FILE* stream = StandardFileAccess().CreateNew(p, o);
        if (stream && fullDisk) {
            std::fclose(stream);
            return std::fopen("/dev/full", "wb");
        }
        return stream;
    }
    std::FILE* OpenForWriting(const std::string& p) override { return StandardFileAccess().OpenForWriting(p); }
    bool Remove(const std::string& p) override { return !failRemovals && StandardFileAccess().Remove(p); }
    ReplaceOutcome Replace(const std::string&, const std::string&) override { return ReplaceOutcome::Unsupported; }
    MoveOutcome MoveToNewName(const std::string& from, const std::string& to) override {
        const std::string move = fs::path(from).filename().string() + ">" + fs::path(to).filename().string();
        if (failedMoves.count(move)) return MoveOutcome::Failed;
        return FileAccess::MoveToNewName(from, to);
    }
};

TEST_F(PaletteWrite, WithoutAtomicReplaceOneWholeVersionIsKeptWhateverFails) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
    const std::string old = "the palette saved before";
    const std::string newName = "out.pal 1048", oldName = "out.pal 24";
    const struct {
        const char* name;
        std::set<std::string> failedMoves;
        bool fullDisk, failRemovals, saved;
        std::set<std::string> listing;
    } cases[] = {
        {"nothing fails", {}, false, false, true, {newName}},
        {"the disk is full", {}, true, false, false, {oldName}},
        {"the old file cannot move aside", {"out.pal>~tm1.tmp"}, false, false, false, {oldName}},
        {"the new file cannot move in", {"~tm0.tmp>out.pal"}, false, false, false, {oldName}},
        {"the new file cannot move in nor the old one back", {"~tm0.tmp>out.pal", "~tm1.tmp>out.pal"}, false, false,
         false, {"~tm0.tmp 1048", "~tm1.tmp 24"}},
        {"the old file cannot be removed", {}, false, true, true, {newName, "~tm1.tmp 24"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder f;
        const fs::path target = f.Write("out.pal", old);
        WithoutAtomicReplace files;
        files.failedMoves = c.failedMoves;
        files.fullDisk = c.fullDisk;
        files.failRemovals = c.failRemovals;

        EXPECT_EQ(WritePaletteFile(target.string(), colors, RiffFormat, files), c.saved ? FileResult::Ok : FileResult::WriteFailed);
        EXPECT_EQ(f.Listing(), c.listing);
        for (const fs::path& kept : {target, f.Path() / "~tm1.tmp"}) {
            std::error_code missing;
            if (fs::file_size(kept, missing) == old.size()) {
                EXPECT_EQ(ReadBytes(kept), old) << kept;
            }
        }
        if (c.saved) ExpectHoldsColors(target);
        if (c.listing.count("~tm0.tmp 1048")) ExpectHoldsColors(f.Path() / "~tm0.tmp");
    }
}

TEST_F(PaletteWrite, WithoutAtomicReplaceANewFileIsMovedIntoPlace) {
    WithoutAtomicReplace files;
    const fs::path target = folder.Path() / "new.pal";
    ASSERT_EQ(WritePaletteFile(target.string(), colors, RiffFormat, files), FileResult::Ok);
    ExpectHoldsColors(target);
    EXPECT_EQ(folder.Listing(), std::set<std::string>{"new.pal 1048"});
}

// A file that is there but cannot be read (held open by another program, say) is never
// replaced, by any format: a bitmap's pixels would be lost to a new swatch.
TEST_F(PaletteWrite, AnExistingFileThatCannotBeReadIsLeftAlone) {
    class Unreadable : public FileAccess {
    public:
        std::FILE* OpenForReading(const std::string&) override { return nullptr; }
        std::FILE* CreateNew(const std::string& p, CreateOutcome& o) override { return StandardFileAccess().CreateNew(p, o); }
        std::FILE* OpenForWriting(const std::string& p) override { return StandardFileAccess().OpenForWriting(p); }
        bool Remove(const std::string& p) override { return StandardFileAccess().Remove(p); }
        ReplaceOutcome Replace(const std::string& from, const std::string& to) override { return ReplaceByRename(from, to); }
    } files;
    const fs::path target = folder.Write("skin.bmp", "a skin no one may read");
    for (const PaletteFormatInfo* format : {&BmpFormat, &RiffFormat}) {
        SCOPED_TRACE(format->Name);
        EXPECT_EQ(WritePaletteFile(target.string(), colors, *format, files), FileResult::WriteFailed);
        EXPECT_EQ(folder.Listing(), std::set<std::string>{"skin.bmp 22"});
    }
    // A new file is still written.
    ASSERT_EQ(WritePaletteFile((folder.Path() / "new.bmp").string(), colors, BmpFormat, files), FileResult::Ok);
}

TEST(PaletteWriteStream, FullDiskIsAFailure) {
    std::FILE* full = std::fopen("/dev/full", "wb");
    if (!full) GTEST_SKIP() << "no /dev/full on this system";
    PaletteColor colors[256] = {};
    EXPECT_FALSE(WritePaletteStream(full, colors));
    std::fclose(full);
}

}  // namespace
