/*
 * Creates a randomly tagged scratch folder under the system's temporary folder and removes it in
 * the destructor. RemoveStale sweeps away such folders left by processes that no longer run.
 */
#include "TemporaryFolder.h"

#include "SystemCalls.h"
#include "TaggedNames.h"

namespace truvex {

namespace {

constexpr const char* kFolderPrefix = "truvex-run-";

}  // namespace

TTemporaryFolder::TTemporaryFolder()
{
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error)
        throw ETemporaryFolderError("No temporary folder can be made: the system's temporary folder cannot be found: " +
                                    error.message());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path candidate = base / platform::TaggedName(kFolderPrefix);
        error = system::CreateFolder(candidate);
        if (!error) {
            path_ = candidate;
            return;
        }
        // Only a name that is already taken is retried, with a fresh random tag. Any other error
        // ends the attempts, and after 100 collisions the message carries the last file_exists
        // error.
        if (error != std::errc::file_exists)
            break;
    }
    throw ETemporaryFolderError("No temporary folder can be made in " + base.string() + ": " + error.message());
}

TTemporaryFolder::~TTemporaryFolder()
{
    std::error_code ignored;
    // Errors are ignored, so the destructor never throws.
    std::filesystem::remove_all(path_, ignored);
}

void TTemporaryFolder::RemoveStale()
{
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (!error)
        platform::RemoveStaleEntries(base, kFolderPrefix, system::EntryType::Folder);
}

}  // namespace truvex
