// truvex-run --design: each project analysed in memory, its wall designed
// with the settings of its design file, and the design report written
// beside it as "<stem>-design.html" or "<stem>-design.pdf".
#pragma once

#include "cli_error.h"

#include <filesystem>
#include <string>
#include <vector>

namespace truvex {

struct DesignCommand {
    std::vector<std::filesystem::path> files;
    std::string format = "html";            // html or pdf
    std::filesystem::path sectionsFile;     // a user section library; empty: the built-in one only
    bool json = false;
};

// Designs every file, one line of outcome each in the order given. Exit
// status 0 when every report was written, kExitFailed when a file could not
// be read, designed or written (the others go on); a user library that
// cannot be read throws CliError before any file.
int designMain(const DesignCommand& command, const char* programName);

}  // namespace truvex
