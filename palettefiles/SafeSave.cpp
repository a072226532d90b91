#include "palettefiles/SafeSave.h"

namespace {

constexpr int kTemporaryNames = 100;

// Creates a new file beside the target, "name.tmp", else "name.1.tmp" and on: a name that
// something else already has is passed over, never opened. Null when none could be made.
std::FILE* CreateTemporaryBeside(const std::string& fileName, FileAccess& files, std::string& temp) {
    for (int n = 0; n < kTemporaryNames; ++n) {
        temp = fileName + (n == 0 ? std::string() : "." + std::to_string(n)) + ".tmp";
        CreateOutcome outcome = CreateOutcome::Failed;
        std::FILE* stream = files.CreateNew(temp, outcome);
        if (stream) return stream;
        if (outcome != CreateOutcome::Exists) break;
    }
    temp.clear();
    return nullptr;
}

bool CopyStream(std::FILE* from, std::FILE* to) {
    char buffer[4096];
    for (;;) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, from);
        if (got > 0 && std::fwrite(buffer, 1, got, to) != got) return false;
        if (got < sizeof buffer) return !std::ferror(from) && std::fflush(to) == 0;
    }
}

// Without an atomic replace the finished bytes are copied over the target itself.
bool CopyOver(const std::string& temp, const std::string& fileName, FileAccess& files) {
    std::FILE* from = files.OpenForReading(temp);
    if (!from) return false;
    std::FILE* to = files.OpenForWriting(fileName);
    bool copied = false;
    if (to) {
        copied = CopyStream(from, to);
        copied = std::fclose(to) == 0 && copied;
    }
    std::fclose(from);
    return copied;
}

}  // namespace

FileResult SaveFile(const std::string& fileName, const FileWriter& write, FileAccess& files) {
    std::string temp;
    std::FILE* out = CreateTemporaryBeside(fileName, files, temp);
    if (!out) return FileResult::WriteFailed;
    std::FILE* existing = files.OpenForReading(fileName);
    bool written = write(out, existing);
    if (existing) std::fclose(existing);
    written = std::fflush(out) == 0 && written;
    written = std::fclose(out) == 0 && written;

    bool saved = false;
    if (written) {
        switch (files.Replace(temp, fileName)) {
        case ReplaceOutcome::Replaced:
            return FileResult::Ok;
        case ReplaceOutcome::Unsupported:
            saved = CopyOver(temp, fileName, files);
            break;
        case ReplaceOutcome::Failed:
            break;
        }
    }
    files.Remove(temp);
    return saved ? FileResult::Ok : FileResult::WriteFailed;
}
