#include "sweep.h"

#include "cli_error.h"
#include "parallel.h"
#include "result_figures.h"
#include "platform/AtomicOutputFile.h"
#include "platform/StopSignals.h"

#include "project/TextFile.h"
#include "truvex/engine.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <thread>

namespace truvex {

const char* const kSweepUsage =
    "Usage: truvex-run --sweep NAME=START:STOP:STEP [--sweep ...] [--shard K/N] [--output CSV] PROJECT\n"
    "       truvex-run --parameters\n"
    "\n"
    "Analyses the project once for every value of each sweep (several sweeps\n"
    "give every combination) and writes one CSV row per run: the swept values,\n"
    "the outcome and the summary figures. The project file is not changed; the\n"
    "runs go on in memory, several at once.\n"
    "\n"
    "  NAME  any project parameter (truvex-run --parameters lists them all:\n"
    "        name, meaning, unit, range), such as\n"
    "        increments          increment count, the increment length kept\n"
    "                            (the wall's length changes; nodes at the tip\n"
    "                            follow it)\n"
    "        increment-length    increment length\n"
    "        free-height         free height (excavation depth)\n"
    "        surcharge           uniform surcharge\n"
    "        layerK.phi          friction angle of soil layer K, top and bottom\n"
    "        layerK.c            strength of soil layer K, top and bottom\n"
    "                            (add .top or .bottom for one row only)\n"
    "        tiebackK.prestress  prestress of tieback K\n"
    "        tiebackK.depth      depth of tieback K (feet in English projects)\n"
    "        stiffnessK.ei       EI of stiffness row K\n"
    "  --output CSV  the table to write; by default PROJECTNAME-sweep.csv in\n"
    "                the current folder. An existing file is never replaced;\n"
    "                the table appears whole once every run is done.\n"
    "  --shard K/N   runs only the K-th of N equal parts of the sweep (K from\n"
    "                1), one contiguous block of its rows, so that several\n"
    "                machines share one sweep: the shards' tables joined in\n"
    "                order, each header once, are the whole sweep's table.\n"
    "                A part may be empty when N exceeds the number of runs.\n"
    "\n"
    "Values are in the units of the project file; each value may be swept\n"
    "once (layer1.phi and layer1.phi.top both change the top row). Soil layer\n"
    "values change the long-term layers too, and every stage of a staged\n"
    "project that has them. At most 100000 runs. Exit status 0 when every run\n"
    "completed, 1 when some did not, 2 for a bad sweep or a table that cannot\n"
    "be created (nothing is then run or written), 128 plus the signal number\n"
    "when SIGINT, SIGTERM or SIGHUP stopped it (the runs under way finish, no\n"
    "table is written).\n";

namespace {

constexpr std::size_t kMostRuns = 100000;

[[noreturn]] void badSweep(const std::string& message) { throw CliError(message, kExitUsage); }

std::string numberText(double value)
{
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

double number(const std::string& text, const std::string& sweep)
{
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        badSweep("--sweep " + sweep + ": \"" + text + "\" is not a number");
    return value;
}

// A CSV field, quoted when it holds a separator, a quote or a line end.
std::string csvField(const std::string& text)
{
    if (text.find_first_of(",\"\n\r") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted + "\"";
}

struct RunRow {
    std::vector<double> values;
    std::string status;
    ResultFigures figures;
};

// The sweep's project, read once as text, and the project objects the runs
// set their values in: one per thread, read when made and given back after
// each run, so that a run only sets its values. Every run sets the same
// names, so what an earlier run set is set again; only a changed increment
// count moves nodes by where they were, so then the nodes are put back
// first.
class VariantProjects {
public:
    VariantProjects(std::string fileName, std::string content, FileLayout layout)
        : fileName_(std::move(fileName)), content_(std::move(content)), layout_(layout)
    {
    }

    void restoreNodes(bool restore) { restoreNodes_ = restore; }

    // Makes and reads `count` objects on this thread, one for each thread
    // of the runs, so that the runs' threads build no tables.
    void prepare(std::size_t count)
    {
        std::size_t held = 0;
        {
            const std::lock_guard lock(mutex_);
            held = free_.size();
        }
        for (; held < count; ++held)
            giveBack(made());
    }

    std::unique_ptr<TProjectCases> take()
    {
        std::unique_ptr<TProjectCases> project;
        {
            const std::lock_guard lock(mutex_);
            if (!free_.empty()) {
                project = std::move(free_.back());
                free_.pop_back();
            }
        }
        if (!project)
            return made();
        if (restoreNodes_)
            project->RestoreNodes();
        return project;
    }

    void giveBack(std::unique_ptr<TProjectCases> project)
    {
        const std::lock_guard lock(mutex_);
        free_.push_back(std::move(project));
    }

private:
    std::unique_ptr<TProjectCases> made() const
    {
        auto project = std::make_unique<TProjectCases>();
        project->Read(fileName_, content_, layout_);
        project->KeepNodes();
        return project;
    }

    std::string fileName_;
    std::string content_;
    FileLayout layout_;
    bool restoreNodes_ = false;
    std::mutex mutex_;
    std::vector<std::unique_ptr<TProjectCases>> free_;
};

// A variant analysed in memory: its text written once, no file written.
RunRow runVariant(VariantProjects& projects, const std::vector<SweepAxis>& axes, const std::vector<double>& values)
{
    RunRow row{values, "completed", {}};
    std::unique_ptr<TProjectCases> project = projects.take();
    setVariant(*project, axes, values);
    const std::string text = project->Text();
    projects.giveBack(std::move(project));
    const RunSummary summary = analyseProject(text).summary;
    row.status = runOutcomeText(summary);
    row.figures = resultFigures(summary);
    return row;
}

// The values of run `run`, the first axis changing slowest.
std::vector<double> valuesOfRun(const std::vector<SweepAxis>& axes, std::size_t run)
{
    std::vector<double> values(axes.size());
    for (std::size_t a = axes.size(); a-- > 0;) {
        values[a] = axes[a].values[run % axes[a].values.size()];
        run /= axes[a].values.size();
    }
    return values;
}

// The header's units and tieback columns come from the rows' solved cases;
// `headerFigures`, when given, stands in for rows that solved none, so that
// a shard without a solved case has the same header as the others.
std::string csvTable(const std::vector<SweepAxis>& axes, const std::vector<RunRow>& rows,
                     const std::optional<ResultFigures>& headerFigures)
{
    ResultUnits units;
    std::size_t tiebacks = 0;
    bool solved = false;
    for (const RunRow& row : rows) {
        if (row.figures.cases > 0) {
            units = row.figures.units;
            solved = true;
        }
        tiebacks = std::max(tiebacks, row.figures.tiebackForces.size());
    }
    if (!solved && headerFigures) {
        units = headerFigures->units;
        tiebacks = std::max(tiebacks, headerFigures->tiebackForces.size());
    }
    const auto unit = [](const std::string& name, const std::string& unitName) {
        return unitName.empty() ? name : name + " [" + unitName + "]";
    };
    std::string table;
    for (const SweepAxis& axis : axes)
        table += csvField(axis.parameter.Name) + ",";
    table += "status,cases,iterations,closed," + unit("head_deflection", units.length) + "," +
             unit("max_deflection", units.length) + "," + unit("max_deflection_depth", units.length) + "," +
             unit("max_moment", units.moment) + "," + unit("max_moment_depth", units.length) + "," +
             unit("max_shear", units.force) + "," + unit("max_shear_depth", units.length);
    for (std::size_t t = 1; t <= tiebacks; ++t)
        table += "," + unit("tieback" + std::to_string(t) + "_force", units.force);
    table += "\n";
    for (const RunRow& row : rows) {
        for (double value : row.values)
            table += numberText(value) + ",";
        const ResultFigures& f = row.figures;
        // Only solved cases close or not; a run without one leaves the field empty.
        table += csvField(row.status) + "," + std::to_string(f.cases) + "," + std::to_string(f.iterations) + "," +
                 (f.cases == 0 ? "" : f.closed ? "yes" : "no");
        if (f.cases > 0)
            for (double value : {f.headDeflection, f.deflection.value, f.deflection.depth, f.moment.value,
                                 f.moment.depth, f.shear.value, f.shear.depth})
                table += "," + numberText(value);
        else
            table += ",,,,,,,";
        for (std::size_t t = 0; t < tiebacks; ++t)
            table += "," + (t < f.tiebackForces.size() ? numberText(f.tiebackForces[t]) : std::string());
        table += "\n";
    }
    return table;
}

// Values that the analysis of this project never reads: sweeping them
// gives the same results in every row. The analysis reads the free height
// only to generate earth pressure or p-y curves, or to place a case's own
// p-y curves; otherwise it is only echoed.
void warnOfUnusedValues(TProjectCases& project, const std::vector<SweepAxis>& axes, std::ostream& err)
{
    project.Text();   // derives each case's codes from its switches
    bool freeHeightUsed = false;
    for (int stage = 1; stage <= project.StageCount(); ++stage) {
        const TProgramData& data = project.Stage(stage);
        freeHeightUsed = freeHeightUsed || data.EarthPressureCode > 1 || data.PYCurveCode == 2 ||
                         data.Tables().ExternalPYCurves().RowCount() > 0;
    }
    for (const SweepAxis& axis : axes)
        if (axis.parameter.Name == "free-height" && !freeHeightUsed)
            err << "truvex-run: warning: --sweep " << axis.parameter.Name
                << ": the analysis of this project does not use the free height (no case generates earth pressure "
                   "or p-y curves or has p-y curves of its own); every row will have the same results\n";
}

struct SweepCommand {
    std::vector<SweepAxis> axes;
    std::filesystem::path project;
    std::filesystem::path output;
    std::size_t runs = 1;   // every combination of the axes' values
    std::size_t shard = 1;  // the part run, 1 to shards
    std::size_t shards = 1;
    bool sharded = false;
    // The runs of the shard: contiguous, the parts' sizes differing by one at most.
    std::size_t firstRun() const { return (shard - 1) * runs / shards; }
    std::size_t endRun() const { return shard * runs / shards; }
};

// "K/N" with 1 <= K <= N; N at most the most runs a sweep has.
void parseShard(const std::string& text, SweepCommand& command)
{
    const auto whole = [&](const std::string& part, std::size_t& value) {
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        return !part.empty() && error == std::errc() && end == part.data() + part.size();
    };
    const std::size_t slash = text.find('/');
    if (slash == std::string::npos || !whole(text.substr(0, slash), command.shard) ||
        !whole(text.substr(slash + 1), command.shards))
        badSweep("--shard " + text + ": expected K/N, the K-th of N parts (K from 1)");
    if (command.shards == 0 || command.shards > kMostRuns)
        badSweep("--shard " + text + ": N must be 1 to 100000");
    if (command.shard == 0 || command.shard > command.shards)
        badSweep("--shard " + text + ": K must be 1 to " + std::to_string(command.shards));
    command.sharded = true;
}

SweepCommand parseCommand(const std::vector<std::string>& arguments)
{
    SweepCommand command;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (argument == "--sweep" && hasValue)
            command.axes.push_back(parseSweep(arguments[++i]));
        else if (argument == "--shard" && hasValue) {
            if (command.sharded)
                badSweep("truvex-run: --shard given twice");
            parseShard(arguments[++i], command);
        } else if ((argument == "--output" || argument == "-o") && hasValue)
            command.output = arguments[++i];
        else if (argument.size() > 1 && argument[0] == '-')
            badSweep("truvex-run: " + argument + (hasValue ? ": unknown option" : ": needs a value"));
        else if (!command.project.empty())
            badSweep("truvex-run: a sweep takes one project; " + argument + " is a second");
        else
            command.project = argument;
    }
    if (command.project.empty())
        badSweep("truvex-run: a sweep needs a project file");
    if (command.output.empty())
        command.output = command.project.stem().string() + "-sweep.csv";
    // Two axes that set one value would label rows with values the run
    // never had: the later axis overwrites the earlier.
    for (std::size_t a = 0; a < command.axes.size(); ++a)
        for (std::size_t b = 0; b < a; ++b)
            if (command.axes[a].parameter.Overlaps(command.axes[b].parameter))
                badSweep("--sweep " + command.axes[b].parameter.Name + " and --sweep " +
                         command.axes[a].parameter.Name + " change the same value; sweep each value once");
    for (const SweepAxis& axis : command.axes) {
        command.runs *= axis.values.size();   // each at most kMostRuns: no overflow
        if (command.runs > kMostRuns)
            badSweep("--sweep: more than 100000 runs");
    }
    return command;
}

// Every value of every axis within its range and present in the project,
// and every combination within the limits that depend on the model: told
// before any run. Setting a value twice sets it alike, so one project
// takes every combination in turn.
void checkSweep(TProjectCases& project, const SweepCommand& command)
{
    for (const SweepAxis& axis : command.axes) {
        try {
            for (double value : axis.values)
                CheckParameterValue(project.Stage(1), axis.parameter, value);
            if (!project.Has(axis.parameter))
                project.Set(axis.parameter, axis.values.front());
        } catch (const EParameterError& error) {
            badSweep(std::string("--sweep ") + error.what());
        }
    }
    if (std::none_of(command.axes.begin(), command.axes.end(),
                     [](const SweepAxis& axis) { return axis.parameter.Parameter->DepthOnWall; }))
        return;
    for (std::size_t run = 0; run < command.runs; ++run)
        setVariant(project, command.axes, valuesOfRun(command.axes, run));
}

}  // namespace

SweepAxis parseSweep(const std::string& text)
{
    SweepAxis axis;
    const std::size_t equals = text.find('=');
    const std::size_t colon1 = text.find(':', equals);
    const std::size_t colon2 = colon1 == std::string::npos ? colon1 : text.find(':', colon1 + 1);
    if (equals == std::string::npos || colon2 == std::string::npos)
        badSweep("--sweep " + text + ": expected NAME=START:STOP:STEP");
    try {
        axis.parameter = FindParameter(text.substr(0, equals));
    } catch (const EParameterError& error) {
        badSweep(std::string("--sweep: ") + error.what() + " (see truvex-run --help)");
    }
    const double start = number(text.substr(equals + 1, colon1 - equals - 1), text);
    const double stop = number(text.substr(colon1 + 1, colon2 - colon1 - 1), text);
    const double step = number(text.substr(colon2 + 1), text);
    if (step == 0)
        badSweep("--sweep " + text + ": the step is 0");
    if ((stop - start) * step < 0)
        badSweep("--sweep " + text + ": the step goes away from the stop value");
    const double steps = std::floor((stop - start) / step * (1 + 1e-12) + 1e-9);
    if (!(steps < static_cast<double>(kMostRuns)))
        badSweep("--sweep " + text + ": more than 100000 runs");
    for (std::size_t i = 0; i <= static_cast<std::size_t>(steps); ++i)
        axis.values.push_back(start + static_cast<double>(i) * step);
    // The stop value itself, not one a rounding error away from it.
    if (std::fabs(axis.values.back() - stop) <= 1e-9 * std::fabs(step))
        axis.values.back() = stop;
    return axis;
}

void setVariant(TProjectCases& project, const std::vector<SweepAxis>& axes, const std::vector<double>& values)
{
    try {
        for (std::size_t a = 0; a < axes.size(); ++a)
            project.Set(axes[a].parameter, values[a]);
    } catch (const EParameterError& error) {
        badSweep(std::string("--sweep ") + error.what());
    }
    for (const SweepAxis& axis : axes)
        if (const std::string problem = project.ModelLimitProblem(axis.parameter); !problem.empty())
            badSweep("--sweep " + problem);
}

namespace {

// The sweep itself; every way it ends early is a CliError.
int sweep(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err)
{
    const SweepCommand command = parseCommand(arguments);
    const std::string file = command.project.string();
    std::optional<VariantProjects> projects;
    try {
        projects.emplace(file, ReadFileContent(file), LayoutFromExtension(file));
        std::unique_ptr<TProjectCases> project = projects->take();
        checkSweep(*project, command);
    } catch (const EInOutError& error) {
        // The reader's line break becomes a blank on the console.
        std::string message = error.what();
        std::replace(message.begin(), message.end(), '\r', ' ');
        badSweep(file + ": " + message);
    }
    // So is the table's place: a missing folder or a name the system
    // refuses is told now, not after all the runs.
    std::optional<AtomicOutputFile> table;
    try {
        table.emplace(command.output, TExistingFile::Keep);
    } catch (const std::runtime_error& error) {
        badSweep(std::string("truvex-run: ") + error.what() + "; name another table with --output");
    }
    std::unique_ptr<TProjectCases> project = projects->take();
    warnOfUnusedValues(*project, command.axes, err);
    projects->restoreNodes(std::any_of(command.axes.begin(), command.axes.end(), [](const SweepAxis& axis) {
        return axis.parameter.Parameter->Place == TParameterPlace::Increments;
    }));
    projects->giveBack(std::move(project));
    projects->prepare(std::max(1u, std::thread::hardware_concurrency()));

    const std::size_t firstRun = command.firstRun();
    const std::size_t runs = command.endRun() - firstRun;
    std::vector<RunRow> rows(runs);
    std::atomic<std::size_t> runsDone = 0;
    std::atomic<bool> allCompleted = true;
    forEachInParallel(
        runs,
        [&](std::size_t run) {
            const std::vector<double> values = valuesOfRun(command.axes, firstRun + run);
            // A failure stays with its row; the other runs go on.
            try {
                rows[run] = runVariant(*projects, command.axes, values);
            } catch (const std::exception& error) {
                rows[run] = {values, std::string("failed: ") + error.what(), {}};
            }
            if (rows[run].status != "completed")
                allCompleted = false;
            ++runsDone;
        },
        [] { return stopSignal() != 0; });

    // A table is whole or not written at all.
    if (const int signal = stopSignal())
        throw CliError("truvex-run: stopped by " + signalName(signal) + ": " + std::to_string(runsDone) + " of " +
                           std::to_string(runs) + " runs done, " + std::to_string(runs - runsDone) +
                           " not; no table written",
                       128 + signal);
    // A shard without a solved case takes its header from the project as
    // read, as its neighbours do from their rows.
    std::optional<ResultFigures> headerFigures;
    if (command.sharded && std::none_of(rows.begin(), rows.end(), [](const RunRow& row) { return row.figures.cases > 0; })) {
        TProjectCases asRead;
        asRead.Read(file, ReadFileContent(file), LayoutFromExtension(file));
        headerFigures = resultFigures(analyseProject(asRead.Text()).summary);
    }
    try {
        const std::string text = csvTable(command.axes, rows, headerFigures);
        table->Write(text.data(), text.size());
        table->Commit();
    } catch (const std::exception& error) {
        throw CliError(std::string("truvex-run: ") + error.what(), kExitFailed);
    }
    out << file << ": " << runs << (runs == 1 ? " run" : " runs") << "; table " << command.output.string() << "\n";
    return allCompleted ? 0 : kExitFailed;
}

}  // namespace

int sweepMain(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err)
{
    try {
        return sweep(arguments, out, err);
    } catch (const CliError& error) {
        return reportError(error, err, kSweepUsage);
    }
}

}  // namespace truvex
