/*
 * Turns the system port's file calls into the FileAccess interface the palette files use. The
 * port's own status values are mapped onto that interface's outcomes, and a single function-local
 * instance is handed out to every caller.
 */
#include "shell/SystemFiles.h"

#include "toolkit/SystemPort.h"

namespace {

class SystemFiles : public FileAccess {
 public:
  std::FILE* OpenForReading(const std::string& path) override { return Sys().OpenFileForReading(path); }

  std::FILE* CreateNew(const std::string& path, CreateOutcome& outcome) override {
    CreateFileStatus status = CreateFileStatus::Failed;
    std::FILE* stream = Sys().CreateNewFile(path, status);
    if (stream) {
      outcome = CreateOutcome::Created;
    } else {
      // The status is consulted only when no stream came back; any status except Exists counts as
      // a failure.
      outcome = status == CreateFileStatus::Exists ? CreateOutcome::Exists : CreateOutcome::Failed;
    }
    return stream;
  }

  std::FILE* OpenForWriting(const std::string& path) override { return Sys().OpenFileForWriting(path); }

  bool Remove(const std::string& path) override { return Sys().RemoveFile(path); }

  ReplaceOutcome Replace(const std::string& from, const std::string& to) override {
    switch (Sys().ReplaceFileWith(from, to)) {
      case ReplaceStatus::Replaced: return ReplaceOutcome::Replaced;
      case ReplaceStatus::Unsupported: return ReplaceOutcome::Unsupported;
      // Failed, and any value not listed, falls through to the Failed outcome below.
      case ReplaceStatus::Failed: break;
    }
    return ReplaceOutcome::Failed;
  }

  // Any path kind other than Missing counts as existing.
  bool Exists(const std::string& path) override { return Sys().PathKindOf(path) != PathKind::Missing; }

  MoveOutcome MoveToNewName(const std::string& from, const std::string& to) override {
    switch (Sys().MoveFileToNewName(from, to)) {
      case MoveFileStatus::Moved: return MoveOutcome::Moved;
      case MoveFileStatus::Exists: return MoveOutcome::Exists;
      case MoveFileStatus::Failed: break;
    }
    return MoveOutcome::Failed;
  }
};

}  // namespace

FileAccess& SystemFileAccess() {
  // Made on the first call; every later call returns the same object.
  static SystemFiles files;
  return files;
}
