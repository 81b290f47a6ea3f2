#pragma once

#include <string>
#include <utility>

// A failure of the system, as the platform functions report it. The program turns it into
// the text the user reads in one place; systemText is for the developer and never shown.
namespace platform {

// What was being done when the system refused.
enum class Action {
    Open,             // opening a file to read it
    Read,
    Write,
    CreateTemporary,  // making the temporary file beside a file that is being replaced
    CreateFolder,
    Remove,
    Replace,          // putting a new file in the place of the old one
    Flush,            // writing the file's data out to the disk
    SetTime,          // setting the last-write time
    Copy,             // copying a file's data into the new file
    Start,            // starting a program
    Run,              // running a program to its end for what it does or prints
};

// The cause, the same on every system.
enum class ErrorCode {
    DiskFull,            // no space left, or the user's quota is used up
    AccessDenied,
    NotFound,            // the file, or a folder on its path, is missing
    NameTooLong,
    InUse,               // in use by another program, or busy
    ReadOnlyFileSystem,
    IsFolder,            // a folder is where a file belongs
    NotAFolder,          // a file is where a folder belongs
    NotAProgram,         // a file that the system cannot run
    SameFile,            // a copy onto the very file it copies, through a link or another name
    NotAFile,            // a FIFO, a device or a socket where a file belongs
    IsLink,              // a symbolic link where a real file or folder belongs
    BadFormat,           // not in the format the file should have, or cut short
    TooLarge,            // larger than any file the program reads whole
    // Why Wine did not start a Windows program (Linux):
    NoWine,       // there is no Wine to start it with
    No32BitWine,  // Wine ended at once for want of its 32-bit part
    WineFailed,   // Wine ended at once with a failure of its own
    NoProton,     // the prefix (the error's path) is Proton's, and no Proton for it was found
    TimedOut,            // a program that did not end within its time, and was ended
    CommandFailed,       // a program that ended with a failure; systemCode is its exit status
    Other,
};

struct Error {
    Action action = Action::Open;
    std::string path;  // UTF-8; the file or folder the action was on
    ErrorCode code = ErrorCode::Other;
    long systemCode = 0;     // errno, or GetLastError() on Windows
    std::string systemText;  // the system's own text for systemCode
    // What another program said of its failure (rclone's message), shown below the reason
    // as it stands; empty for the system's own failures.
    std::string detail = {};
};

// A failure that the program finds itself (damage, a file onto itself) rather than one a
// system call reports, named as the system would name it.
[[nodiscard]] inline Error FoundError(Action action, std::string path, ErrorCode code)
{
    return Error{action, std::move(path), code, 0, {}};
}

}  // namespace platform
