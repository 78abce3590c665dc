// The platform layer's system calls on Windows, through the wide-character
// API so that any file name the user can give reaches the system whole.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "SystemCalls.h"

#include <csignal>
#include <io.h>

namespace truvex::system {

namespace {

std::error_code lastError() { return {static_cast<int>(::GetLastError()), std::system_category()}; }

HANDLE handleOf(FileHandle file) { return reinterpret_cast<HANDLE>(file); }

// The system's name of a library file: the name as the program gave it,
// converted as the standard library converts every path.
std::wstring wideName(const std::string& fileName) { return std::filesystem::path(fileName).wstring(); }

}  // namespace

ProcessId CurrentProcess() { return ::GetCurrentProcessId(); }

bool IsAlive(ProcessId process)
{
    if (process == 0 || process > 0xFFFFFFFFu)
        return false;
    const HANDLE handle = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(process));
    // A process of another user (or a protected one) may not be opened,
    // yet it exists.
    if (!handle)
        return ::GetLastError() == ERROR_ACCESS_DENIED;
    // A process that has ended stays openable while anyone holds a handle.
    DWORD exitCode = 0;
    const bool running = ::GetExitCodeProcess(handle, &exitCode) && exitCode == STILL_ACTIVE;
    ::CloseHandle(handle);
    return running;
}

EntryType EntryTypeOf(const std::filesystem::path& path, std::error_code& error)
{
    error.clear();
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD code = ::GetLastError();
        if (code != ERROR_FILE_NOT_FOUND && code != ERROR_PATH_NOT_FOUND)
            error = {static_cast<int>(code), std::system_category()};
        return EntryType::Missing;
    }
    // Symbolic links and junctions are reparse points.
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return EntryType::Link;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return EntryType::Folder;
    return (attributes & FILE_ATTRIBUTE_DEVICE) ? EntryType::Special : EntryType::RegularFile;
}

// The temporary folder and the folders written to are the user's own; the
// access rights, not an owner, decide what may be removed.
bool BelongsToThisUser(const std::filesystem::path&) { return true; }

bool IsWritable(const std::filesystem::path& path) { return ::_waccess(path.c_str(), 2) == 0; }

std::error_code CreateFolder(const std::filesystem::path& path)
{
    // The folder inherits the access rights of the user's temporary folder.
    return ::CreateDirectoryW(path.c_str(), nullptr) ? std::error_code() : lastError();
}

FileHandle CreateNewFile(const std::filesystem::path& path, std::error_code& error)
{
    const HANDLE handle =
        ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        error = lastError();
        return kNoFile;
    }
    error.clear();
    return reinterpret_cast<FileHandle>(handle);
}

std::error_code WriteAll(FileHandle file, const char* data, std::size_t size)
{
    while (size > 0) {
        const DWORD chunk = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!::WriteFile(handleOf(file), data, chunk, &written, nullptr))
            return lastError();
        if (written == 0)
            return std::make_error_code(std::errc::io_error);
        data += written;
        size -= written;
    }
    return {};
}

void CopyPermissions(FileHandle, const std::filesystem::path&) {}

std::error_code FlushAndClose(FileHandle file)
{
    std::error_code error = ::FlushFileBuffers(handleOf(file)) ? std::error_code() : lastError();
    if (!::CloseHandle(handleOf(file)) && !error)
        error = lastError();
    return error;
}

void Close(FileHandle file) { ::CloseHandle(handleOf(file)); }

void RemoveFile(const std::filesystem::path& path) { ::DeleteFileW(path.c_str()); }

std::error_code ReplaceWith(const std::filesystem::path& from, const std::filesystem::path& to)
{
    // Returns only once the move is on the disk.
    return ::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
               ? std::error_code()
               : lastError();
}

std::error_code MoveToFreeName(const std::filesystem::path& from, const std::filesystem::path& to)
{
    // Without MOVEFILE_REPLACE_EXISTING the move fails when the name exists
    // (ERROR_ALREADY_EXISTS), decided by the file system in the one call.
    if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH))
        return {};
    const DWORD code = ::GetLastError();
    if (code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS)
        return std::make_error_code(std::errc::file_exists);
    return {static_cast<int>(code), std::system_category()};
}

namespace {

BOOL WINAPI noteStop(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
        NoteStopRequest(SIGINT);
        return TRUE;
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
        NoteStopRequest(SIGTERM);
        return TRUE;
    }
    return FALSE;
}

}  // namespace

// A console started with Ctrl+C disabled (start /b) keeps it disabled: the
// handler is then never called for it. Windows has no SIGPIPE: a write to
// a closed pipe already fails with an error.
void CatchStopRequests() { ::SetConsoleCtrlHandler(noteStop, TRUE); }

std::string StopRequestName(int signal)
{
    switch (signal) {
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
    }
    return "signal " + std::to_string(signal);
}

void* OpenLibrary(const std::string& fileName, LibraryFailure& failure)
{
    // No message box of the system when the library or one it needs is
    // missing: the caller reports it.
    const UINT previousMode = ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    const HMODULE library = ::LoadLibraryW(wideName(fileName).c_str());
    const DWORD code = library ? ERROR_SUCCESS : ::GetLastError();
    ::SetErrorMode(previousMode);
    failure = LibraryFailure::None;
    if (library)
        return reinterpret_cast<void*>(library);
    const DWORD attributes = ::GetFileAttributesW(wideName(fileName).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        failure = LibraryFailure::NotFound;
    else if (code == ERROR_PROC_NOT_FOUND || code == ERROR_DLL_INIT_FAILED)
        failure = LibraryFailure::Unresolved;
    else
        failure = LibraryFailure::Other;
    return nullptr;
}

void* LibrarySymbol(void* library, const std::string& name)
{
    return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(library), name.c_str()));
}

void CloseLibrary(void* library) { ::FreeLibrary(static_cast<HMODULE>(library)); }

}  // namespace truvex::system
