// Names of temporary files and folders that carry the process that made
// them, "PREFIX<pid>-<letters>", so that a later process can clear away
// what one that was killed left behind, and never touch what a running
// one still uses.
#pragma once

#include "SystemCalls.h"

#include <filesystem>

namespace truvex::platform {

// "PREFIX<pid>-XXXXXX" for this process, XXXXXX random letters and digits.
std::filesystem::path TaggedName(const std::filesystem::path& prefix);

// Removes the entries of `folder` named "PREFIX<pid>-..." of processes no
// longer alive that are of `type` (a regular file or a folder, removed
// with everything in it) and belong to this user. A link is never followed
// nor removed; a folder that cannot be read is left alone.
void RemoveStaleEntries(const std::filesystem::path& folder, const std::filesystem::path& prefix,
                        system::EntryType type);

}  // namespace truvex::platform
