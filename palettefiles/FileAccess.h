// The file operations the palette files need, handed to the readers and writers so that
// this folder stays free of the system: the program hands them the system's own
// operations, the tests and the fuzzer the standard library's.
#pragma once

#include <cstdio>
#include <string>

// How a finished temporary file takes the target's place. Unsupported means the system has
// no atomic replace; the save then moves the old file aside and the new one in.
enum class ReplaceOutcome { Replaced, Failed, Unsupported };

// What came of creating a new file.
enum class CreateOutcome { Created, Exists, Failed };

// What came of moving a file to a new name.
enum class MoveOutcome { Moved, Exists, Failed };

class FileAccess {
public:
    virtual ~FileAccess() = default;

    // Opens an existing file for reading, in binary mode; null when it cannot be opened.
    virtual std::FILE* OpenForReading(const std::string& path) = 0;
    // Creates a file that does not exist yet and opens it for writing, in binary mode. A name
    // that is taken by anything at all (a file, a folder, a link, whether or not this user may
    // read it) is never opened: the outcome is Exists and the result null.
    virtual std::FILE* CreateNew(const std::string& path, CreateOutcome& outcome) = 0;
    // Opens a file for writing, in binary mode, creating it or emptying it.
    virtual std::FILE* OpenForWriting(const std::string& path) = 0;
    virtual bool Remove(const std::string& path) = 0;
    // Moves a finished file over its target in one step.
    virtual ReplaceOutcome Replace(const std::string& from, const std::string& to) = 0;
    // Whether anything has the name; a name the system cannot look at counts as taken.
    // The standard library's answer unless the access has its own.
    virtual bool Exists(const std::string& path);
    // Gives a file a name that nothing has; a taken name is never replaced (Exists). The
    // standard library's way unless the access has its own.
    virtual MoveOutcome MoveToNewName(const std::string& from, const std::string& to);
};

// The standard library's file functions: fopen ("wbx" for a new file), remove and rename,
// which replaces an existing target atomically on POSIX systems.
FileAccess& StandardFileAccess();
