// One analysis run: opens the project file and the three output files and
// analyses every case of the project in file order (a single case, a
// short-term case and its long-term case, or the construction stages).
#include "truvex/engine.h"

#include "case_results.h"
#include "console.h"
#include "free_format.h"
#include "model_input.h"
#include "plot_data.h"
#include "report.h"
#include "run_stop.h"
#include "text_output.h"
#include "wall_solver.h"

#include <ctime>
#include <fstream>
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
    explicit Run(const RunRequest& request) : request_(request) {}

    RunSummary execute();

private:
    void analyseCases(FreeFormatReader& in);
    void stopRun(const std::string& message, bool alsoToConsole);
    RunSummary fileError(const std::string& message);

    const RunRequest& request_;
    TextOutput report_;
    TextOutput plot_;
    TextOutput notes_;
    RunSummary summary_;

    int plotBlockCode_ = 1;
    int unitsCode_ = 1;
    Solution lastSolution_;     // what the results tables hold
    SolverState solverState_;   // deflections carried to the next case
};

// Why `path` cannot be read as the project file, or nothing. Only a regular
// file is read: a directory gives no lines, and a FIFO or a device could
// block the run or feed it without end.
std::optional<std::string> projectFileProblem(const std::filesystem::path& path)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found)
        return "IT DOES NOT EXIST";
    if (status.type() == std::filesystem::file_type::directory)
        return "IT IS A DIRECTORY";
    if (error || status.type() != std::filesystem::file_type::regular)
        return "IT IS NOT A REGULAR FILE";
    return std::nullopt;
}

// An output file of the run with the words that name it in a message.
struct Output {
    TextOutput& file;
    const std::filesystem::path& path;
    const char* what;   // "THE REPORT FILE ", ...

    std::string named() const { return what + shownText(path.string()); }
};

bool isSameFile(const std::filesystem::path& a, const std::filesystem::path& b)
{
    std::error_code error;
    return std::filesystem::equivalent(a, b, error) && !error;
}

RunSummary Run::execute()
{
    const std::string projectName = shownText(request_.projectFile.string());
    if (const std::optional<std::string> problem = projectFileProblem(request_.projectFile))
        return fileError("CANNOT OPEN THE PROJECT FILE " + projectName + ": " + *problem);
    std::ifstream project(request_.projectFile, std::ios::binary);
    if (!project)
        return fileError("CANNOT OPEN THE PROJECT FILE " + projectName);

    const Output outputs[] = {{report_, request_.reportFile, "THE REPORT FILE "},
                              {plot_, request_.plotFile, "THE PLOT-DATA FILE "},
                              {notes_, request_.notesFile, "THE RUN-NOTES FILE "}};
    // An output in the project's place would replace the input; such a
    // run writes nothing, not even a report.
    for (const Output& output : outputs)
        if (isSameFile(output.path, request_.projectFile)) {
            summary_.status = RunSummary::Status::FileError;
            summary_.message = output.named() + " IS THE PROJECT FILE";
            return summary_;
        }
    for (const Output& output : outputs)
        if (!output.file.open(output.path))
            return fileError("CANNOT CREATE " + output.named());

    FreeFormatReader in(project, "THE PROJECT FILE");
    try {
        analyseCases(in);
    } catch (const RunStop& stop) {
        stopRun(stop.what(), stop.alsoToConsole());
    } catch (const std::exception& error) {
        stopRun(std::string("     INTERNAL ERROR -- ") + error.what(), true);
    }
    writeEndOfAnalysis(report_);
    writeResultsSection(plot_, plotBlockCode_, unitsCode_, lastSolution_.stations);
    for (const Output& output : outputs)
        if (!output.file.commit()) {
            // A full disk or a file size limit: the report may not be able
            // to say so, standard error can.
            const std::string message = "CANNOT WRITE " + output.named();
            writeConsoleLine("     ERROR -- " + message);
            return fileError(message);
        }
    return summary_;
}

// Ends a run that could not start; the report tells why when it could be
// created.
RunSummary Run::fileError(const std::string& message)
{
    summary_.status = RunSummary::Status::FileError;
    summary_.message = message;
    if (report_.open(request_.reportFile)) {
        report_.line("     ERROR -- " + message);
        writeEndOfAnalysis(report_);
        report_.commit();
    }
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
        Solution solution = solveWall(*model, solverState_, notes_);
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
