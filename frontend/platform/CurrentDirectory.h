// Makes a folder the process's current directory for the life of the
// object: the engine reads its hand-off file and writes its scratch files
// in the current directory. The standard library's calls stand for the
// system's here (getcwd and chdir, _wgetcwd and SetCurrentDirectoryW).
#pragma once

#include <filesystem>

namespace truvex {

class TCurrentDirectory {
public:
    // std::filesystem::filesystem_error when the folder cannot be entered.
    explicit TCurrentDirectory(const std::filesystem::path& folder);
    // Returns to the directory that was current before.
    ~TCurrentDirectory();
    TCurrentDirectory(const TCurrentDirectory&) = delete;
    TCurrentDirectory& operator=(const TCurrentDirectory&) = delete;

private:
    std::filesystem::path previous_;
};

}  // namespace truvex
