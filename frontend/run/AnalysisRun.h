// The Run Analysis command without its window: save the project, check it,
// hand it to the engine library in a fresh working folder, and read the
// results back. The window supplies what only it can do through callbacks.
#pragma once

#include "HandOff.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace truvex {

class ProjectSession;
class TDynamicLibrary;

inline constexpr const char* EngineLibraryName = "libTruvex2015_DLL.so";
inline constexpr const char* EngineEntryName = "_ITRUVEX";
inline constexpr int EngineInterfaceCode = 17;
inline constexpr int EngineRefused = 1;

inline constexpr const char* ReinitializeMessage = "Attempt to reinitialize DLL";
inline constexpr const char* InitializeFailedMessage = "Attempt to initialize DLL failed";
inline constexpr const char* SupportAddress = "support@truvex.example";
std::string RefusalMessage();
inline constexpr const char* CompletedMessage =
    "Computations are completed. Please, check output file for results or error messages.";

// What the window does for the run. Every member may be left empty: no
// window, and without Save nothing is run.
struct TRunCallbacks {
    // The window's Save, which shows Save As for a project never saved:
    // false when the user cancelled it. Input/output errors raise
    // EInOutError.
    std::function<bool()> Save;
    // A warning box (a check before the run failed).
    std::function<void(const std::string& text)> ShowWarning;
    // An information box (every other message of the run).
    std::function<void(const std::string& text)> ShowInformation;
    // The wait cursor on (true) or back to the previous one (false).
    std::function<void(bool on)> SetWaitCursor;
    // The plot-data file was read after the run: whether it was read to its
    // end (the window's ResultsLoaded, which the tool bar refresh reads).
    std::function<void(bool loaded)> SetResultsLoaded;
    // Every child window of the main window closed.
    std::function<void()> CloseChildWindows;
    // The tool bar's enabled buttons evaluated again.
    std::function<void()> RefreshToolBar;
};

struct TRunSettings {
    // The folder of the engine library (the program's own in the product).
    std::filesystem::path EngineDirectory;
    TUserIdentification User;
};

struct TRunOutcome {
    bool EngineCalled = false;
    int EngineResult = 0;
};

class TAnalysisRun {
public:
    TAnalysisRun(ProjectSession& session, TRunCallbacks callbacks);
    ~TAnalysisRun();
    TAnalysisRun(const TAnalysisRun&) = delete;
    TAnalysisRun& operator=(const TAnalysisRun&) = delete;

    // One run, start to end. The engine library is loaded only for the call
    // and the working folder removed afterwards, whatever happened.
    TRunOutcome Run(const TRunSettings& settings);

    // Whether a run holds the engine library now.
    bool IsRunning() const { return library_ != nullptr; }

private:
    bool SaveProject();
    void CallEngine(const TRunSettings& settings, const TRunFiles& files, const std::filesystem::path& folder,
                    TRunOutcome& outcome);
    void ReadResults(const TRunFiles& files);
    void Inform(const std::string& text) const;

    ProjectSession& session_;
    TRunCallbacks callbacks_;
    // The one loader, present only while the engine is loaded.
    std::unique_ptr<TDynamicLibrary> library_;
};

// Opening a project: when its plot-data file lies beside it, the results of
// the last run are read without a message. True when they were read to
// their end; false when there is no such file or it could not be read.
bool LoadExistingResults(ProjectSession& session);

}  // namespace truvex
