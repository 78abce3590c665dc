// Which files named on the command line truvex-run takes, and why it
// refuses the others: a result file is never taken as a project (its
// outputs would replace it), and of two files whose outputs would land on
// the same files only the first is taken.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace truvex {

struct PlannedFile {
    std::filesystem::path file;
    bool drawOnly = false;   // plot data given with --plot or --xlsx: drawn or exported, not analysed
    std::string refusal;     // why the file is left alone; empty when it is taken
};

// `plotFolder` is empty without --plot, `workbookFolder` without --xlsx.
std::vector<PlannedFile> planFiles(const std::vector<std::filesystem::path>& files,
                                   const std::filesystem::path& plotFolder,
                                   const std::filesystem::path& workbookFolder);

}  // namespace truvex
