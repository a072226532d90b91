#include "palettefiles/SafeSave.h"

namespace {

constexpr int kShortNames = 100;

// Creates a new file of a short name beside the target: a name that something else already
// has is passed over, never opened. Null when none could be made.
std::FILE* CreateTemporaryBeside(const std::string& fileName, FileAccess& files, std::string& temp) {
    for (int n = 0; n < kShortNames; ++n) {
        temp = ShortNameBeside(fileName, n);
        CreateOutcome outcome = CreateOutcome::Failed;
        std::FILE* stream = files.CreateNew(temp, outcome);
        if (stream) return stream;
        if (outcome != CreateOutcome::Exists) break;
    }
    temp.clear();
    return nullptr;
}

// Moves the target to a short name beside it; empty when it could not be moved.
std::string MoveAside(const std::string& fileName, FileAccess& files) {
    for (int n = 0; n < kShortNames; ++n) {
        const std::string aside = ShortNameBeside(fileName, n);
        switch (files.MoveToNewName(fileName, aside)) {
        case MoveOutcome::Moved: return aside;
        case MoveOutcome::Exists: continue;
        case MoveOutcome::Failed: return {};
        }
    }
    return {};
}

// Without an atomic replace: the old file is moved aside, the new one moved in, and only then
// is the old one removed. A failure puts the old file back; when even that fails both files
// stay, the old version under its short name.
bool ReplaceByMoves(const std::string& temp, const std::string& fileName, bool hadOld, FileAccess& files) {
    if (!hadOld) {
        if (files.MoveToNewName(temp, fileName) == MoveOutcome::Moved) return true;
        files.Remove(temp);
        return false;
    }
    const std::string aside = MoveAside(fileName, files);
    if (aside.empty()) {
        files.Remove(temp);
        return false;
    }
    if (files.MoveToNewName(temp, fileName) == MoveOutcome::Moved) {
        files.Remove(aside);  // should it stay, it is a whole copy of the old version
        return true;
    }
    if (files.MoveToNewName(aside, fileName) == MoveOutcome::Moved) files.Remove(temp);
    return false;
}

}  // namespace

std::string ShortNameBeside(const std::string& fileName, int n) {
    const std::size_t slash = fileName.find_last_of("\\/");
    const std::string folder = slash == std::string::npos ? std::string() : fileName.substr(0, slash + 1);
    return folder + "~tm" + std::to_string(n) + ".tmp";
}

FileResult SaveFile(const std::string& fileName, const FileWriter& write, FileAccess& files) {
    std::FILE* existing = files.OpenForReading(fileName);
    const bool hadOld = existing || files.Exists(fileName);
    // A file that is there but cannot be read (locked by another program, a folder, or not
    // this user's to read) is left alone: what a save would lose with it is not known.
    if (hadOld && !existing) return FileResult::WriteFailed;

    std::string temp;
    std::FILE* out = CreateTemporaryBeside(fileName, files, temp);
    if (!out) {
        if (existing) std::fclose(existing);
        return FileResult::WriteFailed;
    }
    bool written = write(out, existing);
    if (existing) std::fclose(existing);
    written = std::fflush(out) == 0 && written;
    written = std::fclose(out) == 0 && written;
    if (!written) {
        files.Remove(temp);
        return FileResult::WriteFailed;
    }

    switch (files.Replace(temp, fileName)) {
    case ReplaceOutcome::Replaced:
        return FileResult::Ok;
    case ReplaceOutcome::Unsupported:
        return ReplaceByMoves(temp, fileName, hadOld, files) ? FileResult::Ok : FileResult::WriteFailed;
    case ReplaceOutcome::Failed:
        break;
    }
    // The new file goes only while the old one is still in its place: never the last copy.
    if (!hadOld || files.Exists(fileName)) files.Remove(temp);
    return FileResult::WriteFailed;
}
