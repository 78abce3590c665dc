// The operating system's calls that the platform layer is built on, each
// as small as both systems allow. SystemCallsPosix.cpp implements them with
// POSIX calls, SystemCallsWindows.cpp with the Windows API; everything
// above them is written once. Nothing outside platform/ includes this.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

namespace truvex::system {

using ProcessId = std::uint64_t;

ProcessId CurrentProcess();
// A process that exists counts as alive, whoever runs it.
bool IsAlive(ProcessId process);

enum class EntryType { Missing, RegularFile, Folder, Link, Special };

// What stands at `path`; a symbolic link (a reparse point on Windows)
// counts as itself, never as what it leads to. `error` is set when the
// place cannot be looked at (a name too long, a file used as a folder).
EntryType EntryTypeOf(const std::filesystem::path& path, std::error_code& error);
// Whether the entry itself (not what a link leads to) belongs to the user
// running this process.
bool BelongsToThisUser(const std::filesystem::path& path);
// Whether this user may write the file.
bool IsWritable(const std::filesystem::path& path);

// Creates a folder that only this user may enter; std::errc::file_exists
// when the name is taken, whatever by.
std::error_code CreateFolder(const std::filesystem::path& path);

// An open file: a descriptor, or a handle on Windows.
using FileHandle = std::intptr_t;
inline constexpr FileHandle kNoFile = -1;

// Creates a file for writing under a name that must be free
// (std::errc::file_exists otherwise; a link there is never followed).
FileHandle CreateNewFile(const std::filesystem::path& path, std::error_code& error);
// Writes all the bytes; the error of the first write that failed or
// stopped short (a full disk, a file-size limit).
std::error_code WriteAll(FileHandle file, const char* data, std::size_t size);
// Gives the file the permissions of the regular file `model`. Nothing on
// Windows, where a new file takes the access rights of its folder.
void CopyPermissions(FileHandle file, const std::filesystem::path& model);
// Flushes the file to the disk and closes it; the first error of either.
std::error_code FlushAndClose(FileHandle file);
void Close(FileHandle file);
void RemoveFile(const std::filesystem::path& path);

// Puts `from` in the place of `to` in one step, replacing a file there.
std::error_code ReplaceWith(const std::filesystem::path& from, const std::filesystem::path& to);
// Puts `from` under the name `to` only while that name is free:
// std::errc::file_exists when it is taken, also when it was taken after
// the caller last looked.
std::error_code MoveToFreeName(const std::filesystem::path& from, const std::filesystem::path& to);

// Has each polite request to stop (SIGINT, SIGTERM, SIGHUP; on Windows
// Ctrl+C, Ctrl+Break, the console closed) call NoteStopRequest with its
// signal's number instead of ending the process; requests ignored from the
// start stay ignored. Output to a closed pipe then fails quietly instead of
// ending the process.
void CatchStopRequests();
// Notes the first request to stop; safe inside a signal handler. Defined
// once for both systems (StopSignals.cpp).
void NoteStopRequest(int signal);
// "SIGTERM" and the like.
std::string StopRequestName(int signal);

// Why a library could not be loaded.
enum class LibraryFailure { None, NotFound, Unresolved, Other };

// Loads a library with every symbol resolved now; null on failure.
void* OpenLibrary(const std::string& fileName, LibraryFailure& failure);
// The address of an export, or null.
void* LibrarySymbol(void* library, const std::string& name);
void CloseLibrary(void* library);

}  // namespace truvex::system
