/*
 * Designs every project file of a design command in two phases. Worker threads first read, analyse
 * and design the files, and each fills only its own DesignedFile slot; the section library and the
 * date text are shared and only read. The JSON results are written in that first phase. Then the
 * main thread writes the reports, in the order of the files, and prints one line for each. A stop
 * signal ends either phase early, and the command then fails with a status derived from the
 * signal.
 */
#include "design_command.h"

#include "design_json.h"
#include "json_results.h"
#include "parallel.h"
#include "run_plan.h"
#include "platform/AtomicOutputFile.h"
#include "platform/StopSignals.h"

#include "design_report.h"
#include "truvex/design/design_settings.h"
#include "truvex/design/section_library.h"
#include "truvex/design/wall_design.h"
#include "truvex/engine.h"

#ifdef TRUVEX_WITH_DESIGN_PDF
#include "design/DesignReportPdf.h"

#include <QGuiApplication>
#endif

#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>

namespace truvex {

namespace {

// What the design of one file came to, to be written on the main thread.
struct DesignedFile {
    // FileOutcome starts as not ok and designFile sets it only at its end, so a file whose design
    // throws stays a failure.
    FileOutcome failure;                         // ok when designed
    std::optional<design::DesignReport> report;
    std::filesystem::path reportFile;
    std::string verdict;
    std::size_t warnings = 0;
    // Stays empty without --json, and only then is nothing added after the file's line.
    std::string jsonLine;                        // the results' summary, with --json
};

// The error codes are not checked; a failed query makes exists return false, which is then
// reported as "does not exist".
std::string fileText(const std::filesystem::path& file)
{
    std::error_code error;
    if (!std::filesystem::exists(file, error))
        throw std::runtime_error("does not exist");
    if (!std::filesystem::is_regular_file(file, error))
        throw std::runtime_error("is not a regular file");
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    // Reading fails when the file cannot be opened or its content cannot be copied; an empty file
    // inserts no characters, which sets the failbit of `text`, so it is also reported as
    // unreadable.
    if (!(in && text << in.rdbuf()) || in.bad())
        throw std::runtime_error("cannot be read");
    return text.str();
}

DesignedFile designFile(const std::filesystem::path& projectFile, const design::SectionLibrary& library,
                        const DesignCommand& command, const std::string& dateText)
{
    DesignedFile designed;
    const std::string text = fileText(projectFile);
    // The settings first: a bad design file is the user's to mend, and
    // nothing is analysed for it.
    const design::DesignSettings settings = design::readDesignSettings(projectFile);
    const design::AnalysedDesign analysed = design::analyseAndDesign(text, settings, library);
    const design::WallDesign& wall = analysed.wall;
    designed.report.emplace(wall, text,
                            design::ReportContext{projectFile.filename().string(), kVersionText, dateText});
    designed.reportFile = design::reportFileFor(projectFile, command.format);
    designed.verdict = design::verdictLine(wall);
    designed.warnings = wall.warnings.size();
    if (command.json) {
        const std::filesystem::path jsonFile = jsonFileFor(projectFile);
        // Written atomically on the worker thread, before any report is written, so a file's JSON
        // can be in place even when its report fails later.
        WriteFileAtomically(jsonFile, TExistingFile::Replace,
                            resultsWithDesignJson(projectFile, analysed.analysis, wall));
        designed.jsonLine = projectFile.string() + ": " + summaryText(analysed.analysis) + "; JSON " + jsonFile.string();
    }
    // Reached only when nothing above threw.
    designed.failure.ok = true;
    return designed;
}

#ifdef TRUVEX_WITH_DESIGN_PDF
// The PDF's pages are laid out by Qt's rich text, which needs an
// application object; without a display it draws on the offscreen platform.
class PdfApplication {
public:
    // Qt keeps using the argument count and vector, so both are members that outlive `app_`; the
    // vector ends with a null pointer.
    explicit PdfApplication(const char* programName) : argv_{const_cast<char*>(programName), nullptr}
    {
        // An offscreen platform is set only when the user has not chosen one.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app_ = std::make_unique<QGuiApplication>(argc_, argv_);
    }

private:
    int argc_ = 1;
    char* argv_[2];
    std::unique_ptr<QGuiApplication> app_;
};
#endif

// A build without the PDF writer writes HTML for every format, "pdf" included; `(void)format` only
// marks the parameter as used.
void writeReport(const DesignedFile& designed, const std::string& format)
{
#ifdef TRUVEX_WITH_DESIGN_PDF
    if (format == "pdf") {
        WriteDesignReportPdf(*designed.report, designed.reportFile);
        return;
    }
#endif
    (void)format;
    WriteFileAtomically(designed.reportFile, TExistingFile::Replace, designed.report->html());
}

// The built-in sections come first and the user's file is added to them; a file that cannot be
// read ends the command with status 1 before any design file is touched.
design::SectionLibrary sectionLibrary(const std::filesystem::path& userFile)
{
    design::SectionLibrary library = design::SectionLibrary::builtIn();
    if (userFile.empty())
        return library;
    try {
        library.add(design::SectionLibrary::read(userFile));
    } catch (const std::exception& error) {
        throw CliError(std::string("truvex-run: --sections: ") + error.what(), kExitFailed);
    }
    return library;
}

}  // namespace

int designMain(const DesignCommand& command, [[maybe_unused]] const char* programName)
{
    const design::SectionLibrary library = sectionLibrary(command.sectionsFile);
    const std::vector<PlannedFile> plan = planFiles(command.files, {}, {});
    // Taken once: every report of the command bears the same date.
    const std::string dateText = design::reportDateNow();
    // One slot per file, so that each worker writes only its own element and no lock is needed.
    std::vector<DesignedFile> designed(command.files.size());
    forEachInParallel(
        command.files.size(),
        [&](std::size_t i) {
            const std::filesystem::path& file = command.files[i];
            // A file refused by the plan is never read; its line is only the refusal.
            if (!plan[i].refusal.empty()) {
                designed[i].failure = {file.string() + ": " + plan[i].refusal, false};
                return;
            }
            try {
                designed[i] = designFile(file, library, command, dateText);
            } catch (const std::exception& error) {
                // The slot is reset first, so that no partial result of a failed design remains
                // next to the failure.
                designed[i] = DesignedFile{};
                designed[i].failure = {file.string() + ": " + error.what(), false};
            }
        },
        [] { return stopSignal() != 0; });

#ifdef TRUVEX_WITH_DESIGN_PDF
    // Made on the main thread after the parallel phase, and only when PDF reports are asked for.
    std::optional<PdfApplication> application;
    if (command.format == "pdf")
        application.emplace(programName);
#endif
    bool allOk = true;
    std::size_t done = 0;
    for (std::size_t i = 0; i < designed.size(); ++i) {
        const DesignedFile& file = designed[i];
        // A stop ends the printing; the files after this one count as not designed.
        if (stopSignal() != 0)
            break;
        if (!file.failure.ok) {
            std::cout << file.failure.line << std::endl;
            allOk = false;
            // A failed file still counts as done, because its line has been printed.
            ++done;
            continue;
        }
        std::string line;
        try {
            writeReport(file, command.format);
            // Example: a file with one warning gives ", 1 warning" and one with three gives ", 3
            // warnings"; with none, nothing comes between the verdict and "; report".
            line = command.files[i].string() + ": designed, " + file.verdict +
                   (file.warnings == 0 ? "" : ", " + std::to_string(file.warnings) +
                                                     (file.warnings == 1 ? " warning" : " warnings")) +
                   "; report " + file.reportFile.string();
        } catch (const std::exception& error) {
            line = command.files[i].string() + ": " + error.what();
            allOk = false;
        }
        // Added even when the report could not be written, because the JSON was already written by
        // the worker.
        if (!file.jsonLine.empty())
            line += "\n" + file.jsonLine;
        std::cout << line << std::endl;
        ++done;
    }
    // The exit status is 128 plus the signal's number; for example, signal 15 gives 143.
    if (const int signal = stopSignal(); signal != 0)
        throw CliError("truvex-run: stopped by " + signalName(signal) + ": " + std::to_string(done) + " of " +
                           std::to_string(command.files.size()) + " files designed, " +
                           std::to_string(command.files.size() - done) + " not",
                       128 + signal);
    // Status 1 when any file failed in either phase, even though all other files were designed.
    return allOk ? 0 : kExitFailed;
}

}  // namespace truvex
