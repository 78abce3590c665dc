// The folder in which a fuzz target writes the files it hands to the code
// under test.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace truvex::fuzz {

// A fresh folder "PREFIX-XXXXXX" in the temporary folder, made once per
// target process and kept; a target that cannot have one cannot run.
inline std::filesystem::path makeInputFolder(const char* prefix)
{
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data()))
        std::abort();
    return pattern;
}

}  // namespace truvex::fuzz
