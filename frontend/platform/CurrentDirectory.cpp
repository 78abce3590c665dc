/*
 * Saves the current directory, enters the folder, and restores the saved directory on destruction.
 */
#include "CurrentDirectory.h"

namespace truvex {

TCurrentDirectory::TCurrentDirectory(const std::filesystem::path& folder)
    : previous_(std::filesystem::current_path())
{
    std::filesystem::current_path(folder);
}

TCurrentDirectory::~TCurrentDirectory()
{
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing if the return fails.
    std::filesystem::current_path(previous_, ignored);
}

}  // namespace truvex
