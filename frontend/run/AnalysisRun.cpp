/*
 * Carries out one analysis run in a fixed order. It saves the project and checks it, writes the
 * hand-off file into a fresh temporary folder, and loads the engine library. It then calls the
 * engine's entry point with that folder as the working folder and reads the plot-data file back.
 * library_ is the shared state: it is set only while CallEngine runs, and a run that finds it
 * already set is refused. Every message goes through the window's callbacks. Without a callback,
 * that step is skipped.
 */
#include "AnalysisRun.h"

#include "RunChecks.h"
#include "platform/CurrentDirectory.h"
#include "platform/DynamicLibrary.h"
#include "platform/TemporaryFolder.h"
#include "project/TextFile.h"
#include "project/WordRead.h"
#include "session/ProjectSession.h"

#include <QScopeGuard>

#include <cstdint>
#include <filesystem>
#include <optional>

namespace truvex {
namespace {

using EngineEntry = std::int32_t (*)(std::int32_t);

}  // namespace

std::string RefusalMessage()
{
    // The four sentences are joined by carriage returns, one line each in the message box.
    return std::string("Computations can not be performed. Executable files are not consistent.") + '\r' +
           "You may need to reinstall the program." + '\r' + "If problem persist please contact MORVEL support at" +
           '\r' + SupportAddress;
}

TAnalysisRun::TAnalysisRun(ProjectSession& session, TRunCallbacks callbacks)
    : session_(session), callbacks_(std::move(callbacks))
{
}

TAnalysisRun::~TAnalysisRun() = default;

void TAnalysisRun::Inform(const std::string& text) const
{
    if (callbacks_.ShowInformation)
        callbacks_.ShowInformation(text);
}

bool TAnalysisRun::SaveProject()
{
    try {
        // A cancelled Save As leaves the default name: the run ends silently.
        return callbacks_.Save && callbacks_.Save() && session_.Project().FileName != DefaultFileName;
    } catch (const EInOutError& error) {
        Inform(error.what());
        return false;
    }
}

TRunOutcome TAnalysisRun::Run(const TRunSettings& settings)
{
    TRunOutcome outcome;
    if (!SaveProject())
        return outcome;
    const std::string warning = FirstRunWarning(session_.Project());
    // A failed check is shown as a warning, and the run stops before any folder is made.
    if (!warning.empty()) {
        if (callbacks_.ShowWarning)
            callbacks_.ShowWarning(warning);
        return outcome;
    }

    const TRunFiles files = RunFilesOf(session_.Project().FileName);
    std::optional<TTemporaryFolder> folder;
    try {
        // The hand-off text is built before stale folders are removed and the new folder is made.
        // A refusal there therefore leaves no folder of this run.
        const std::string handOff = HandOffText(settings.User, files);
        // Runs of a program that was killed left their folders behind.
        TTemporaryFolder::RemoveStale();
        folder.emplace();
        WriteHandOffFile(folder->Path(), handOff);
    } catch (const EHandOffError& error) {
        Inform(error.what());
        return outcome;
    } catch (const ETemporaryFolderError& error) {
        Inform(error.what());
        return outcome;
    }
    // This check comes after the folder is made. A refused run still holds its folder until Run
    // returns.
    if (library_) {
        Inform(ReinitializeMessage);
        return outcome;
    }
    CallEngine(settings, files, folder->Path(), outcome);
    return outcome;
}

void TAnalysisRun::CallEngine(const TRunSettings& settings, const TRunFiles& files,
                              const std::filesystem::path& folder, TRunOutcome& outcome)
{
    library_ = std::make_unique<TDynamicLibrary>();
    // library_ is reset on every way out of CallEngine, so IsRunning() is true only during the
    // call.
    const auto unload = qScopeGuard([this] { library_.reset(); });
    EngineEntry entry = nullptr;
    try {
        library_->SetFileName((settings.EngineDirectory / EngineLibraryName).string());
        library_->Load();
        entry = reinterpret_cast<EngineEntry>(library_->GetProc(EngineEntryName));
    } catch (const EDLLError&) {
        // A load or lookup failure is treated like a missing entry point.
        entry = nullptr;
    }
    if (!entry) {
        // Without the export the library is not ours: it is never called.
        library_.reset();
        Inform(InitializeFailedMessage);
        return;
    }

    {
        if (callbacks_.SetWaitCursor)
            callbacks_.SetWaitCursor(true);
        // The cursor is restored when this block ends, before any result message is shown.
        const auto cursor = qScopeGuard([this] {
            if (callbacks_.SetWaitCursor)
                callbacks_.SetWaitCursor(false);
        });
        // The folder was made just before; should it have gone since, the
        // run ends with the reason instead of the program.
        std::optional<TCurrentDirectory> inFolder;
        try {
            inFolder.emplace(folder);
        } catch (const std::filesystem::filesystem_error& error) {
            Inform(std::string("The analysis cannot be run in its temporary folder: ") + error.what());
            return;
        }
        // EngineCalled is set only once the entry point has returned.
        outcome.EngineResult = entry(EngineInterfaceCode);
        outcome.EngineCalled = true;
    }

    // Only the value 1 counts as refused. Any other value, zero or not, is reported as completed
    // and the results are read.
    if (outcome.EngineResult == EngineRefused) {
        Inform(RefusalMessage());
    } else {
        Inform(CompletedMessage);
        ReadResults(files);
    }
    // The tool bar is refreshed after SetResultsLoaded, so it sees the new flag.
    if (callbacks_.RefreshToolBar)
        callbacks_.RefreshToolBar();
    if (callbacks_.CloseChildWindows)
        callbacks_.CloseChildWindows();
}

void TAnalysisRun::ReadResults(const TRunFiles& files)
{
    if (!FileExists(files.PlotData))
        return;
    bool loaded = true;
    try {
        session_.ReadResults(files.PlotData);
    } catch (const EInOutError& error) {
        Inform(error.what());
        loaded = false;
    }
    if (callbacks_.SetResultsLoaded)
        callbacks_.SetResultsLoaded(loaded);
}

bool LoadExistingResults(ProjectSession& session)
{
    const std::string plotFile = RunFilesOf(session.Project().FileName).PlotData;
    if (!FileExists(plotFile))
        return false;
    try {
        session.ReadResults(plotFile);
        return true;
    } catch (const EInOutError&) {
        return false;
    }
}

}  // namespace truvex
