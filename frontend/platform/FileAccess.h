// Questions about a file that only the system can answer.
#pragma once

#include <filesystem>

namespace truvex {

// Whether this user may write the file (its permissions, a read-only file
// system).
bool IsWritableFile(const std::filesystem::path& file);

}  // namespace truvex
