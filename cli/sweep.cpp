#include "sweep.h"

#include "parallel.h"
#include "result_figures.h"
#include "platform/AtomicOutputFile.h"
#include "platform/StopSignals.h"

#include "truvex/engine.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <optional>
#include <ostream>
#include <stdexcept>

namespace truvex {

const char* const kSweepUsage =
    "Usage: truvex-run --sweep NAME=START:STOP:STEP [--sweep ...] [--output CSV] PROJECT\n"
    "\n"
    "Analyses the project once for every value of each sweep (several sweeps\n"
    "give every combination) and writes one CSV row per run: the swept values,\n"
    "the outcome and the summary figures. The project file is not changed; the\n"
    "runs go on in memory, several at once.\n"
    "\n"
    "  NAME  increments          increment count, the increment length kept\n"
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
    "\n"
    "Values are in the units of the project file; each value may be swept\n"
    "once (layer1.phi and layer1.phi.top both change the top row). At most\n"
    "100000 runs. Exit status 0 when every run completed, 1 when some did not,\n"
    "2 for a bad sweep or a table that cannot be created (nothing is then run\n"
    "or written), 128 plus the signal number when SIGINT, SIGTERM or SIGHUP\n"
    "stopped it (the runs under way finish, no table is written).\n";

namespace {

constexpr std::size_t kMostRuns = 100000;
// Station tables hold stations -3 to n+3 in 414 places.
constexpr double kMostIncrements = 407;

[[noreturn]] void badSweep(const std::string& message) { throw std::invalid_argument(message); }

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

// "layer2.phi" -> the number 2 and the rest ".phi"; nothing when `name`
// does not start with `prefix` and a number.
bool numberedName(const std::string& name, const std::string& prefix, std::size_t& index, std::string& rest)
{
    if (name.compare(0, prefix.size(), prefix) != 0)
        return false;
    const char* first = name.data() + prefix.size();
    const char* last = name.data() + name.size();
    unsigned long number = 0;
    const auto [end, error] = std::from_chars(first, last, number);
    if (error != std::errc() || number == 0 || number > 1000)
        return false;
    index = number - 1;
    rest.assign(end, last);
    return true;
}

void parseName(const std::string& name, SweepAxis& axis)
{
    static constexpr std::pair<const char*, SweepTarget> plainNames[] = {
        {"increments", SweepTarget::Increments},
        {"increment-length", SweepTarget::IncrementLength},
        {"free-height", SweepTarget::FreeHeight},
        {"surcharge", SweepTarget::Surcharge},
    };
    for (const auto& [plain, target] : plainNames)
        if (name == plain) {
            axis.target = target;
            return;
        }
    std::string rest;
    if (numberedName(name, "layer", axis.index, rest)) {
        for (const char* row : {"", ".top", ".bottom"})
            for (const auto& [field, target] :
                 {std::pair{".phi", SweepTarget::LayerFriction}, std::pair{".c", SweepTarget::LayerStrength}})
                if (rest == std::string(field) + row) {
                    axis.target = target;
                    axis.top = std::string(row) != ".bottom";
                    axis.bottom = std::string(row) != ".top";
                    return;
                }
    } else if (numberedName(name, "tieback", axis.index, rest)) {
        if (rest == ".prestress" || rest == ".depth") {
            axis.target = rest == ".depth" ? SweepTarget::TiebackDepth : SweepTarget::TiebackPrestress;
            return;
        }
    } else if (numberedName(name, "stiffness", axis.index, rest) && rest == ".ei") {
        axis.target = SweepTarget::StiffnessEi;
        return;
    }
    badSweep("--sweep: unknown name \"" + name + "\" (see truvex-run --help)");
}

// Limits that hold whatever the model: checked on the first and the last
// value, between which every other lies.
void checkLimits(const SweepAxis& axis, double value)
{
    const auto beyond = [&](const std::string& limit) {
        badSweep("--sweep " + axis.name + ": the value " + numberText(value) + " is beyond its limit (" + limit + ")");
    };
    switch (axis.target) {
    case SweepTarget::Increments:
        if (value != std::floor(value) || value < 1 || value > kMostIncrements)
            beyond("a whole number from 1 to 407");
        break;
    case SweepTarget::IncrementLength:
    case SweepTarget::StiffnessEi:
        if (value <= 0)
            beyond("greater than 0");
        break;
    case SweepTarget::LayerFriction:
        if (value < 0 || value >= 90)
            beyond("at least 0 and less than 90 degrees");
        break;
    case SweepTarget::FreeHeight:
    case SweepTarget::Surcharge:
    case SweepTarget::LayerStrength:
    case SweepTarget::TiebackPrestress:
    case SweepTarget::TiebackDepth:
        if (value < 0)
            beyond("at least 0");
        break;
    }
}

bool hasTarget(const CasePlaces& places, const SweepAxis& axis)
{
    switch (axis.target) {
    case SweepTarget::Increments:
    case SweepTarget::IncrementLength:
    case SweepTarget::FreeHeight:
        return true;
    case SweepTarget::Surcharge:
        return places.uniformSurcharge.has_value();
    case SweepTarget::LayerFriction:
    case SweepTarget::LayerStrength:
        return axis.index < places.layers.size();
    case SweepTarget::TiebackPrestress:
    case SweepTarget::TiebackDepth:
        return axis.index < places.tiebacks.size();
    case SweepTarget::StiffnessEi:
        return axis.index < places.stiffnessEi.size();
    }
    return false;
}

// A changed increment count moves the nodes at the old tip to the new one
// and keeps every node on the shorter wall.
void setIncrements(ProjectText& text, const CasePlaces& places, long long increments)
{
    const long long oldIncrements = std::llround(text.value(places.increments));
    for (const ItemPlace& station : places.stations) {
        const long long node = std::llround(text.value(station));
        if (node == oldIncrements || node > increments)
            text.setInteger(station, increments);
    }
    text.setInteger(places.increments, increments);
}

void applyToCase(ProjectText& text, const CasePlaces& places, const SweepAxis& axis, double value)
{
    switch (axis.target) {
    case SweepTarget::Increments:
        setIncrements(text, places, std::llround(value));
        return;
    case SweepTarget::IncrementLength:
        text.set(places.incrementLength, value);
        return;
    case SweepTarget::FreeHeight:
        text.set(places.freeHeight, value);
        if (places.soilFreeHeight)
            text.set(*places.soilFreeHeight, value);
        return;
    case SweepTarget::Surcharge:
        text.set(*places.uniformSurcharge, value);
        return;
    case SweepTarget::LayerFriction:
    case SweepTarget::LayerStrength: {
        const std::size_t column = axis.target == SweepTarget::LayerFriction ? 2 : 1;
        const LayerPlaces& layer = places.layers[axis.index];
        if (axis.top)
            text.set(layer.top[column], value);
        if (axis.bottom)
            text.set(layer.bottom[column], value);
        return;
    }
    case SweepTarget::TiebackPrestress:
        text.set(places.tiebacks[axis.index].prestress, value);
        return;
    case SweepTarget::TiebackDepth:
        text.set(places.tiebacks[axis.index].depth, value);
        return;
    case SweepTarget::StiffnessEi:
        text.set(places.stiffnessEi[axis.index], value);
        return;
    }
}

// Depths the wall must reach, checked once every axis is applied.
void checkDepths(const ProjectText& text, const std::vector<SweepAxis>& axes, const std::vector<double>& values)
{
    for (const CasePlaces& places : text.cases()) {
        const double wallLength = text.value(places.increments) * text.value(places.incrementLength);
        const double tiebackDepthScale = places.unitsCode == 1 ? 12 : 1;
        for (std::size_t a = 0; a < axes.size(); ++a) {
            const bool depthBelowTip =
                (axes[a].target == SweepTarget::FreeHeight && text.value(places.freeHeight) > wallLength) ||
                (axes[a].target == SweepTarget::TiebackDepth && hasTarget(places, axes[a]) &&
                 text.value(places.tiebacks[axes[a].index].depth) * tiebackDepthScale > wallLength);
            if (depthBelowTip)
                badSweep("--sweep " + axes[a].name + ": the value " + numberText(values[a]) +
                         " is beyond its limit (below the tip of the wall)");
        }
    }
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

// A variant analysed in memory: no file is written, no text composed.
RunRow runVariant(const ProjectText& project, const std::vector<SweepAxis>& axes, const std::vector<double>& values)
{
    RunRow row{values, "completed", {}};
    const RunSummary summary = analyseProject(sweepVariant(project, axes, values).text()).summary;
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

std::string csvTable(const std::vector<SweepAxis>& axes, const std::vector<RunRow>& rows)
{
    ResultUnits units;
    std::size_t tiebacks = 0;
    for (const RunRow& row : rows) {
        if (row.figures.cases > 0)
            units = row.figures.units;
        tiebacks = std::max(tiebacks, row.figures.tiebackForces.size());
    }
    const auto unit = [](const std::string& name, const std::string& unitName) {
        return unitName.empty() ? name : name + " [" + unitName + "]";
    };
    std::string table;
    for (const SweepAxis& axis : axes)
        table += csvField(axis.name) + ",";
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

// Two axes that set one value would label rows with values the run never
// had: the later axis overwrites the earlier.
bool changeTheSameValue(const SweepAxis& a, const SweepAxis& b)
{
    return a.target == b.target && a.index == b.index && ((a.top && b.top) || (a.bottom && b.bottom));
}

// Values that the analysis of this project never reads: sweeping them
// gives the same results in every row.
void warnOfUnusedValues(const ProjectText& project, const std::vector<SweepAxis>& axes, std::ostream& err)
{
    const bool freeHeightUsed = std::any_of(project.cases().begin(), project.cases().end(),
                                            [](const CasePlaces& places) { return places.freeHeightUsed; });
    for (const SweepAxis& axis : axes)
        if (axis.target == SweepTarget::FreeHeight && !freeHeightUsed)
            err << "truvex-run: warning: --sweep " << axis.name
                << ": the analysis of this project does not use the free height (no case generates earth pressure "
                   "or p-y curves or has p-y curves of its own); every row will have the same results\n";
}

struct SweepCommand {
    std::vector<SweepAxis> axes;
    std::filesystem::path project;
    std::filesystem::path output;
    std::size_t runs = 1;   // every combination of the axes' values
};

SweepCommand parseCommand(const std::vector<std::string>& arguments)
{
    SweepCommand command;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (argument == "--sweep" && hasValue)
            command.axes.push_back(parseSweep(arguments[++i]));
        else if ((argument == "--output" || argument == "-o") && hasValue)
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
    for (std::size_t a = 0; a < command.axes.size(); ++a)
        for (std::size_t b = 0; b < a; ++b)
            if (changeTheSameValue(command.axes[a], command.axes[b]))
                badSweep("--sweep " + command.axes[b].name + " and --sweep " + command.axes[a].name +
                         " change the same value; sweep each value once");
    for (const SweepAxis& axis : command.axes) {
        command.runs *= axis.values.size();   // each at most kMostRuns: no overflow
        if (command.runs > kMostRuns)
            badSweep("--sweep: more than 100000 runs");
    }
    return command;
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
    axis.name = text.substr(0, equals);
    parseName(axis.name, axis);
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
    checkLimits(axis, start);
    checkLimits(axis, stop);
    for (std::size_t i = 0; i <= static_cast<std::size_t>(steps); ++i)
        axis.values.push_back(start + static_cast<double>(i) * step);
    // The stop value itself, not one a rounding error away from it.
    if (std::fabs(axis.values.back() - stop) <= 1e-9 * std::fabs(step))
        axis.values.back() = stop;
    for (double value : axis.values)
        checkLimits(axis, value);
    return axis;
}

ProjectText sweepVariant(const ProjectText& project, const std::vector<SweepAxis>& axes,
                         const std::vector<double>& values)
{
    ProjectText variant = project;
    for (std::size_t a = 0; a < axes.size(); ++a) {
        bool applied = false;
        for (const CasePlaces& places : project.cases())
            if (hasTarget(places, axes[a])) {
                applyToCase(variant, places, axes[a], values[a]);
                applied = true;
            }
        if (!applied)
            badSweep("--sweep " + axes[a].name + ": the project has no such value");
    }
    checkDepths(variant, axes, values);
    return variant;
}

int sweepMain(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err)
{
    SweepCommand command;
    ProjectText project;
    std::optional<AtomicOutputFile> table;
    try {
        command = parseCommand(arguments);
        project = ProjectText::read(command.project);
        // Every variant is checked before any runs.
        for (std::size_t run = 0; run < command.runs; ++run)
            sweepVariant(project, command.axes, valuesOfRun(command.axes, run));
        // So is the table's place: a missing folder or a name the system
        // refuses is told now, not after all the runs.
        try {
            table.emplace(command.output, TExistingFile::Keep);
        } catch (const std::runtime_error& error) {
            badSweep(std::string("truvex-run: ") + error.what() + "; name another table with --output");
        }
    } catch (const std::exception& error) {
        err << error.what() << "\n\n" << kSweepUsage;
        return 2;
    }
    warnOfUnusedValues(project, command.axes, err);

    const std::size_t runs = command.runs;
    std::vector<RunRow> rows(runs);
    std::atomic<std::size_t> runsDone = 0;
    std::atomic<bool> allCompleted = true;
    forEachInParallel(
        runs,
        [&](std::size_t run) {
            const std::vector<double> values = valuesOfRun(command.axes, run);
            // A failure stays with its row; the other runs go on.
            try {
                rows[run] = runVariant(project, command.axes, values);
            } catch (const std::exception& error) {
                rows[run] = {values, std::string("failed: ") + error.what(), {}};
            }
            if (rows[run].status != "completed")
                allCompleted = false;
            ++runsDone;
        },
        [] { return stopSignal() != 0; });

    // A table is whole or not written at all.
    if (const int signal = stopSignal()) {
        err << "truvex-run: stopped by " << signalName(signal) << ": " << runsDone << " of " << runs
            << " runs done, " << runs - runsDone << " not; no table written\n";
        return 128 + signal;
    }
    try {
        const std::string text = csvTable(command.axes, rows);
        table->Write(text.data(), text.size());
        table->Commit();
    } catch (const std::exception& error) {
        err << "truvex-run: " << error.what() << "\n";
        return 1;
    }
    out << command.project.string() << ": " << runs << (runs == 1 ? " run" : " runs") << "; table "
        << command.output.string() << "\n";
    return allCompleted ? 0 : 1;
}

}  // namespace truvex
