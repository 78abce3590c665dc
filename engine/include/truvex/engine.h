// The Truvex analysis engine as a C++ library: analyse one project file and
// write its report, plot-data and run-notes files (runProject), or analyse
// a project's text in memory and make only the outputs asked for
// (analyseProject).
//
// The shared library exports only the C entry ITRUVEX/_ITRUVEX, which reads
// the hand-off file "NAMES.dat" and calls runProject. Programs that link the
// engine directly (truvex-run, the tests) call these functions themselves.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace truvex {

inline constexpr std::int32_t kInterfaceCode = 17;
inline constexpr const char* kVersionText = "2015.5.17";

struct RunRequest {
    std::filesystem::path projectFile;   // ".tx5d", the input
    std::filesystem::path reportFile;    // ".tx5o"
    std::filesystem::path plotFile;      // ".tx5p"
    std::filesystem::path notesFile;     // ".tx5r"
    // Folder of the scratch files "BMWALL.001" and "SOILDATA". Runs that go
    // on at the same time need folders of their own.
    std::filesystem::path workDir = ".";
    std::string versionText = kVersionText;
    std::string userLine1;
    std::string userLine2;
    std::int64_t userNumber = 0;
};

// Results of one station of the wall, in the case's working units (inches
// and pounds, metres and kilonewtons, or the user's own units).
struct StationResults {
    int station = 0;
    double x = 0;             // depth below the top of the wall
    double deflection = 0;
    double slope = 0;
    double moment = 0;
    double shear = 0;
    double netReaction = 0;   // per station
    double ei = 0;
};

struct TiebackResults {
    int number = 0;               // 1 up, in row order
    int station = 0;
    double depth = 0;
    double horizontalForce = 0;   // per station
    double axialForce = 0;        // per station, along the tieback
    double forcePerTieback = 0;
};

// Unit names of the results, as the report's unit line spells them.
struct ResultUnits {
    std::string length;             // depth and deflection
    std::string force;              // shear, net reaction, tieback forces
    std::string moment;             // force-length
    std::string flexuralRigidity;   // force-length squared
};

struct CaseResults {
    enum class Kind { Single, ShortTerm, LongTerm, Stage };
    Kind kind = Kind::Single;
    int number = 1;                        // the case's place in the run, 1 up
    std::string title;                     // as the case line prints it
    int iterations = 0;
    bool closed = true;                    // closure reached within the tolerance
    std::vector<std::string> messages;     // the solver's messages, as the report words them
    ResultUnits units;
    std::vector<StationResults> stations;  // 0 .. n on the wall and n+1 below its tip, as in the plot data
    std::vector<TiebackResults> tiebacks;
};

const char* caseKindName(CaseResults::Kind kind);

struct RunSummary {
    enum class Status {
        Completed,     // every case analysed
        InputError,    // the run stopped early; `message` is also in the report
        FileError,     // a file could not be read or the outputs could not be
                       // replaced; `message` names the file and the reason
    };
    Status status = Status::Completed;
    int casesRun = 0;          // cases whose header was printed
    std::string message;       // the stop message, without leading blanks
    std::vector<CaseResults> cases;   // every case solved, in run order
};

// Runs the whole analysis. Never throws; every outcome is in the summary.
// The report, plot-data and run-notes files are replaced together, and only
// when all three were written whole; a run that cannot replace them leaves
// the previous three as they were. No output is ever written in the place
// of the project file or of another output. A project file that cannot be
// read gives a report that says why (and a plot-data file without
// results). A file error also goes to standard error.
RunSummary runProject(const RunRequest& request) noexcept;

// What an analysis in memory makes besides its results. By default
// nothing: no file is opened or created and no text is composed. Any of the
// three texts may be asked for, each the very text its file would hold; or
// the files themselves, written as runProject writes them (the outputs that
// `request` names and the scratch files in its working folder).
struct AnalysisOptions {
    bool reportText = false;
    bool plotDataText = false;
    bool runNotesText = false;
    bool files = false;
    // The file names the report's header shows (and, with `files`, the
    // places of the outputs), the version text and the user lines.
    RunRequest request;
};

struct Analysis {
    RunSummary summary;
    std::string reportText;     // each text only when asked for
    std::string plotDataText;
    std::string runNotesText;
};

// Analyses the project given as the text of its file. Never throws; every
// outcome is in the summary, whose messages are those a run of the same
// text from a file gives. Without files nothing goes to standard error.
// Analyses with no files may run at once on any number of threads: each
// holds all its state.
Analysis analyseProject(std::string_view projectText, const AnalysisOptions& options = {}) noexcept;

// The same project paths as the front end derives them: the project path
// with its extension replaced by ".tx5o", ".tx5p" and ".tx5r".
RunRequest requestForProject(const std::filesystem::path& projectFile);

}  // namespace truvex
