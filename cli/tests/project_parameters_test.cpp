// The project's parameters by name: each reaches its value in the dialogs'
// fields and the tables, survives a save and an open, and a change by name
// changes that one value of the file and nothing else.
#include "project/ProjectCases.h"
#include "project/ProjectParameters.h"
#include "project/TextFile.h"
#include "platform/TemporaryFolder.h"
#include "sweep.h"

#include "entry/Units.h"
#include "truvex/engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

namespace truvex {
namespace {

const std::filesystem::path kExamples = TRUVEX_EXAMPLES_DIR;

std::vector<std::filesystem::path> examples()
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(kExamples))
        if (entry.path().extension() == ".tx5d")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// The rows a numbered parameter has in the project.
int rowsOf(const TProgramData& project, const TProjectParameter& parameter)
{
    return project.Table(parameter.Table).RowCount();
}

// Every name the project has a value for: each row of the numbered ones,
// and the single rows of the soil values as well when `layerRows`.
std::vector<TParameterRef> namesOf(const TProgramData& project, bool layerRows)
{
    std::vector<TParameterRef> refs;
    for (const TProjectParameter& parameter : ProjectParameters()) {
        const std::string pattern = parameter.Name;
        const std::size_t k = pattern.find('K');
        if (k == std::string::npos) {
            if (const TParameterRef ref = FindParameter(pattern); HasParameter(project, ref))
                refs.push_back(ref);
            continue;
        }
        for (int row = 1; row <= rowsOf(project, parameter); ++row) {
            const std::string name = pattern.substr(0, k) + std::to_string(row) + pattern.substr(k + 1);
            std::vector<std::string> names{name};
            if (layerRows && parameter.Place == TParameterPlace::SoilCell && parameter.SoilPosition >= 0)
                names.insert(names.end(), {name + ".top", name + ".bottom"});
            for (const std::string& each : names)
                if (const TParameterRef ref = FindParameter(each); HasParameter(project, ref))
                    refs.push_back(ref);
        }
    }
    return refs;
}

// A value within the parameter's range other than `current`.
long double distinctValue(const TProjectParameter& parameter, long double current)
{
    const TParameterRange& range = parameter.Range;
    // A depth on the wall stays above its tip.
    if (parameter.DepthOnWall)
        return current / 2 + 0.125L;
    if (range.Whole)
        return current - 1 >= range.Lowest ? current - 1 : current + 1;
    long double value = 0;
    if (std::isfinite(range.Lowest) && std::isfinite(range.Highest))
        value = range.Lowest + (range.Highest - range.Lowest) * 0.375L;
    else
        value = std::max(std::fabs(current), std::isfinite(range.Lowest) ? range.Lowest : 0) * 1.5L + 1.25L;
    return value == current ? value / 2 + 0.125L : value;
}

// The files hold eight significant digits.
void expectSameValue(long double actual, long double expected, const std::string& what)
{
    EXPECT_NEAR(static_cast<double>(actual), static_cast<double>(expected), 1e-7 * std::fabs(static_cast<double>(expected)))
        << what;
}

// A project with a row in every table, a layer of each soil type and a
// long-term case: every parameter has a value in it.
class FullProject {
public:
    explicit FullProject(int units) : tables_(TInputTables::FromResource()), project_(*tables_)
    {
        TProgramData& p = project_;
        p.New();
        p.SetUnits(units);
        p.IncrementCount = 80;
        p.IncrementLength = 3;
        p.FreeHeight = 120;
        p.ActiveWidth = p.ResistanceWidth = 24;
        p.ApplyRestraints = p.ApplyConcentratedLoads = p.ApplyLateralSprings = p.ApplyTiebacks = true;
        p.ApplyPYModification = p.ApplyExternalPY = p.ApplyMomentEI = p.ApplySurcharge = true;
        p.UserEarthPressure = true;
        p.EarthPressureChoice = 1;
        p.LongTermAnalysis = true;
        TInputTables& t = p.Tables();
        for (TGridTable* table : {&t.Stiffness(), &t.Restraints(), &t.ConcentratedLoads(), &t.Springs(),
                                  &t.Tiebacks(), &t.PYModification(), &t.DistributedPressure(),
                                  &t.LongTermPressure(), &t.Surcharges(), &t.ExternalPYCurves(), &t.MomentEICurves()})
            table->SetRowCount(2);
        for (int row = 0; row < 2; ++row) {
            t.Stiffness().Cell(StiffnessColumn::EI, row).SetFloat(1E10L);
            t.Surcharges().Cell(SurchargeColumn::LoadType, row).SetInt(row + 2);
        }
        for (TGridTable* layers : {&t.SoilLayers(), &t.LongTermSoilLayers()}) {
            layers->SetRowCount(7);
            for (int row = 0; row < 7; ++row) {
                layers->Cell(SoilLayerColumn::SoilType, row).SetInt(row + 1);
                dynamic_cast<TTableColumn&>(layers->Column(static_cast<int>(SoilLayerColumn::Parameters)))
                    .RecreateCell(row);
                layers->Cell(SoilLayerColumn::BottomDepth, row).SetFloat(5.0L * (row + 1));
            }
        }
    }

