/*
 * Binds `truvex.analyse` and the Result, Case, Extreme and Tieback classes it returns. `analyse`
 * turns the requested outputs into `AnalysisOptions` and takes the project's text from a Project
 * or a path. It then runs `analyseProject` and `resultFigures` with the GIL released and wraps the
 * outcome in a shared `AnalysisData`. `Result.cases` makes one Case per summary case, each holding
 * that same `shared_ptr` and an index. This lets `stationColumn` return numpy views straight into
 * the engine's vectors, kept alive by the Python Case. A file error raises `ProjectFileError`,
 * while a run stopped by its input still yields a Result.
 */
#include "analysis_binding.h"

#include "errors.h"
#include "project_binding.h"

#include "result_figures.h"
#include "project/TextFile.h"
#include "truvex/engine.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace py = pybind11;

namespace truvex::python {
namespace {

// One analysis, shared by its result and every case taken from it, so that
// the station arrays can be views of the engine's own values.
struct AnalysisData {
    // Filled once inside `analyse`; every later holder sees it only as const, so views into its
    // vectors stay valid.
    Analysis analysis;
    // Summary figures derived once from `analysis.summary`, so every `Result` property reads the
    // stored values.
    ResultFigures figures;
    // Whether each text was requested; `askedText` returns None when the flag is false, whatever
    // string the analysis holds.
    bool reportAsked = false;
    bool plotDataAsked = false;
    bool runNotesAsked = false;
};

// Copying a `Result` copies only the `shared_ptr`, not the analysis.
class Result {
public:
    explicit Result(std::shared_ptr<const AnalysisData> data) : data_(std::move(data)) {}
    const AnalysisData& data() const { return *data_; }
    std::shared_ptr<const AnalysisData> shared() const { return data_; }

private:
    std::shared_ptr<const AnalysisData> data_;
};

class Case {
public:
    // `index_` is not range-checked in `results()`; the only construction shown passes each index
    // below `cases.size()`, and the shared data is const, so it stays valid.
    Case(std::shared_ptr<const AnalysisData> data, std::size_t index) : data_(std::move(data)), index_(index) {}
    const CaseResults& results() const { return data_->analysis.summary.cases[index_]; }

private:
    std::shared_ptr<const AnalysisData> data_;
    std::size_t index_;
};

// A station value of every station as a read-only numpy array viewing the
// case's own rows; `owner` (the Python case) keeps them alive.
template <typename T>
py::array stationColumn(const py::object& owner, T StationResults::*member)
{
    // The owner must be a `truvex.Case`; casting it reaches the rows its shared data holds.
    const std::vector<StationResults>& stations = owner.cast<const Case&>().results().stations;
    // An empty vector has no `front()` whose member address could be taken, so a fresh empty array
    // with no base is returned instead.
    if (stations.empty())
        return py::array_t<T>(0);
    // The stride is a whole `StationResults`, so element i lies at the member inside row i; with 3
    // stations the shape is (3,) and each step skips one row. Passing `owner` as base makes the
    // array hold a reference to the Case, which holds the data.
    py::array_t<T> column({static_cast<py::ssize_t>(stations.size())},
                          {static_cast<py::ssize_t>(sizeof(StationResults))}, &(stations.front().*member), owner);
    // The C++ rows are const; clearing `writeable` keeps numpy from writing through the view.
    column.attr("flags").attr("writeable") = false;
    return column;
}

// Unit names keyed like the station arrays: depth and deflection share the length unit; shear, net
// reaction and tieback force share the force unit; slope is always "RAD".
py::dict unitsOf(const ResultUnits& units)
{
    py::dict names;
    names["depth"] = units.length;
    names["deflection"] = units.length;
    names["slope"] = "RAD";
    names["moment"] = units.moment;
    names["shear"] = units.force;
    names["net_reaction"] = units.force;
    names["ei"] = units.flexuralRigidity;
    names["tieback_force"] = units.force;
    return names;
}

const char* statusName(RunSummary::Status status)
{
    // Any status other than `Completed` reads "stopped"; `analyse` raises for `FileError` before a
    // Result exists.
    return status == RunSummary::Status::Completed ? "completed" : "stopped";
}

py::object askedText(bool asked, const std::string& text)
{
    // Latin-1 maps each byte to one character, so no byte of an old code page is lost.
    return asked ? py::object(latin1Text(text)) : py::object(py::none());
}

py::list utf8Texts(const std::vector<std::string>& texts)
{
    py::list list;
    for (const std::string& text : texts)
        list.append(utf8Text(text));
    return list;
}

void askFor(AnalysisOptions& options, const std::string& output)
{
    // Each known name sets one flag, so repeating a name is harmless; an unknown one raises
    // ValueError before anything is read or run.
    if (output == "report")
        options.reportText = true;
    else if (output == "plot_data")
        options.plotDataText = true;
    else if (output == "run_notes")
        options.runNotesText = true;
    else
        throw py::value_error("output \"" + output + "\": expected \"report\", \"plot_data\" or \"run_notes\"");
}

// The project's text and the file names its report shows: a
// truvex.Project's current values, or a file's text as it is (the same
// text truvex-run analyses).
std::string projectText(const py::object& projectOrPath, AnalysisOptions& options)
{
    // A Project contributes its current in-memory text, so unsaved changes are analysed; the
    // request is built from its path.
    if (py::isinstance<Project>(projectOrPath)) {
        Project& project = projectOrPath.cast<Project&>();
        options.request = requestForProject(project.path());
        return project.text();
    }
    std::filesystem::path path;
    try {
        // Anything pybind11 converts to a filesystem path is accepted (str or a path-like object);
        // anything else gets a TypeError naming its type.
        path = projectOrPath.cast<std::filesystem::path>();
    } catch (const py::cast_error&) {
        throw py::type_error("analyse: expected a truvex.Project or a project file's path, not " +
                             py::type::of(projectOrPath).attr("__name__").cast<std::string>());
    }
    options.request = requestForProject(path);
    return ReadFileContent(path.string());
}

Result analyse(const py::object& projectOrPath, const py::object& outputs)
{
    AnalysisOptions options;
    // A str is itself iterable, so it is taken as one name before the iterable case; the default
    // empty tuple asks for no text.
    if (py::isinstance<py::str>(outputs))
        askFor(options, outputs.cast<std::string>());
    else
        for (const py::handle output : outputs)
            askFor(options, output.cast<std::string>());
    // `projectText` fills `options.request`, so it must run before the options reach
    // `analyseProject`.
    const std::string text = projectText(projectOrPath, options);

    auto data = std::make_shared<AnalysisData>();
    {
        // Only the pure C++ work runs without the GIL: `text` and `options` are local C++ values
        // and no Python object is touched until the block ends.
        py::gil_scoped_release unlocked;
        data->analysis = analyseProject(text, options);
        data->figures = resultFigures(data->analysis.summary);
    }
    const RunSummary& summary = data->analysis.summary;
    // Only a file error raises; an input the engine stops at returns a Result keeping the cases
    // solved before it.
    if (summary.status == RunSummary::Status::FileError)
        raiseProjectFileError(summary.message);
    // The flags are copied only after the file-error check, just before the data becomes const
    // inside the Result.
    data->reportAsked = options.reportText;
    data->plotDataAsked = options.plotDataText;
    data->runNotesAsked = options.runNotesText;
    return Result(std::move(data));
}

}  // namespace

void addAnalysis(py::module_& module)
{
    py::class_<Extreme>(module, "Extreme", "A value of largest size on the wall, signed, with its depth and case.")
        .def_readonly("value", &Extreme::value)
        .def_readonly("depth", &Extreme::depth)
        .def_readonly("case", &Extreme::caseNumber)
        .def("__repr__", [](const Extreme& e) {
            return "<truvex.Extreme " + shortNumber(e.value) + " at " + shortNumber(e.depth) + " (case " +
                   std::to_string(e.caseNumber) + ")>";
        });

    py::class_<TiebackResults>(module, "Tieback", "A tieback's results; forces per station unless named otherwise.")
        .def_readonly("number", &TiebackResults::number)
        .def_readonly("station", &TiebackResults::station)
        .def_readonly("depth", &TiebackResults::depth)
        .def_readonly("horizontal_force", &TiebackResults::horizontalForce)
        .def_readonly("axial_force", &TiebackResults::axialForce)
        .def_readonly("force_per_tieback", &TiebackResults::forcePerTieback);

    // The station properties take the Python object rather than `Case&` so `stationColumn` can
    // make it the arrays' base.
    py::class_<Case>(module, "Case",
                     "One case of an analysis. The station arrays are read-only, stations 0 to n on the wall "
                     "and one below its tip, in the units `units` names.")
        .def_property_readonly("kind", [](const Case& c) { return caseKindName(c.results().kind); },
                               "\"single\", \"short-term\", \"long-term\" or \"stage\"")
        .def_property_readonly("number", [](const Case& c) { return c.results().number; })
        .def_property_readonly("title", [](const Case& c) { return utf8Text(c.results().title); })
        .def_property_readonly("iterations", [](const Case& c) { return c.results().iterations; })
        .def_property_readonly("closed", [](const Case& c) { return c.results().closed; })
        .def_property_readonly("messages", [](const Case& c) { return utf8Texts(c.results().messages); })
        .def_property_readonly("units", [](const Case& c) { return unitsOf(c.results().units); })
        .def_property_readonly("station", [](const py::object& c) { return stationColumn(c, &StationResults::station); })
        .def_property_readonly("depth", [](const py::object& c) { return stationColumn(c, &StationResults::x); })
        .def_property_readonly("deflection",
                               [](const py::object& c) { return stationColumn(c, &StationResults::deflection); })
        .def_property_readonly("slope", [](const py::object& c) { return stationColumn(c, &StationResults::slope); })
        .def_property_readonly("moment", [](const py::object& c) { return stationColumn(c, &StationResults::moment); })
        .def_property_readonly("shear", [](const py::object& c) { return stationColumn(c, &StationResults::shear); })
        .def_property_readonly("net_reaction",
                               [](const py::object& c) { return stationColumn(c, &StationResults::netReaction); })
        .def_property_readonly("ei", [](const py::object& c) { return stationColumn(c, &StationResults::ei); })
        .def_property_readonly("tiebacks", [](const Case& c) { return c.results().tiebacks; })
        .def("__repr__", [](const Case& c) {
            return utf8Text("<truvex.Case " + std::to_string(c.results().number) + " " +
                            caseKindName(c.results().kind) + ": " + c.results().title + ">");
        });

    py::class_<Result>(module, "Result",
                       "An analysis's outcome: status \"completed\", or \"stopped\" with the engine's message "
                       "when the project's input stopped the run (the cases solved before are kept); the cases; "
                       "the summary figures over all cases; the texts asked for.")
        .def_property_readonly("status", [](const Result& r) { return statusName(r.data().analysis.summary.status); })
        .def_property_readonly("message", [](const Result& r) { return utf8Text(r.data().analysis.summary.message); })
        .def_property_readonly("cases_run", [](const Result& r) { return r.data().analysis.summary.casesRun; })
        .def_property_readonly("cases",
                               [](const Result& r) {
                                   // Each access builds new Case objects, all sharing the one
                                   // AnalysisData, so arrays from different Case objects view the
                                   // same memory.
                                   std::vector<Case> cases;
                                   for (std::size_t i = 0; i < r.data().analysis.summary.cases.size(); ++i)
                                       cases.emplace_back(r.shared(), i);
                                   return cases;
                               })
        .def_property_readonly("iterations", [](const Result& r) { return r.data().figures.iterations; })
        .def_property_readonly("closed", [](const Result& r) { return r.data().figures.closed; },
                               "every case closed; False when no case was solved")
        .def_property_readonly("head_deflection", [](const Result& r) { return r.data().figures.headDeflection; })
        .def_property_readonly("max_deflection", [](const Result& r) { return r.data().figures.deflection; })
        .def_property_readonly("max_moment", [](const Result& r) { return r.data().figures.moment; })
        .def_property_readonly("max_shear", [](const Result& r) { return r.data().figures.shear; })
        .def_property_readonly("tieback_forces", [](const Result& r) { return r.data().figures.tiebackForces; },
                               "per tieback, the largest force per tieback over all cases")
        .def_property_readonly("units", [](const Result& r) { return unitsOf(r.data().figures.units); },
                               "the unit names of the last case")
        // The texts as Latin-1: text.encode("latin-1") is the file's content.
        .def_property_readonly("report",
                               [](const Result& r) {
                                   return askedText(r.data().reportAsked, r.data().analysis.reportText);
                               })
        .def_property_readonly("plot_data",
                               [](const Result& r) {
                                   return askedText(r.data().plotDataAsked, r.data().analysis.plotDataText);
                               })
        .def_property_readonly("run_notes",
                               [](const Result& r) {
                                   return askedText(r.data().runNotesAsked, r.data().analysis.runNotesText);
                               })
        .def("__repr__", [](const Result& r) {
            return utf8Text("<truvex.Result " + runOutcomeText(r.data().analysis.summary) + ", " +
                            std::to_string(r.data().analysis.summary.cases.size()) + " cases>");
        });

    // The default empty tuple means no texts are made, and `report`, `plot_data` and `run_notes`
    // are None.
    module.def("analyse", &analyse, py::arg("project"), py::arg("outputs") = py::tuple(),
               "Analyses a project (a truvex.Project or a project file's path) in memory; no file is written. "
               "outputs may name \"report\", \"plot_data\" and \"run_notes\" to have those texts made. An "
               "input the engine stops at gives a Result with status \"stopped\" and its message; a file that "
               "cannot be read raises ProjectFileError.");
}

}  // namespace truvex::python
