// One analysis run: opens the project file and the three output files and
// analyses every case of the project in file order (a single case, a
// short-term case and its long-term case, or the construction stages). The
// outputs replace the previous ones together, when all three are complete.
#include "truvex/engine.h"

#include "case_results.h"
#include "console.h"
#include "free_format.h"
#include "input_file.h"
#include "model_input.h"
#include "output_set.h"
#include "plot_data.h"
#include "report.h"
#include "run_notes.h"
#include "run_stop.h"
#include "text_output.h"
#include "wall_solver.h"

#include <ctime>
#include <memory>
#include <optional>
#include <utility>

namespace truvex {
namespace {

// Case codes of the project file after each case.
constexpr int kEndOfProject = 0;
constexpr int kLongTermFollows = 9;

// Titles are read from an 80-character field of which 70 are used.
constexpr std::size_t kTitleLength = 70;

std::tm localNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

class Run {
public:
    explicit Run(const RunRequest& request)
        : request_(request), outputs_(request), report_(outputs_.report()), plot_(outputs_.plot()),
          notes_(outputs_.notes())
    {
    }

    RunSummary execute();

private:
    void analyseCases(FreeFormatReader& in);
    void stopRun(const std::string& message, bool alsoToConsole);
    RunSummary fileError(const std::string& message);

    const RunRequest& request_;
    OutputSet outputs_;
    TextOutput& report_;
    TextOutput& plot_;
    TextOutput& notes_;
    RunSummary summary_;

    int plotBlockCode_ = 1;
    int unitsCode_ = 1;
    Solution lastSolution_;     // what the results tables hold
    SolverState solverState_;   // deflections carried to the next case
};

RunSummary Run::execute()
{
    if (std::optional<std::string> problem = outputs_.open())
        return fileError(*problem);

    // A project that cannot be read ends the run as an input error does, so
    // that its report says why and the outputs stay one set; the summary
    // tells the caller it was a file error.
    InputFile project;
    if (std::optional<std::string> problem = project.open(request_.projectFile)) {
        summary_.status = RunSummary::Status::FileError;
        summary_.message = "CANNOT OPEN THE PROJECT FILE " + shownText(request_.projectFile.string()) + ": " + *problem;
        report_.line("     ERROR -- " + summary_.message);
    } else {
        FreeFormatReader in(project.stream(), "THE PROJECT FILE");
        try {
            analyseCases(in);
        } catch (const RunStop& stop) {
            stopRun(stop.what(), stop.alsoToConsole());
        } catch (const std::exception& error) {
            stopRun(std::string("     INTERNAL ERROR -- ") + error.what(), true);
        }
    }
    writeEndOfAnalysis(report_);
    writeResultsSection(plot_, plotBlockCode_, unitsCode_, lastSolution_.stations);
    if (std::optional<std::string> problem = outputs_.commit())
        return fileError(*problem);
    if (summary_.status == RunSummary::Status::FileError)
        writeConsoleLine("     ERROR -- " + summary_.message);
    return summary_;
}

// Ends a run whose outputs could not be replaced: the previous ones stay,
// so only the console and the summary can say why.
RunSummary Run::fileError(const std::string& message)
{
    writeConsoleLine("     ERROR -- " + message);
    summary_.status = RunSummary::Status::FileError;
    summary_.message = message;
    return summary_;
}

void Run::stopRun(const std::string& message, bool alsoToConsole)
{
    report_.line(message);
    if (alsoToConsole)
        writeConsoleLine(message);
    summary_.status = RunSummary::Status::InputError;
    summary_.message = message.substr(message.find_first_not_of(' '));
}

void Run::analyseCases(FreeFormatReader& in)
{
    std::string projectTitle;
    for (int caseNumber = 1;; ++caseNumber) {
        // The title is echoed in the report: control characters would reach
        // the terminal or editor showing it.
        std::string title = shownText(in.readLine().substr(0, kTitleLength));
        if (caseNumber == 1)
            projectTitle = title;

        auto model = std::make_unique<CaseModel>();
        readControl(in, model->control);
        unitsCode_ = model->control.unitsCode;
        const CaseLine caseLine = caseLineFor(caseNumber, model->control.nstages, title, projectTitle);
        writeCaseHeader(report_, request_, caseLine, localNow());
        summary_.casesRun = caseNumber;

        CaseReader(in, report_, plot_, *model, request_.workDir, &notes_).readRest();
        writeCaseLine(report_, caseLine);
        Solution solution = solveWall(*model, solverState_);
        writeIterationMonitor(notes_, solution.iterationRecords);
        if (!isFinite(solution))
            throw RunStop(kNotFinite);
        lastSolution_ = std::move(solution);
        writeResults(report_, *model, lastSolution_, unitLabels(model->control.units));

        summary_.cases.push_back(caseResults(caseLine, *model, lastSolution_));

        int caseCode = 0;
        in.read(caseCode);
        if (caseCode < 0)
            throw RunStop("     ERROR -- NEGATIVE CASE CODE " + std::to_string(caseCode) + " ON LINE " +
                          std::to_string(in.lineNumber()) + " OF THE PROJECT FILE");
        // The end of the file, a long-term case to follow, or a stage number.
        if (caseCode != kEndOfProject && caseCode != kLongTermFollows && caseCode > model->control.nstages)
            throw RunStop("     ERROR -- CASE CODE " + std::to_string(caseCode) + " ON LINE " +
                          std::to_string(in.lineNumber()) + " OF THE PROJECT FILE IS NOT 0, 9 OR A STAGE NUMBER");
        if (caseCode == model->control.nstages)
            caseCode = kEndOfProject;
        if (caseCode == kEndOfProject)
            return;
        if (caseCode == kLongTermFollows)
            summary_.cases.back().kind = CaseResults::Kind::ShortTerm;
        plotBlockCode_ = caseCode == kLongTermFollows ? 2 : model->control.nstages;
        writeResultsSection(plot_, plotBlockCode_, unitsCode_, lastSolution_.stations);
    }
}

}  // namespace

RunSummary runProject(const RunRequest& request) noexcept
{
    try {
        return Run(request).execute();
    } catch (const std::exception& error) {
        RunSummary summary;
        summary.status = RunSummary::Status::FileError;
        summary.message = error.what();
        return summary;
    }
}

RunRequest requestForProject(const std::filesystem::path& projectFile)
{
    RunRequest request;
    request.projectFile = projectFile;
    request.reportFile = std::filesystem::path(projectFile).replace_extension(".tx5o");
    request.plotFile = std::filesystem::path(projectFile).replace_extension(".tx5p");
    request.notesFile = std::filesystem::path(projectFile).replace_extension(".tx5r");
    return request;
}

}  // namespace truvex
