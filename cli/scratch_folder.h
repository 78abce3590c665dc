// A fresh temporary folder for one analysis, removed however the analysis
// ends.
#pragma once

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace truvex {

// Scratch folders are named "truvex-run-PID-XXXXXX": the process that owns
// one is in its name, so that a later run can tell the folders of killed
// processes from those of running ones.
inline constexpr const char* kScratchPrefix = "truvex-run-";

// A fresh folder for the run's scratch files, so that runs going on at the
// same time do not share them; removed however the run ends.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() /
                               (kScratchPrefix + std::to_string(::getpid()) + "-XXXXXX"))
                                  .string();
        if (!mkdtemp(pattern.data()))
            throw std::system_error(errno, std::generic_category(), "cannot create a scratch folder");
        path_ = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace truvex
