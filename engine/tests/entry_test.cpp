// The exported entry as the front end uses it: loaded for one run, called
// with the interface code, unloaded afterwards.
#include "test_support.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <functional>

namespace truvex {
namespace {

using EntryFunction = std::int32_t (*)(std::int32_t);

// Makes `folder` the current directory for the lifetime of the object.
class CurrentDirectory {
public:
    // Records the current directory before changing it, so the destructor can return there even
    // when an assertion leaves the test early. The entry finds NAMES.dat in the current directory,
    // so each call to entry_ must happen while one of these objects is alive.
    explicit CurrentDirectory(const std::filesystem::path& folder) : previous_(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~CurrentDirectory() { std::filesystem::current_path(previous_); }

private:
    std::filesystem::path previous_;
};

// Each test loads the engine library afresh. RTLD_NOW makes unresolved symbols fail here in SetUp
// rather than during a run, and RTLD_LOCAL keeps its symbols out of the global namespace. Every
// test also gets a new scratch folder.
class EntryTest : public testing::Test {
protected:
    void SetUp() override
    {
        library_ = dlopen(TRUVEX_ENGINE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        // An ASSERT inside SetUp ends the test, and dlerror supplies the loader's reason.
        ASSERT_NE(library_, nullptr) << dlerror();
        // Looks up the underscore-prefixed name; BothNamesLeadToTheSameEntry checks that the plain
        // name resolves to the same address.
        entry_ = reinterpret_cast<EntryFunction>(dlsym(library_, "_ITRUVEX"));
        ASSERT_NE(entry_, nullptr);
    }
    void TearDown() override
    {
        // Skips dlclose when library_ is null. LibraryUnloadsCompletely relies on this after it
        // closes the library itself and clears the pointer.
        if (library_)
            dlclose(library_);
    }

    // The eight lines the front end writes for the project "wall.tx5d" in
    // the scratch folder.
    std::array<std::string, 8> handOffLines() const
    {
        // The base is an absolute path in the scratch folder, so the last four lines name the
        // project, report, plot-data and run-notes files by full path. The first four lines hold a
        // version, two text lines and the user identification number, which the run test finds
        // again in the report.
        const std::string base = (folder_.path() / "wall").string();
        return {"2015.5.17", "Geotechnical Section", "City Engineering, Ottawa", "4711",
                base + ".tx5d",  base + ".tx5o",        base + ".tx5p",             base + ".tx5r"};
    }

    // `lines` lets a test write a shortened hand-off. It must not exceed 8, because std::array's
    // operator[] does no bounds check.
    void writeHandOff(const std::array<std::string, 8>& all, int lines = 8) const
    {
        std::string text;
        for (int i = 0; i < lines; ++i)
            text += all[static_cast<std::size_t>(i)] + "   \r\n";   // names padded with blanks, as the front end may
        test::writeFile(folder_ / "NAMES.dat", text);
    }

    void writeHandOff(int lines) const { writeHandOff(handOffLines(), lines); }

    // Holds NAMES.dat and the project and output files for one test.
    test::TempDir folder_;
    void* library_ = nullptr;
    EntryFunction entry_ = nullptr;
};

const char* const kSmallWall = test::kSmallWallProject;

TEST_F(EntryTest, BothNamesLeadToTheSameEntry)
{
    // The entry is exported under two names. Equal addresses show that both names reach one
    // function.
    EXPECT_EQ(reinterpret_cast<void*>(entry_), dlsym(library_, "ITRUVEX"));
}

TEST_F(EntryTest, WrongInterfaceCodeDoesNothing)
{
    writeHandOff(8);
    test::writeFile(folder_ / "wall.tx5d", kSmallWall);
    test::writeFile(folder_ / "wall.tx5o", "old report");
    CurrentDirectory here(folder_.path());
    // Other tests run with code 17. The neighbours 16 and 18, zero and a negative code must each
    // return 1, leave the old report untouched and create no plot-data or run-notes file. The
    // files are checked after every call, so a later code cannot hide an earlier write.
    for (std::int32_t code : {16, 18, 0, -17}) {
        EXPECT_EQ(entry_(code), 1) << code;
        EXPECT_EQ(test::readFile(folder_ / "wall.tx5o"), "old report");
        EXPECT_FALSE(std::filesystem::exists(folder_ / "wall.tx5p"));
        EXPECT_FALSE(std::filesystem::exists(folder_ / "wall.tx5r"));
    }
}

TEST_F(EntryTest, RunsTheProjectNamedInTheHandOffFile)
{
    writeHandOff(8);
    test::writeFile(folder_ / "wall.tx5d", kSmallWall);
    CurrentDirectory here(folder_.path());
    // The ASSERT stops the test before it reads a report that may not exist.
    ASSERT_EQ(entry_(17), 0);
    const std::string report = test::readFile(folder_ / "wall.tx5o");
    // The version, identification number and one text line from the hand-off all appear in the
    // report. The input file appears by its bare name, although the hand-off gave a full path
    // padded with blanks.
    EXPECT_NE(report.find("  TRUVEX for Windows, Version 2015.5.17   \n"), std::string::npos);
    EXPECT_NE(report.find("   User Identification No. :      4711\n"), std::string::npos);
    EXPECT_NE(report.find("\n     City Engineering, Ottawa\n"), std::string::npos);
    EXPECT_NE(report.find("Name of input data file     : wall.tx5d\n"), std::string::npos);
    EXPECT_NE(report.find("     END OF ANALYSIS"), std::string::npos);
    EXPECT_NE(test::readFile(folder_ / "wall.tx5r").find("ITERATION MONITOR DATA"), std::string::npos);
}

TEST_F(EntryTest, InputErrorStillReturnsZero)
{
    writeHandOff(8);
    // The third project line holds 'x' where a number belongs. The report names the item and its
    // line, yet the entry still returns 0, so a return of 0 does not mean the analysis succeeded.
    test::writeFile(folder_ / "wall.tx5d", "Broken\r\n2 0 1 0 0 0 0 1 0 0\r\n10 x\r\n");
    CurrentDirectory here(folder_.path());
    ASSERT_EQ(entry_(17), 0);
    EXPECT_NE(test::readFile(folder_ / "wall.tx5o").find("'x' ON LINE 3"), std::string::npos);
}

TEST_F(EntryTest, MissingFileNamesOpenNothing)
{
    // Six lines leave out the plot-data and run-notes names. The entry prompts on stderr and
    // creates no report, even though the project exists.
    writeHandOff(6);
    test::writeFile(folder_ / "wall.tx5d", kSmallWall);
    CurrentDirectory here(folder_.path());
    // Capture must start before the call. GetCapturedStderr ends the capture, so it is read only
    // once, after the call.
    testing::internal::CaptureStderr();
    EXPECT_EQ(entry_(17), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              " PLEASE CREATE AN INPUT DATA FILE AND SAVE IT\n BEFORE COMPUTATION.  TRY IT AGAIN!\n");
    EXPECT_FALSE(std::filesystem::exists(folder_ / "wall.tx5o"));
}

// A name cut to its field would name another file (here one in the parent
// folder): the run does not start.
TEST_F(EntryTest, FileNameLongerThanItsFieldEndsTheRun)
{
    // Appends 40-character folder names until the path passes 300 characters, so each of the last
    // four hand-off lines exceeds the 255-character field. For example, a 20-character scratch
    // path grows by 41 per step and reaches 307 after seven steps.
    std::filesystem::path deep = folder_.path();
    while (deep.string().size() < 300)
        deep /= std::string(40, 'd');
    std::filesystem::create_directories(deep);
    const std::string base = (deep / "wall").string();
    test::writeFile(deep / "wall.tx5d", kSmallWall);
    // Written directly rather than through writeHandOff, so the long names replace the fixed ones.
    // The fifth line, the project, is the first one that is too long, and the message names it.
    test::writeFile(folder_ / "NAMES.dat", "2015.5.17\r\nA\r\nB\r\n1\r\n" + base + ".tx5d\r\n" + base +
                                                ".tx5o\r\n" + base + ".tx5p\r\n" + base + ".tx5r\r\n");
    CurrentDirectory here(folder_.path());
    testing::internal::CaptureStderr();
    EXPECT_EQ(entry_(17), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              " THE FILE NAME ON LINE 5 OF NAMES.dat IS LONGER THAN 255 CHARACTERS\n");
    // Walks the whole tree, deep folders included, so a report written under a cut name would be
    // found wherever it landed.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_.path()))
        EXPECT_NE(entry.path().extension(), ".tx5o") << entry.path();
}

// Hand-off files that name the project among the outputs, or outputs that
// cannot be written: the entry says why on the console, returns 0 and
// writes nothing; the project and the previous results stay as they were.
struct HandOffCase {
    // Used by PrintTo and as the name of each instantiated test.
    const char* name;
    // Changes the hand-off lines and the folder; the scratch folder is given.
    std::function<void(std::array<std::string, 8>& lines, const std::filesystem::path& folder)> make;
    // The console text, given the scratch folder.
    std::function<std::string(const std::filesystem::path& folder)> console;
};

// gtest finds PrintTo through argument-dependent lookup, so failure output shows the case name
// instead of the raw bytes of the std::function members.
void PrintTo(const HandOffCase& c, std::ostream* out) { *out << c.name; }

std::vector<HandOffCase> handOffCases()
{
    using Lines = std::array<std::string, 8>;
    using Path = std::filesystem::path;
    // Builds the expected console line: the prefix, the cause, the full path of the offending file
    // in the scratch folder, then the tail. For ReportNamesTheProject this gives "     ERROR --
    // THE REPORT FILE <folder>/wall.tx5d IS THE PROJECT FILE\n". The three pointers are captured
    // by copy and point to string literals, so they outlive the returned lambda.
    auto named = [](const char* what, const char* file, const char* tail) {
        return [=](const Path& folder) {
            return std::string("     ERROR -- ") + what + (folder / file).string() + tail + "\n";
        };
    };
    return {
        // The empty line is taken as the project's name, so the project's own
        // name comes where the report's belongs.
        {"EmptyProjectLineShiftsTheProjectIntoTheReportsPlace",
         [](Lines& lines, const Path&) {
             // Moves the four file names down one place and blanks the project line. The report
             // slot now holds the project's path and the last name drops out, but the message
             // expected is the one for the nameless project.
             lines[7] = lines[6];
             lines[6] = lines[5];
             lines[5] = lines[4];
             lines[4] = "";
         },
         [](const Path&) { return std::string("     ERROR -- THE PROJECT FILE HAS NO NAME\n"); }},
        {"ReportNamesTheProject", [](Lines& lines, const Path&) { lines[5] = lines[4]; },
         named("THE REPORT FILE ", "wall.tx5d", " IS THE PROJECT FILE")},
        {"PlotIsALinkToTheProject",
         [](Lines& lines, const Path& folder) {
             // The link has a different name from the project, so the refusal must go by the file
             // the path reaches, not by how the path is spelt.
             std::filesystem::create_symlink(folder / "wall.tx5d", folder / "link.tx5p");
             lines[6] = (folder / "link.tx5p").string();
         },
         named("THE PLOT-DATA FILE ", "link.tx5p", " IS THE PROJECT FILE")},
        {"NotesIsAHardLinkOfTheProject",
         [](Lines& lines, const Path& folder) {
             // A hard link is the same file under a second path that no link resolution turns into
             // the project's path, yet the entry is expected to report it as the project file.
             std::filesystem::create_hard_link(folder / "wall.tx5d", folder / "other.tx5r");
             lines[7] = (folder / "other.tx5r").string();
         },
         named("THE RUN-NOTES FILE ", "other.tx5r", " IS THE PROJECT FILE")},
        {"ProjectIsALinkToTheReport",
         [](Lines& lines, const Path& folder) {
             // The project keeps the name wall.tx5d but becomes a link to real.tx5d, which the
             // report line names directly. The message quotes the report's path as written.
             std::filesystem::rename(folder / "wall.tx5d", folder / "real.tx5d");
             std::filesystem::create_symlink(folder / "real.tx5d", folder / "wall.tx5d");
             lines[5] = (folder / "real.tx5d").string();
         },
         named("THE REPORT FILE ", "real.tx5d", " IS THE PROJECT FILE")},
        {"NotesNamesTheReport", [](Lines& lines, const Path&) { lines[7] = lines[5]; },
         named("THE RUN-NOTES FILE ", "wall.tx5o", " IS THE REPORT FILE")},
        {"PlotSpeltAnotherWayNamesTheReport",
         [](Lines& lines, const Path& folder) { lines[6] = (folder / "." / "wall.tx5o").string(); },
         named("THE PLOT-DATA FILE ", "./wall.tx5o", " IS THE REPORT FILE")},
        {"NotesCannotBeCreated",
         [](Lines&, const Path& folder) {
             // setup wrote a regular wall.tx5r, which is replaced here by a directory. Because the
             // folder must stay unchanged, the run must find that this output cannot be created
             // before it writes any other file.
             std::filesystem::remove(folder / "wall.tx5r");
             std::filesystem::create_directory(folder / "wall.tx5r");
         },
         named("CANNOT CREATE THE RUN-NOTES FILE ", "wall.tx5r", ": IT IS A DIRECTORY")},
        {"ReportIsAFifo",
         [](Lines&, const Path& folder) {
             // ASSERT_EQ inside a lambda returns only from the lambda. A failed mkfifo is reported
             // as a failure, but the test goes on.
             std::filesystem::remove(folder / "wall.tx5o");
             ASSERT_EQ(mkfifo((folder / "wall.tx5o").c_str(), 0600), 0);
         },
         named("CANNOT CREATE THE REPORT FILE ", "wall.tx5o", ": IT IS NOT A REGULAR FILE")},
        {"HandOffIsAFifo",
         [](Lines&, const Path& folder) {
             // NAMES.dat becomes a FIFO, and opening it for reading would wait for a writer. The
             // expected message shows the entry refuses it instead.
             std::filesystem::remove(folder / "NAMES.dat");
             ASSERT_EQ(mkfifo((folder / "NAMES.dat").c_str(), 0600), 0);
         },
         [](const Path&) { return std::string(" CANNOT READ NAMES.dat: IT IS NOT A REGULAR FILE\n"); }},
        {"HandOffIsAFolder",
         [](Lines&, const Path& folder) {
             std::filesystem::remove(folder / "NAMES.dat");
             std::filesystem::create_directory(folder / "NAMES.dat");
         },
         [](const Path&) { return std::string(" CANNOT READ NAMES.dat: IT IS A DIRECTORY\n"); }},
    };
}

// Parameterised on top of EntryTest, so each case gets its own loaded library and scratch folder.
class EntryHandOffTest : public EntryTest, public testing::WithParamInterface<HandOffCase> {};

TEST_P(EntryHandOffTest, WritesNothingAndSaysWhy)
{
    // All four files exist beforehand with known text, so the folder snapshot can show that none
    // was changed, created or removed.
    test::writeFile(folder_ / "wall.tx5d", kSmallWall);
    test::writeFile(folder_ / "wall.tx5o", "previous report");
    test::writeFile(folder_ / "wall.tx5p", "previous plot data");
    test::writeFile(folder_ / "wall.tx5r", "previous notes");
    std::array<std::string, 8> lines = handOffLines();
    // Written before make, so the links, renames and replacements find NAMES.dat and the other
    // files in place.
    writeHandOff(lines);
    GetParam().make(lines, folder_.path());
    // Rewritten with the changed lines only while NAMES.dat is still a regular file. In the FIFO
    // case, writing would block with no reader, and in the folder case it would fail.
    if (std::filesystem::is_regular_file(folder_ / "NAMES.dat"))
        writeHandOff(lines);
    // The snapshot is taken after make, so the case's own links and replacements are part of what
    // must stay.
    const auto before = test::folderContents(folder_.path());
    CurrentDirectory here(folder_.path());
    testing::internal::CaptureStderr();
    EXPECT_EQ(entry_(17), 0);
    // The expected text is built from the scratch folder because the messages carry absolute
    // paths.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), GetParam().console(folder_.path()));
    EXPECT_EQ(test::folderContents(folder_.path()), before);
}

// Each instance is named after its case. Every case name here consists of letters only, which
// gtest accepts.
INSTANTIATE_TEST_SUITE_P(HandOffs, EntryHandOffTest, testing::ValuesIn(handOffCases()),
                         [](const testing::TestParamInfo<HandOffCase>& info) { return info.param.name; });

// A project that cannot be read gives a whole set that says why: the
// report with the message, plot data without results, empty run notes.
TEST_F(EntryTest, MissingProjectReplacesTheSetWithItsReason)
{
    // Only outputs from an earlier run are written; the project file does not exist.
    writeHandOff(8);
    test::writeFile(folder_ / "wall.tx5o", "previous report");
    test::writeFile(folder_ / "wall.tx5p", "previous plot data");
    test::writeFile(folder_ / "wall.tx5r", "previous notes");
    CurrentDirectory here(folder_.path());
    testing::internal::CaptureStderr();
    EXPECT_EQ(entry_(17), 0);
    const std::string message =
        "     ERROR -- CANNOT OPEN THE PROJECT FILE " + (folder_ / "wall.tx5d").string() + ": IT DOES NOT EXIST";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), message + "\n");
    // The message, three empty lines and the closing line padded with 29 blanks; HostileInputTest
    // expects the same tail after an input error.
    EXPECT_EQ(test::readFile(folder_ / "wall.tx5o"), message + "\n\n\n\n     END OF ANALYSIS" + std::string(29, ' ') + "\n");
    EXPECT_EQ(test::readFile(folder_ / "wall.tx5p"), " 1 0 1\n");
    // The run-notes file is emptied rather than left with the previous notes, so no part of the
    // old set survives.
    EXPECT_EQ(test::readFile(folder_ / "wall.tx5r"), "");
}

TEST_F(EntryTest, LibraryUnloadsCompletely)
{
    writeHandOff(8);
    test::writeFile(folder_ / "wall.tx5d", kSmallWall);
    {
        // The scope restores the previous directory before the library is unloaded.
        CurrentDirectory here(folder_.path());
        ASSERT_EQ(entry_(17), 0);
    }
    // Clearing library_ keeps TearDown from closing the handle a second time.
    ASSERT_EQ(dlclose(library_), 0);
    library_ = nullptr;
    // With RTLD_NOLOAD, dlopen returns a handle only if the library is still resident, so null
    // shows that nothing keeps it loaded. A returned handle counts as a reference, which is why it
    // is closed.
    void* stillLoaded = dlopen(TRUVEX_ENGINE_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
    EXPECT_EQ(stillLoaded, nullptr);
    if (stillLoaded)
        dlclose(stillLoaded);
}

}  // namespace
}  // namespace truvex
