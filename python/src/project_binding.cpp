/*
 * Binds `truvex.Project` and `truvex.Parameter` over the project's cases. `Project::open` reads a
 * file in a named layout or the one its extension gives. `has`, `get` and `set` look a parameter
 * up by name with `FindParameter` and act on one stage or across all stages. `table` and
 * `table_names` expose the input tables as nested Python lists. `save` writes the current-layout
 * text atomically. Stage numbers run from 1, and `checkStage` guards every stage number a caller
 * passes in.
 */
#include "project_binding.h"

#include "errors.h"

#include "entry/Units.h"
#include "platform/AtomicOutputFile.h"
#include "project/TextFile.h"

#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace py = pybind11;

namespace truvex::python {
namespace {

struct LayoutName {
    const char* name;
    FileLayout layout;
};

// The four Python names of the readable layouts; the message in `layoutNamed` lists the same
// names, so the two change together.
constexpr std::array<LayoutName, 4> kLayouts{{
    {"current", FileLayout::Current},
    {"2013", FileLayout::Y2013},
    {"3.0", FileLayout::V30},
    {"2.0", FileLayout::V20},
}};

FileLayout layoutNamed(const std::string& name)
{
    for (const LayoutName& layout : kLayouts)
        if (name == layout.name)
            return layout.layout;
    // An unknown name raises ValueError before any file is opened.
    throw py::value_error("layout \"" + name + "\": expected \"current\", \"2013\", \"3.0\" or \"2.0\"");
}

// One parameter as the project sees it: its unit in the project's unit
// system. Names with K stand for any row.
struct ParameterInfo {
    std::string name;
    std::string meaning;
    std::string unit;
    double lowest;
    double highest;
    bool lowestExcluded;
    bool highestExcluded;
    bool whole;
    bool depthOnWall;
};

std::string parameterRepr(const ParameterInfo& p)
{
    // The bracketed unit is left out when the parameter has none, e.g. "<truvex.Parameter NAME:
    // meaning>".
    return "<truvex.Parameter " + p.name + (p.unit.empty() ? "" : " [" + p.unit + "]") + ": " + p.meaning + ">";
}

const char* unitSystemName(int units)
{
    // Only English and SI units get a name; any other value reads "other".
    switch (units) {
    case UnitsEnglish: return "english";
    case UnitsSI: return "si";
    default: return "other";
    }
}

void checkStage(const TProjectCases& cases, int stage)
{
    // Stage 0, negatives and numbers past the count raise IndexError; stage 3 of a two-stage
    // project gives "stage 3: the project has 2 stages".
    if (stage < 1 || stage > cases.StageCount())
        throw py::index_error("stage " + std::to_string(stage) + ": the project has " +
                              std::to_string(cases.StageCount()) +
                              (cases.StageCount() == 1 ? " stage" : " stages"));
}

bool has(Project& project, const std::string& name, std::optional<int> stage)
{
    TProjectCases& cases = project.cases();
    const TParameterRef ref = FindParameter(name);
    // Without a stage the cases as a whole answer; with one only that stage, after its number is
    // checked.
    if (!stage)
        return cases.Has(ref);
    checkStage(cases, *stage);
    return HasParameter(cases.Stage(*stage), ref);
}

double get(Project& project, const std::string& name, std::optional<int> stage)
{
    TProjectCases& cases = project.cases();
    const TParameterRef ref = FindParameter(name);
    if (stage) {
        checkStage(cases, *stage);
        return static_cast<double>(GetParameter(cases.Stage(*stage), ref));
    }
    // Stages are tried in order, so the lowest-numbered stage holding the value wins.
    for (int s = 1; s <= cases.StageCount(); ++s)
        if (HasParameter(cases.Stage(s), ref))
            return static_cast<double>(GetParameter(cases.Stage(s), ref));
    // The first stage's message says why none has it.
    return static_cast<double>(GetParameter(cases.Stage(1), ref));
}

// Sets the value in every stage that has it. A value that puts a depth
// below the tip of the wall is refused as well, the project left as it
// was.
void set(Project& project, const std::string& name, double value)
{
    TProjectCases& cases = project.cases();
    const TParameterRef ref = FindParameter(name);
    // Old values are saved per stage before `Set`, so a refused value can be put back in exactly
    // the stages it changed.
    std::vector<std::pair<int, long double>> before;
    for (int s = 1; s <= cases.StageCount(); ++s)
        if (HasParameter(cases.Stage(s), ref))
            before.emplace_back(s, GetParameter(cases.Stage(s), ref));
    cases.Set(ref, value);
    // An empty problem means the value fits the model; otherwise every saved stage gets its old
    // value back before `ParameterError` is raised.
    if (const std::string problem = cases.ModelLimitProblem(ref); !problem.empty()) {
        for (const auto& [s, old] : before)
            RestoreParameter(cases.Stage(s), ref, old);
        raiseParameterError(problem);
    }
}

std::vector<ParameterInfo> parameters(Project& project)
{
    // Units are taken from stage 1, so every parameter's unit reflects that stage's unit system.
    const TProgramData& data = project.cases().Stage(1);
    std::vector<ParameterInfo> list;
    for (const TProjectParameter& parameter : ProjectParameters()) {
        // The ref is built straight from the table entry, so no name lookup can fail here.
        TParameterRef ref;
        ref.Name = parameter.Name;
        ref.Parameter = &parameter;
        const TParameterRange& range = parameter.Range;
        list.push_back({parameter.Name, parameter.Meaning, ParameterUnit(data, ref),
                        static_cast<double>(range.Lowest), static_cast<double>(range.Highest),
                        range.LowestExcluded, range.HighestExcluded, range.Whole, parameter.DepthOnWall});
    }
    return list;
}

// Declared ahead because `cellValue` and `rowsOf` call each other for cells that hold tables.
py::list rowsOf(const TGridTable& table);

py::object cellValue(const TGridTable& table, int column, int row)
{
    const TData cell = table.Cell(column, row);
    switch (cell.Column().Type()) {
    // Enum cells come back as their integer, the same as Int.
    case ColumnType::Enum:
    case ColumnType::Int: return py::int_(cell.GetInt());
    case ColumnType::Float: return py::float_(static_cast<double>(cell.GetFloat()));
    case ColumnType::Table: return rowsOf(cell.GetTable());
    // String falls through to the UTF-8 decode after the switch, as does any type the cases do not
    // list.
    case ColumnType::String: break;
    }
    return utf8Text(cell.GetText());
}

// Every row as a list of its cells, the columns a table window shows; a
// cell holding a table (a soil layer's parameters, a curve's points) as
// that table's rows.
py::list rowsOf(const TGridTable& table)
{
    // Hidden columns are skipped, so each row list has one item per visible column, not
    // `ColumnCount()` items.
    std::vector<int> columns;
    for (int column = 0; column < table.ColumnCount(); ++column)
        if (table.Column(column).Visible)
            columns.push_back(column);
    py::list rows;
    for (int row = 0; row < table.RowCount(); ++row) {
        py::list cells;
        for (int column : columns)
            cells.append(cellValue(table, column, row));
        rows.append(std::move(cells));
    }
    return rows;
}

py::list table(Project& project, const std::string& name, int stage)
{
    checkStage(project.cases(), stage);
    return rowsOf(project.cases().Stage(stage).Table(name));
}

std::vector<std::string> tableNames(Project& project)
{
    std::vector<std::string> names;
    // Names come from stage 1's tables.
    for (const auto& table : project.cases().Stage(1).Tables().Tables())
        names.push_back(table->Name());
    return names;
}

}  // namespace

std::unique_ptr<Project> Project::open(const std::filesystem::path& path, const std::optional<std::string>& layout)
{
    auto project = std::make_unique<Project>();
    const std::string fileName = path.string();
    // An explicit layout overrides the extension, so a file with an unusual name can still be
    // read.
    const FileLayout fileLayout = layout ? layoutNamed(*layout) : LayoutFromExtension(fileName);
    project->path_ = path;
    const std::string content = ReadFileContent(fileName);   // its errors name the file
    try {
        project->cases_.Read(fileName, content, fileLayout);
    } catch (const EInOutError& error) {
        // The reader's line break (for a message box) becomes a blank.
        std::string message = error.what();
        std::replace(message.begin(), message.end(), '\r', ' ');
        raiseProjectFileError(fileName + ": " + message);
    }
    return project;
}

// The text is in the current layout, so a name whose extension another layout reads
// by is refused: the file would be misread when opened again.
void Project::save(const std::filesystem::path& path, bool overwrite)
{
    // Checked first, so a refused name writes nothing and leaves `path_` unchanged.
    if (LayoutFromExtension(path.string()) != FileLayout::Current)
        throw py::value_error(path.string() + ": a project is saved in the current layout; name it .tx5d");
    std::error_code error;
    // `symlink_status` makes a symlink, even a dangling one, count as existing; with the
    // `error_code` a status that cannot be read counts as absent instead of throwing.
    if (!overwrite && std::filesystem::exists(std::filesystem::symlink_status(path, error)))
        raiseFileExists(path.string() + " exists; save(path, overwrite=True) replaces it", path.string());
    // `path_` changes only after the write returns, so a failed write leaves the Project pointing
    // at its old file.
    WriteFileAtomically(path, overwrite ? TExistingFile::Replace : TExistingFile::Keep, text());
    path_ = path;
}

void addProject(py::module_& module)
{
    py::class_<ParameterInfo>(module, "Parameter",
                              "A project parameter: its name (K stands for a row number from 1), what it is, "
                              "its unit in the project's unit system (empty for none) and its range.")
        .def_readonly("name", &ParameterInfo::name)
        .def_readonly("meaning", &ParameterInfo::meaning)
        .def_readonly("unit", &ParameterInfo::unit)
        .def_readonly("lowest", &ParameterInfo::lowest)
        .def_readonly("highest", &ParameterInfo::highest)
        .def_readonly("lowest_excluded", &ParameterInfo::lowestExcluded)
        .def_readonly("highest_excluded", &ParameterInfo::highestExcluded)
        .def_readonly("whole", &ParameterInfo::whole)
        .def_readonly("depth_on_wall", &ParameterInfo::depthOnWall)
        .def("__repr__", &parameterRepr);

    py::class_<Project>(module, "Project",
                        "A project file held in memory with every stage. Values are read and set by name "
                        "(Project.parameters() lists the names) in the units of the project file.")
        .def_static("open", &Project::open, py::arg("path"), py::arg("layout") = py::none(),
                    "Reads a project file. layout: \"current\" (.tx5d), \"2013\" (.tx4d), \"3.0\" (.txd) or "
                    "\"2.0\"; by default the one the extension names. ProjectFileError when it cannot be read.")
        .def_property_readonly("path", &Project::path)
        .def_property_readonly("stage_count", [](Project& p) { return p.cases().StageCount(); })
        .def_property_readonly("unit_system", [](Project& p) { return unitSystemName(p.cases().Stage(1).Units()); },
                               "\"english\", \"si\" or \"other\"")
        .def("has", &has, py::arg("name"), py::arg("stage") = py::none(),
             "Whether some stage (or the stage given) has the value and its file holds it. ParameterError when "
             "the name is unknown.")
        .def("get", &get, py::arg("name"), py::arg("stage") = py::none(),
             "The value in the units of the project file, from the first stage that has it or from the stage "
             "given. ParameterError when the name is unknown or the project has no such value.")
        .def("set", &set, py::arg("name"), py::arg("value"),
             "Sets the value in every stage that has it (a soil value in the long-term layers too). "
             "ParameterError, the project unchanged, when the name is unknown, the value is beyond its range "
             "or below the tip of the wall, or the project has no such value.")
        .def("parameters", &parameters, "Every parameter with its meaning, unit and range.")
        .def("table_names", &tableNames, "The names of the input tables.")
        .def("table", &table, py::arg("name"), py::arg("stage") = 1,
             "The input table's rows, each a list of its cells in the units the table holds them; a cell "
             "holding a table as that table's rows.")
        .def("text", [](Project& p) { return latin1Text(p.text()); },
             "The project file's text as save writes it, as Latin-1: text.encode(\"latin-1\") is the file's "
             "content.")
        .def("save", &Project::save, py::arg("path"), py::arg("overwrite") = false,
             "Writes the project file (current layout, .tx5d) whole or not at all. FileExistsError when the "
             "file exists and overwrite is False.")
        .def("__repr__", [](Project& p) {
            // Singular "stage" only when the count is exactly 1.
            return "<truvex.Project " + p.path().string() + ", " + std::to_string(p.cases().StageCount()) +
                   (p.cases().StageCount() == 1 ? " stage>" : " stages>");
        });
}

}  // namespace truvex::python
