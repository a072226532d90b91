#include "palettefiles/FileAccess.h"

#include <cerrno>

namespace {

class StandardFiles : public FileAccess {
public:
    std::FILE* OpenForReading(const std::string& path) override { return std::fopen(path.c_str(), "rb"); }

    std::FILE* CreateNew(const std::string& path, CreateOutcome& outcome) override {
        // "x": the open fails, with EEXIST, when anything of that name exists, a link included.
        errno = 0;
        std::FILE* stream = std::fopen(path.c_str(), "wbx");
        outcome = stream ? CreateOutcome::Created : errno == EEXIST ? CreateOutcome::Exists : CreateOutcome::Failed;
        return stream;
    }

    std::FILE* OpenForWriting(const std::string& path) override { return std::fopen(path.c_str(), "wb"); }

    bool Remove(const std::string& path) override { return std::remove(path.c_str()) == 0; }

    ReplaceOutcome Replace(const std::string& from, const std::string& to) override {
        return std::rename(from.c_str(), to.c_str()) == 0 ? ReplaceOutcome::Replaced : ReplaceOutcome::Failed;
    }
};

}  // namespace

bool FileAccess::Exists(const std::string& path) {
    errno = 0;
    std::FILE* stream = std::fopen(path.c_str(), "rb");
    if (stream) {
        std::fclose(stream);
        return true;
    }
    return errno != ENOENT;
}

MoveOutcome FileAccess::MoveToNewName(const std::string& from, const std::string& to) {
    // The new name is taken first, as an empty file of this call's own, which the rename
    // then replaces: a name that anything else has is never touched.
    CreateOutcome created = CreateOutcome::Failed;
    std::FILE* reserved = CreateNew(to, created);
    if (!reserved) return created == CreateOutcome::Exists ? MoveOutcome::Exists : MoveOutcome::Failed;
    std::fclose(reserved);
    if (std::rename(from.c_str(), to.c_str()) == 0) return MoveOutcome::Moved;
    Remove(to);
    return MoveOutcome::Failed;
}

FileAccess& StandardFileAccess() {
    static StandardFiles files;
    return files;
}
