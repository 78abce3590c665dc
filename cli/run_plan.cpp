#include "run_plan.h"

#include "truvex/engine.h"

#include <map>
#include <system_error>

namespace truvex {
namespace {

bool isResultFile(const std::filesystem::path& file)
{
    const std::filesystem::path extension = file.extension();
    return extension == ".tx5o" || extension == ".tx5p" || extension == ".tx5r";
}

// The files `planned` would write, each as a canonical path so that two
// spellings of one file compare equal. Pictures are named after the file in
// the plot folder, so that name stands for all of them.
std::vector<std::filesystem::path> writtenFiles(const PlannedFile& planned, const std::filesystem::path& plotFolder,
                                                const std::filesystem::path& workbookFolder)
{
    std::vector<std::filesystem::path> written;
    if (!planned.drawOnly) {
        const RunRequest request = requestForProject(std::filesystem::absolute(planned.file));
        written = {request.reportFile, request.plotFile, request.notesFile};
    }
    if (!plotFolder.empty())
        written.push_back(std::filesystem::absolute(plotFolder) / (planned.file.stem().string() + ".<pictures>"));
    if (!workbookFolder.empty())
        written.push_back(std::filesystem::absolute(workbookFolder) / (planned.file.stem().string() + ".xlsx"));
    for (std::filesystem::path& path : written)
        path = std::filesystem::weakly_canonical(path);
    return written;
}

}  // namespace

std::vector<PlannedFile> planFiles(const std::vector<std::filesystem::path>& files,
                                   const std::filesystem::path& plotFolder,
                                   const std::filesystem::path& workbookFolder)
{
    std::vector<PlannedFile> plan;
    std::map<std::filesystem::path, std::filesystem::path> writer;   // written file -> the input that writes it
    for (const std::filesystem::path& file : files) {
        PlannedFile planned{file, false, {}};
        if (isResultFile(file)) {
            planned.drawOnly = file.extension() == ".tx5p" && (!plotFolder.empty() || !workbookFolder.empty());
            if (!planned.drawOnly) {
                planned.refusal = "a result file, not a project; left unchanged" +
                                  std::string(file.extension() == ".tx5p" ? " (give --plot DIR to draw it)" : "");
                plan.push_back(planned);
                continue;
            }
        }
        try {
            const std::vector<std::filesystem::path> written = writtenFiles(planned, plotFolder, workbookFolder);
            for (const std::filesystem::path& path : written)
                if (const auto earlier = writer.find(path); earlier != writer.end()) {
                    planned.refusal = "its results would replace those of " + earlier->second.string() + "; skipped";
                    break;
                }
            if (planned.refusal.empty())
                for (const std::filesystem::path& path : written)
                    writer.emplace(path, file);
        } catch (const std::exception& error) {
            planned.refusal = error.what();
        }
        plan.push_back(planned);
    }
    return plan;
}

}  // namespace truvex
