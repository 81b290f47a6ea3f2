#pragma once

#include <filesystem>
#include <string>

#include "support/ShellQuoted.h"
#include "support/TempFolder.h"

// Writes an executable /bin/sh script with the body.
inline void WriteScript(const std::string& path, const std::string& body)
{
    WriteFile(path, "#!/bin/sh\n" + body);
    std::filesystem::permissions(FsPath(path), std::filesystem::perms(0755));
}