    TProgramData& project() { return project_; }

private:
    std::unique_ptr<TInputTables> tables_;
    TProgramData project_;
};

TEST(ProjectParameters, NamesAreUniqueAndEachFindsItself)
{
    std::set<std::string> names;
    for (const TProjectParameter& parameter : ProjectParameters()) {
        EXPECT_TRUE(names.insert(parameter.Name).second) << parameter.Name;
        std::string name = parameter.Name;
        if (const std::size_t k = name.find('K'); k != std::string::npos)
            name.replace(k, 1, "12");
        EXPECT_EQ(FindParameter(name).Parameter, &parameter) << name;
    }
    for (const char* unknown : {"depth", "layer0.phi", "layer1.phi.middle", "stiffness1", "free-height.top", "layerx.c"})
        EXPECT_THROW(FindParameter(unknown), EParameterError) << unknown;
}

// Every name set to a value of its own, saved, opened: the value comes back,
// in English and SI units (the file converts feet, square feet and cubic
// feet into inches).
TEST(ProjectParameters, EveryNameRoundTripsThroughSaveAndOpen)
{
    for (int units : {UnitsEnglish, UnitsSI, UnitsOther}) {
        const TTemporaryFolder folder;
        FullProject full(units);
        TProgramData& project = full.project();
        const std::vector<TParameterRef> refs = namesOf(project, false);
        std::set<const TProjectParameter*> reached;
        std::map<std::string, long double> set;
        for (const TParameterRef& ref : refs) {
            // The increment count moves the nodes that other names set.
            if (ref.Parameter->Place == TParameterPlace::Increments)
                continue;
            const long double value = distinctValue(*ref.Parameter, GetParameter(project, ref));
            SetParameter(project, ref, value);
            set[ref.Name] = value;
            reached.insert(ref.Parameter);
        }
        project.FileName = (folder.Path() / "full.tx5d").string();
        project.Save();

        FullProject opened(UnitsEnglish);
        opened.project().Open(project.FileName, FileLayout::Current);
        EXPECT_EQ(opened.project().Units(), units);
        for (const auto& [name, value] : set)
            expectSameValue(GetParameter(opened.project(), FindParameter(name)), value,
                            name + " in unit system " + std::to_string(units));
        EXPECT_EQ(reached.size() + 1, ProjectParameters().size()) << "a name the full project does not reach";
    }
}

TEST(ProjectParameters, IncrementsMoveTheNodesAtTheTip)
{
    FullProject full(UnitsEnglish);
    TProgramData& project = full.project();
    SetParameter(project, FindParameter("stiffness1.to"), 80);
    SetParameter(project, FindParameter("load1.to"), 60);
    SetParameter(project, FindParameter("load2.to"), 75);
    SetParameter(project, FindParameter("increments"), 70);
    EXPECT_EQ(GetParameter(project, FindParameter("stiffness1.to")), 70);   // at the old tip
    EXPECT_EQ(GetParameter(project, FindParameter("load1.to")), 60);        // on the shorter wall
    EXPECT_EQ(GetParameter(project, FindParameter("load2.to")), 70);        // below the new tip
    EXPECT_EQ(project.IncrementCount, 70);
}

// The value a name gives is the file's: feet of the soil table read as
// inches, square feet of the cohesion as square inches.
TEST(ProjectParameters, ValuesAreInTheFilesUnitsAndNamed)
{
    FullProject full(UnitsEnglish);
    TProgramData& project = full.project();
    const TGridTable& layers = project.Tables().SoilLayers();
    const TGridTable& clay = layers.Cell(SoilLayerColumn::Parameters, 0).GetTable();
    clay.Cell(1, 0).SetFloat(1440);   // lb/ft2
    EXPECT_EQ(GetParameter(project, FindParameter("layer1.c.top")), 10);
    EXPECT_EQ(GetParameter(project, FindParameter("layer1.depth")), 60);   // 5 ft
    EXPECT_EQ(ParameterUnit(project, FindParameter("layer1.c")), "lbs/in^2");
    EXPECT_EQ(ParameterUnit(project, FindParameter("tieback1.depth")), "ft");
    EXPECT_EQ(ParameterUnit(project, FindParameter("surcharge-load1.magnitude")), "lbs/in");
    EXPECT_EQ(ParameterUnit(project, FindParameter("surcharge-load2.magnitude")), "lbs/in^2");
    SetParameter(project, FindParameter("layer1.c.bottom"), 2);
    EXPECT_EQ(clay.Cell(1, 1).GetFloat(), 288);
    EXPECT_EQ(clay.Cell(1, 0).GetFloat(), 1440);
    // The long-term layer takes the value as well.
    EXPECT_EQ(project.Tables().LongTermSoilLayers().Cell(SoilLayerColumn::Parameters, 0).GetTable().Cell(1, 1).GetFloat(),
              288);
    project.SetUnits(UnitsSI);
    EXPECT_EQ(ParameterUnit(project, FindParameter("free-height")), "m");
    EXPECT_EQ(ParameterUnit(project, FindParameter("layer1.phi")), "deg");
}

TEST(ProjectParameters, ErrorsNameTheParameter)
{
    FullProject full(UnitsSI);
    TProgramData& project = full.project();
    project.IncrementCount = 200;
    project.IncrementLength = 0.1L;
    const std::pair<std::string, long double> beyond[] = {
        {"increments: 500 is beyond its limit (a whole number from 1 to 407)", 500},
        {"increments: 60.5 is beyond its limit (a whole number from 1 to 407)", 60.5L},
        {"layer4.phi: 95 deg is beyond its limit (at least 0 and less than 90 deg)", 95},
        {"stiffness1.ei: 0 kN-m^2 is beyond its limit (greater than 0 kN-m^2)", 0},
        {"surcharge: -1 kN/m^2 is beyond its limit (at least 0 kN/m^2)", -1},
        {"backfill-slope: 50 deg is beyond its limit (at least -45 and at most 45 deg)", 50},
        {"layer7.rqd: 101 is beyond its limit (at least 0 and at most 100)", 101},
    };
    for (const auto& [message, value] : beyond) {
        const TParameterRef ref = FindParameter(message.substr(0, message.find(':')));
        const long double before = GetParameter(project, ref);
        try {
            SetParameter(project, ref, value);
            ADD_FAILURE() << message;
        } catch (const EParameterError& error) {
            EXPECT_EQ(error.what(), message);
        }
        EXPECT_EQ(GetParameter(project, ref), before) << message;
    }

    SetParameter(project, FindParameter("free-height"), 45);
    EXPECT_EQ(ModelLimitProblem(project, FindParameter("free-height")),
              "free-height: 45 m is below the tip of the wall (20 m)");
    SetParameter(project, FindParameter("tieback2.depth"), 20);
    EXPECT_EQ(ModelLimitProblem(project, FindParameter("tieback2.depth")), "");
    project.SetUnits(UnitsEnglish);
    project.IncrementLength = 3;
    SetParameter(project, FindParameter("tieback2.depth"), 51);
    EXPECT_EQ(ModelLimitProblem(project, FindParameter("tieback2.depth")),
              "tieback2.depth: 51 ft is below the tip of the wall (50 ft)");

    const std::pair<const char*, const char*> missing[] = {
        {"layer8.c", "layer8.c: the project has no such value (its table has 7 rows)"},
        {"layer4.c", "layer4.c: the project has no such value (the soil of layer 4 has none)"},
        {"layer1.phi", "layer1.phi: the project has no such value (the soil of layer 1 has none)"},
        {"tieback3.prestress", "tieback3.prestress: the project has no such value (its table has 2 rows)"},
    };
    for (const auto& [name, message] : missing) {
        EXPECT_FALSE(HasParameter(project, FindParameter(name)));
        try {
            SetParameter(project, FindParameter(name), 1);
            ADD_FAILURE() << name;
        } catch (const EParameterError& error) {
            EXPECT_EQ(error.what(), std::string(message));
        }
    }
}

// Each name's value as every stage of the project holds it.
std::map<std::string, long double> valuesByName(const TProjectCases& project)
{
    std::map<std::string, long double> values;
    for (int stage = 1; stage <= project.StageCount(); ++stage)
        for (const TParameterRef& ref : namesOf(project.Stage(stage), true))
            values["stage" + std::to_string(stage) + " " + ref.Name] = GetParameter(project.Stage(stage), ref);
    return values;
}

// Whether the change of `ref` may change `name` ("stageN NAME") as well:
// the rows of a layer's value (the name without a row reads the top row),
// the nodes at the tip that follow the increment count.
bool changesWith(const TParameterRef& ref, const std::string& name)
{
    const std::string plain = name.substr(name.find(' ') + 1);
    if (plain == ref.Name)
        return true;
    if (ref.Parameter->Place == TParameterPlace::SoilCell) {
        const std::string base = ref.Name.substr(0, ref.Name.size() - (ref.LayerRows == TLayerRows::Top      ? 4
                                                                      : ref.LayerRows == TLayerRows::Bottom ? 7
                                                                                                            : 0));
        const bool top = ref.LayerRows != TLayerRows::Bottom;
        const bool bottom = ref.LayerRows != TLayerRows::Top;
        return (top && (plain == base || plain == base + ".top")) || (bottom && plain == base + ".bottom");
    }
    if (ref.Parameter->Place == TParameterPlace::Increments)
        return FindParameter(plain).Parameter->Range.Whole;
    return false;
}

// Every name of every bundled example set as a sweep sets it: the project
// written and read again differs from the original in that value only.
TEST(ProjectParameters, ASweptNameChangesThatValueAndNoOther)
{
    std::set<const TProjectParameter*> reached;
    for (const std::filesystem::path& file : examples()) {
        const std::string content = ReadFileContent(file.string());
        TProjectCases original;
        original.Read(file.string(), content, FileLayout::Current);
        // The original as the project library writes it.
        TProjectCases written;
        written.Read(file.string(), original.Text(), FileLayout::Current);
        const std::map<std::string, long double> before = valuesByName(written);

        for (const TParameterRef& ref : namesOf(written.Stage(1), true)) {
            SCOPED_TRACE(file.filename().string() + " " + ref.Name);
            reached.insert(ref.Parameter);
            const long double value = distinctValue(*ref.Parameter, GetParameter(written.Stage(1), ref));
            TProjectCases variant;
            variant.Read(file.string(), content, FileLayout::Current);
            setVariant(variant, {{ref, {static_cast<double>(value)}}}, {static_cast<double>(value)});
            TProjectCases reread;
            reread.Read(file.string(), variant.Text(), FileLayout::Current);
            const std::map<std::string, long double> after = valuesByName(reread);
            ASSERT_EQ(after.size(), before.size()) << file.filename() << " " << ref.Name;
            bool changed = false;
            for (const auto& [name, old] : before) {
                const long double now = after.at(name);
                if (std::fabs(now - old) <= 1e-7 * std::fabs(old))
                    continue;
                EXPECT_TRUE(changesWith(ref, name)) << file.filename() << ": " << ref.Name << " changed " << name;
                const bool itself = name.substr(name.find(' ') + 1) == ref.Name;
                changed = changed || itself;
                if (itself)
                    expectSameValue(now, value, file.filename().string() + " " + name);
            }
            EXPECT_TRUE(changed) << file.filename() << ": " << ref.Name << " changed nothing";
        }
    }
    // What the examples do not reach, the full project above does.
    EXPECT_GT(reached.size(), ProjectParameters().size() / 2);
}

// A sweep analyses the text the project library writes, not the file: every
// example's text, read and written again, gives the same results and the
// same report (its date and time aside).
TEST(ProjectCases, TheTextWrittenIsAnalysedAsTheFile)
{
    const auto withoutClock = [](std::string report) {
        std::string kept;
        std::istringstream lines(report);
        for (std::string line; std::getline(lines, line);)
            if (line.find("Time") == std::string::npos && line.find("Date") == std::string::npos)
                kept += line + "\n";
        return kept;
    };
    AnalysisOptions options;
    options.reportText = options.plotDataText = true;
    // The benchmark's pile generates p-y curves without earth pressure.
    std::vector<std::filesystem::path> files = examples();
    files.push_back(TRUVEX_BENCH_PILE);
    for (const std::filesystem::path& file : files) {
        const std::string content = ReadFileContent(file.string());
        TProjectCases project;
        project.Read(file.string(), content, FileLayout::Current);
        const Analysis original = analyseProject(content, options);
        const Analysis written = analyseProject(project.Text(), options);
        ASSERT_FALSE(original.summary.cases.empty()) << file.filename();
        EXPECT_GT(original.reportText.size(), 1000u) << file.filename();
        EXPECT_EQ(written.plotDataText, original.plotDataText) << file.filename();
        EXPECT_EQ(withoutClock(written.reportText), withoutClock(original.reportText)) << file.filename();
    }
}

// The user guide lists the names as the table defines them.
TEST(ProjectParameters, TheUserGuideListsEveryName)
{
    const std::string guide = ReadFileContent(TRUVEX_USER_GUIDE);
    const std::string begin = "<!-- parameters: begin -->\n";
    const std::size_t from = guide.find(begin);
    const std::size_t to = guide.find("<!-- parameters: end -->");
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    EXPECT_EQ(guide.substr(from + begin.size(), to - from - begin.size()), ParameterListMarkdown())
        << "put the output of truvex-run --parameters between the markers of " << TRUVEX_USER_GUIDE;
}

}  // namespace
}  // namespace truvex
