#include "AtomicOutputFile.h"

#include "SystemCalls.h"
#include "TaggedNames.h"

#include <type_traits>

namespace truvex {

namespace {

static_assert(std::is_same_v<system::FileHandle, std::intptr_t> && system::kNoFile == -1);

namespace fs = std::filesystem;
using system::EntryType;

constexpr const char* kExistsAlready = "exists already; not written over";

std::string withReason(const char* what, const std::error_code& error) { return std::string(what) + ": " + error.message(); }

// Why the output may not take the place of what stands there; empty when
// it may. A symbolic link counts as itself, never as the file it leads to.
std::string refusalOf(const fs::path& target, TExistingFile existing)
{
    std::error_code error;
    switch (system::EntryTypeOf(target, error)) {
    case EntryType::Missing:
        return error ? withReason("cannot be written", error) : std::string();
    case EntryType::Link:
        return "is a symbolic link; not written through it";
    case EntryType::Folder:
        return "is a folder; left alone";
    case EntryType::Special:
        return "is a pipe, device or socket; left alone";
    case EntryType::RegularFile:
        break;
    }
    return existing == TExistingFile::Keep ? kExistsAlready : std::string();
}

// The start of the target's temporary names: its name, cut short so that
// the process and letters after it still fit the file system's limit.
fs::path temporaryPrefix(const fs::path& target)
{
    fs::path prefix = target.filename().native().substr(0, 200);
    prefix += ".part-";
    return prefix;
}

fs::path folderOf(const fs::path& target) { return target.has_parent_path() ? target.parent_path() : fs::path("."); }

// Why no file can be created beside the target: most often a missing folder.
std::string creationFailure(const fs::path& target, const std::error_code& error)
{
    std::error_code ignored;
    if (error == std::errc::no_such_file_or_directory &&
        system::EntryTypeOf(folderOf(target), ignored) == EntryType::Missing)
        return "cannot be written: the folder " + folderOf(target).string() + " does not exist";
    return withReason("cannot be written", error);
}

}  // namespace

EOutputFileError::EOutputFileError(const fs::path& file, const std::string& reason)
    : std::runtime_error(file.string() + " " + reason), reason_(reason)
{
}

AtomicOutputFile::AtomicOutputFile(const fs::path& target, TExistingFile existing)
    : target_(target), existing_(existing)
{
    if (target.filename().empty())
        throw EOutputFileError(target, "names no file");
    if (const std::string refusal = refusalOf(target, existing); !refusal.empty())
        throw EOutputFileError(target, refusal);
    const fs::path prefix = temporaryPrefix(target);
    platform::RemoveStaleEntries(folderOf(target), prefix, EntryType::RegularFile);
    // Beside the target, so that putting it in place is a rename within one
    // file system; created exclusively under a fresh name.
    std::error_code error;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = target.parent_path() / platform::TaggedName(prefix);
        file_ = system::CreateNewFile(candidate, error);
        if (file_ != system::kNoFile) {
            temporary_ = candidate;
            return;
        }
        if (error != std::errc::file_exists)
            break;
    }
    throw EOutputFileError(target, creationFailure(target, error));
}

AtomicOutputFile::~AtomicOutputFile()
{
    if (file_ != system::kNoFile)
        system::Close(file_);
    if (!temporary_.empty())
        system::RemoveFile(temporary_);
}

void AtomicOutputFile::fail(const std::string& reason) const { throw EOutputFileError(target_, reason); }

bool AtomicOutputFile::Write(const char* data, std::size_t size) noexcept
{
    if (file_ == system::kNoFile) {
        if (!writeError_)
            writeError_ = std::make_error_code(std::errc::bad_file_descriptor);
        return false;
    }
    const std::error_code error = system::WriteAll(file_, data, size);
    if (error && !writeError_)
        writeError_ = error;
    return !error;
}

void AtomicOutputFile::CheckWrites() const
{
    if (writeError_)
        fail(withReason("cannot be written", writeError_));
}

void AtomicOutputFile::Commit()
{
    if (file_ == system::kNoFile)
        fail("is committed already");
    CheckWrites();
    if (existing_ == TExistingFile::Replace)
        system::CopyPermissions(file_, target_);
    const std::error_code closed = system::FlushAndClose(file_);
    file_ = system::kNoFile;
    if (closed)
        fail(withReason("cannot be written", closed));
    std::error_code placed;
    if (existing_ == TExistingFile::Replace) {
        // Looked at again: something else may have taken the place meanwhile.
        if (const std::string refusal = refusalOf(target_, existing_); !refusal.empty())
            fail(refusal);
        placed = system::ReplaceWith(temporary_, target_);
    } else {
        placed = system::MoveToFreeName(temporary_, target_);
    }
    if (placed == std::errc::file_exists && existing_ == TExistingFile::Keep)
        fail(kExistsAlready);
    if (placed)
        fail(withReason("cannot be put in place", placed));
    temporary_.clear();
}

void WriteFileAtomically(const fs::path& target, TExistingFile existing, std::string_view text)
{
    AtomicOutputFile file(target, existing);
    file.Write(text.data(), text.size());
    file.Commit();
}

}  // namespace truvex
