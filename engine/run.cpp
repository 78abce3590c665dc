// One analysis run: analyses every case of the project in file order (a
// single case, a short-term case and its long-term case, or the
// construction stages) into three outputs. A run from a file opens the
// project file and the three output files, which replace the previous ones
// together, when all three are complete; a run in memory keeps the outputs
// asked for as texts and writes no file.
#include "truvex/engine.h"

#include "case_input.h"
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
#include <istream>
#include <memory>
#include <optional>
#include <sstream>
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

// Where a run's outputs go and what it may say on the console.
struct RunOutputs {
    TextOutput& report;
    TextOutput& plot;
    TextOutput& notes;
    std::optional<std::filesystem::path> scratchFolder;   // none: no scratch file is written
    bool console = true;                                  // stops also to standard error
};

class Run {
public:
    Run(const RunRequest& request, const RunOutputs& outputs) : request_(request), out_(outputs) {}

    // Analyses the cases of `project`; a stop ends the cases with its message
    // in the report and the summary.
    void analyse(std::istream& project);

    // A project that cannot be read ends the run as an input error does, so
    // that its report says why; the summary tells the caller it was a file
    // error.
    void projectUnreadable(const std::string& problem);

    // The end of the report and the last results section.
    RunSummary finish();

private:
    void analyseCases(FreeFormatReader& in);
    void stopRun(const std::string& message, bool alsoToConsole);

    const RunRequest& request_;
    RunOutputs out_;
    RunSummary summary_;

    int plotBlockCode_ = 1;
    int unitsCode_ = 1;
    Solution lastSolution_;     // what the results tables hold
    SolverState solverState_;   // deflections carried to the next case
};

void Run::analyse(std::istream& project)
{
    FreeFormatReader in(project, "THE PROJECT FILE");
    try {
        analyseCases(in);
    } catch (const RunStop& stop) {
        stopRun(stop.what(), stop.alsoToConsole());
    } catch (const std::exception& error) {
        stopRun(std::string("     INTERNAL ERROR -- ") + error.what(), true);
    }
}

void Run::projectUnreadable(const std::string& problem)
{
    summary_.status = RunSummary::Status::FileError;
    summary_.message = "CANNOT OPEN THE PROJECT FILE " + shownText(request_.projectFile.string()) + ": " + problem;
    out_.report.line("     ERROR -- " + summary_.message);
}

RunSummary Run::finish()
{
    writeEndOfAnalysis(out_.report);
    writeResultsSection(out_.plot, plotBlockCode_, unitsCode_, lastSolution_.stations);
    return std::move(summary_);
}

void Run::stopRun(const std::string& message, bool alsoToConsole)
{
    out_.report.line(message);
    if (alsoToConsole && out_.console)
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

        Control control;
        readControl(in, control);
        unitsCode_ = control.unitsCode;
        const CaseLine caseLine = caseLineFor(caseNumber, control.nstages, title, projectTitle);
        if (out_.report.keepsLines())
            writeCaseHeader(out_.report, request_, caseLine, localNow());
        summary_.casesRun = caseNumber;

        const std::unique_ptr<CaseModel> model =
            prepareCase(in, control, {out_.report, out_.plot, &out_.notes, out_.scratchFolder, out_.console});
        writeCaseLine(out_.report, caseLine);
        Solution solution = solveWall(*model, solverState_);
        writeIterationMonitor(out_.notes, solution.iterationRecords);
        if (!isFinite(solution))
            throw RunStop(kNotFinite);
        lastSolution_ = std::move(solution);
        writeResults(out_.report, *model, lastSolution_, unitLabels(model->control.units));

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
        writeResultsSection(out_.plot, plotBlockCode_, unitsCode_, lastSolution_.stations);
    }
}

// Ends a run whose outputs could not be replaced: the previous ones stay,
// so only the console and the summary can say why.
RunSummary fileError(const std::string& message)
{
    writeConsoleLine("     ERROR -- " + message);
    RunSummary summary;
    summary.status = RunSummary::Status::FileError;
    summary.message = message;
    return summary;
}

// A run into the three output files, of the project file named in
// `request` or of `projectText` when given.
RunSummary runToFiles(const RunRequest& request, std::istream* projectText)
{
    OutputSet outputs(request);
    if (std::optional<std::string> problem = outputs.open())
        return fileError(*problem);
    Run run(request, {outputs.report(), outputs.plot(), outputs.notes(), request.workDir, true});
    if (projectText) {
        run.analyse(*projectText);
    } else {
        InputFile project;
        if (std::optional<std::string> problem = project.open(request.projectFile))
            run.projectUnreadable(*problem);
        else
            run.analyse(project.stream());
    }
    RunSummary summary = run.finish();
    if (std::optional<std::string> problem = outputs.commit())
        return fileError(*problem);
    if (summary.status == RunSummary::Status::FileError)
        writeConsoleLine("     ERROR -- " + summary.message);
    return summary;
}

Analysis analyseInMemory(std::string_view projectText, const AnalysisOptions& options)
{
    TextOutput report, plot, notes;
    for (auto [asked, output] : {std::pair{options.reportText, &report}, std::pair{options.plotDataText, &plot},
                                 std::pair{options.runNotesText, &notes}})
        if (asked)
            output->keepText();
    std::istringstream project{std::string(projectText)};
    Run run(options.request, {report, plot, notes, std::nullopt, false});
    run.analyse(project);
    Analysis analysis;
    analysis.summary = run.finish();
    analysis.reportText = report.takeText();
    analysis.plotDataText = plot.takeText();
    analysis.runNotesText = notes.takeText();
    return analysis;
}

RunSummary internalError(const std::exception& error)
{
    RunSummary summary;
    summary.status = RunSummary::Status::FileError;
    summary.message = error.what();
    return summary;
}

}  // namespace

RunSummary runProject(const RunRequest& request) noexcept
{
    try {
        return runToFiles(request, nullptr);
    } catch (const std::exception& error) {
        return internalError(error);
    }
}

Analysis analyseProject(std::string_view projectText, const AnalysisOptions& options) noexcept
{
    try {
        if (options.files) {
            std::istringstream project{std::string(projectText)};
            Analysis analysis;
            analysis.summary = runToFiles(options.request, &project);
            return analysis;
        }
        return analyseInMemory(projectText, options);
    } catch (const std::exception& error) {
        Analysis analysis;
        analysis.summary = internalError(error);
        return analysis;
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
