#include "project_test_support.h"

#include "test_support.h"  // the engine's: maskDateLine

#include "convert.h"
#include "project/TextFile.h"
#include "session/ProjectSession.h"

#include <QDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>

using namespace truvex;
using namespace truvex::test;

class ConvertTest : public QObject {
    Q_OBJECT

private slots:
    void convertsEachFileAndReportsFailures();
    void layoutByFilter();
    void refusesFilesThatAreNotRegular();
    void replacesNoFileItDidNotWrite();
    void badStageWritesNothing();
    void crOnlyProjectReadsAsItsLfTwin();
};

namespace {

namespace fs = std::filesystem;

// A one-stage project of the 2013 layout.
std::string Single2013()
{
    return Crlf({"Single", "1 0\t1\t0\t1\t0 0 1 0", "20 6\t12\t1E-5\t60", "0\t20\t1\t1E9", "0", "0", "1", "0\t0", "0"});
}

// A two-stage project of the version 3.0 layout; stage 2 has a free height
// of 90 and an EI of `stage2EI`.
std::string Staged30(const char* stage2EI = "1E9")
{
    return Crlf({"Staged", "1 0\t1\t0\t1\t0 0 2", "20 6\t12\t1E-5\t60", "0\t20\t1\t1E9", "0", "0", "1", "0\t0", "1",
                 " Stage No : 2", "1 0\t1\t0\t1\t0 0 2", "24 6\t12\t1E-5\t90"}) +
           "0\t24\t1\t" + stage2EI + "\r\n" + Crlf({"0", "0", "1", "0\t0", "2"});
}

std::string Example(const char* name) { return ReadFile(std::string(TRUVEX_EXAMPLES_DIR) + "/" + name); }

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    text.replace(text.find(from), from.size(), to);
    return text;
}

// The names of the files in the folder, sorted.
std::vector<std::string> FilesIn(const QTemporaryDir& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path().toStdString()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct ConvertRun {
    int status;
    std::string out;
    std::string err;
};

// convertMain in the folder, with each argument that is no option taken as
// a file name in it.
ConvertRun ConvertIn(const QTemporaryDir& dir, const std::vector<std::string>& arguments)
{
    std::vector<std::string> withPaths;
    for (const std::string& argument : arguments)
        withPaths.push_back(argument.starts_with("--") || argument.size() == 1 ? argument
                                                                               : PathIn(dir, argument.c_str()));
    std::ostringstream out;
    std::ostringstream err;
    const int status = convertMain(withPaths, out, err);
    return {status, out.str(), err.str()};
}

}  // namespace

void ConvertTest::convertsEachFileAndReportsFailures()
{
    QTemporaryDir dir;
    const std::string y2013 = WriteFile(dir, "single.tx4d",
                                        Crlf({"Single", "1 0\t1\t0\t1\t0 0 1 0", "20 6\t12\t1E-5\t60", "0\t20\t1\t1E9",
                                              "0", "0", "1", "0\t0", "0"}));
    const std::string staged = WriteFile(dir, "staged.txd",
                                         Crlf({"Staged", "1 0\t1\t0\t1\t0 0 2", "20 6\t12\t1E-5\t60", "0\t20\t1\t1E9",
                                               "0", "0", "1", "0\t0", "1", " Stage No : 2", "1 0\t1\t0\t1\t0 0 2",
                                               "24 6\t12\t1E-5\t90", "0\t24\t1\t1E9", "0", "0", "1", "0\t0", "2"}));
    const std::string broken = WriteFile(dir, "broken.tx5d", Crlf({"Broken", "1 0\t1.5"}));
    const std::string missing = PathIn(dir, "missing.tx4d");

    std::ostringstream out;
    std::ostringstream err;
    QCOMPARE(convertProjectFiles({y2013, broken, missing, staged}, 0, false, out, err), 1);
    QCOMPARE(err.str(), broken + ": Error on Line 2 Item 3 An integer was expected but not found.\n" + missing +
                            ": Cannot open file \"" + missing + "\". The file does not exist or cannot be read.\n");
    QCOMPARE(out.str(), y2013 + ": saved as " + PathIn(dir, "single.tx5d") + "\n" + staged + ": saved as " +
                            PathIn(dir, "staged.tx5d") + " with 2 stage files\n");

    QCOMPARE(ReadTextLines(PathIn(dir, "single.tx5d"))[1], std::string("1 0\t1\t0\t1\t0 0 1 0 0"));
    QCOMPARE(ReadTextLines(PathIn(dir, "single.tx5d"))[2], std::string("20 6\t12\t1E-5\t60\t0"));
    const std::string joined = ReadFile(PathIn(dir, "staged.tx5d"));
    QCOMPARE(joined, ReadFile(PathIn(dir, "staged.st1")) + ReadFile(PathIn(dir, "staged.st2")));
    QVERIFY(joined.find("\r\n24 6\t12\t1E-5\t90\t0\r\n") != std::string::npos);
    QVERIFY(!FileExists(PathIn(dir, "broken.st1")));
}

void ConvertTest::layoutByFilter()
{
    QTemporaryDir dir;
    const std::string old = WriteFile(dir, "old.txd",
                                      Crlf({"Two", "1 0\t1\t0\t1\t0 0", "10 6\t12\t1E-5\t0", "0\t10\t1\t1E9", "0", "0",
                                            "2", "0\t0", "10\t5"}));
    std::ostringstream out;
    std::ostringstream err;
    QCOMPARE(convertMain({old}, out, err), 1);  // read as version 3.0: fails
    QCOMPARE(convertMain({"--layout", "4", old}, out, err), 0);
    QCOMPARE(ReadTextLines(PathIn(dir, "old.tx5d"))[1], std::string("1 0\t1\t0\t1\t0 0 1 0 0"));
    // Usage errors.
    QCOMPARE(convertMain({"--layout", "6", old}, out, err), 2);
    QCOMPARE(convertMain({"--layout"}, out, err), 2);
    QCOMPARE(convertMain({}, out, err), 2);
}

// Folders, pipes, devices and unreadable files are named with their reason,
// never opened (a pipe would block), and the next file is converted still.
void ConvertTest::refusesFilesThatAreNotRegular()
{
    const struct {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* reason;
    } cases[] = {
        {"folder.txd", [](const std::string& path) { fs::create_directory(path); }, "It is a folder, not a file."},
        {"pipe.tx4d", [](const std::string& path) { QCOMPARE(mkfifo(path.c_str(), 0644), 0); },
         "It is not a regular file but a pipe, device or socket."},
        {"device.tx4d", [](const std::string& path) { fs::create_symlink("/dev/zero", path); },
         "It is not a regular file but a pipe, device or socket."},
        {"unreadable.tx4d",
         [](const std::string& path) {
             std::ofstream(path) << Single2013();
             fs::permissions(path, fs::perms::none);
         },
         "Permission denied"},
    };
    for (const auto& c : cases) {
        if (std::string(c.reason) == "Permission denied" && geteuid() == 0)
            continue;  // every file is readable to the superuser
        QTemporaryDir dir;
        c.make(PathIn(dir, c.name));
        WriteFile(dir, "good.tx4d", Single2013());
        const ConvertRun run = ConvertIn(dir, {c.name, "good.tx4d"});
        QCOMPARE(run.status, 1);
        QCOMPARE(run.err, PathIn(dir, c.name) + ": Cannot open file \"" + PathIn(dir, c.name) + "\". " + c.reason + "\n");
        QCOMPARE(run.out, PathIn(dir, "good.tx4d") + ": saved as " + PathIn(dir, "good.tx5d") + "\n");
    }
}

// Nothing is written over a file that was there before unless --overwrite
// is given, never over a read-only file, an input of the call or a file
// written for another file of the call; a refused project writes nothing,
// and stage files the conversion did not write are never deleted.
void ConvertTest::replacesNoFileItDidNotWrite()
{
    const std::string basement = Example("basement-three-stages-si.tx5d");
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> before;  // files and their contents
        std::vector<std::string> readOnly;
        std::vector<std::string> arguments;
        int status;
        std::string message;  // part of the error output; empty: none
        std::vector<std::string> untouched;  // files that keep their content
    } cases[] = {
        {"existing project", {{"p.tx4d", Single2013()}, {"p.tx5d", "mine"}}, {}, {"p.tx4d"}, 1,
         "p.tx5d exists; give --overwrite to replace it", {"p.tx5d"}},
        {"existing project, --overwrite", {{"p.tx4d", Single2013()}, {"p.tx5d", "mine"}}, {}, {"--overwrite", "p.tx4d"}, 0,
         "", {}},
        {"read-only project, --overwrite", {{"p.tx4d", Single2013()}, {"p.tx5d", "mine"}}, {"p.tx5d"},
         {"--overwrite", "p.tx4d"}, 1, "p.tx5d exists and is read-only; it is not replaced", {"p.tx5d"}},
        {"current layout onto itself", {{"b.tx5d", basement}}, {}, {"b.tx5d"}, 1,
         "b.tx5d exists; give --overwrite to replace it", {"b.tx5d"}},
        {"existing stage file", {{"s.txd", Staged30()}, {"s.st2", "mine"}}, {}, {"s.txd"}, 1,
         "s.st2 exists; give --overwrite to replace it", {"s.st2"}},
        {"stage files it does not write, --overwrite", {{"b.tx5d", basement}, {"b.st4", "four"}, {"b.st5", "five"}}, {},
         {"--overwrite", "b.tx5d"}, 0, "", {"b.st4", "b.st5"}},
        {"two files onto one, --overwrite", {{"p.tx4d", Single2013()}, {"p.dat", Single2013()}}, {},
         {"--overwrite", "--layout", "2", "p.tx4d", "p.dat"}, 1,
         "p.tx5d was written for another file of this call; it is not replaced", {}},
        {"onto a later file of the call, --overwrite", {{"p.tx4d", Single2013()}, {"p.tx5d", basement}}, {},
         {"--overwrite", "p.tx4d", "p.tx5d"}, 1, "p.tx5d is another file of this call; it is not replaced", {}},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        for (const auto& [name, content] : c.before)
            WriteFile(dir, name.c_str(), content);
        for (const std::string& name : c.readOnly)
            fs::permissions(PathIn(dir, name.c_str()), fs::perms::owner_read | fs::perms::group_read);
        const std::vector<std::string> filesBefore = FilesIn(dir);
        const ConvertRun run = ConvertIn(dir, c.arguments);
        QVERIFY2(run.status == c.status, (c.name + (": " + run.err)).c_str());
        if (!c.message.empty())
            QVERIFY2(run.err.find(c.message) != std::string::npos, (c.name + (": " + run.err)).c_str());
        if (c.status != 0 && c.arguments.size() <= 2)  // one file refused: nothing of it written
            QVERIFY2(FilesIn(dir) == filesBefore, c.name);
        for (const std::string& name : c.untouched)
            for (const auto& [file, content] : c.before)
                if (file == name)
                    QVERIFY2(ReadFile(PathIn(dir, name.c_str())) == content, (c.name + (": " + name)).c_str());
    }
}

// A stage that cannot be read stops the conversion with its message, in
// every layout, and nothing is written: no project, no stage file.
void ConvertTest::badStageWritesNothing()
{
    const std::string basement = Example("basement-three-stages-si.tx5d");
    const struct {
        const char* file;
        std::string content;
        const char* message;
    } cases[] = {
        {"s.txd", Staged30("1x9"), "Stage 2: Error on Line 4 Item 4 A floating point number was expected but not found."},
        {"s.tx4d",
         Replaced(Replaced(Replaced(Staged30(), "0 0 2\r\n", "0 0 2 0\r\n"), "0 0 2\r\n", "0 0 2 0\r\n"), "12\t1E-5\t90",
                  "1x2\t1E-5\t90"),
         "Stage 2: Error on Line 3 Item 3 A floating point number was expected but not found."},
        {"b.tx5d", Replaced(basement, "40 0.25\t0.3\t1E-5\t5.5", "40 0.25\t0.3\t1E-5\tfive"),
         "Stage 2: Error on Line 3 Item 5 A floating point number was expected but not found."},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        WriteFile(dir, c.file, c.content);
        const ConvertRun run = ConvertIn(dir, {"--overwrite", c.file});
        QCOMPARE(run.status, 1);
        QCOMPARE(run.err, PathIn(dir, c.file) + ": " + c.message + "\n");
        QCOMPARE(FilesIn(dir), std::vector<std::string>{c.file});
        QCOMPARE(ReadFile(PathIn(dir, c.file)), c.content);
    }

    // Opened in the desktop program, the bad stage keeps its own lines: it
    // is not rewritten with what stage 1 left in the tables.
    QTemporaryDir dir;
    const std::string file = WriteFile(dir, "s.txd", Staged30("1x9"));
    ProjectSession session;
    session.Open(file, FileLayout::V30);
    QVERIFY_THROWS_EXCEPTION(EInOutError, session.Project().SplitStagedProject(FileLayout::V30));
    const std::string stage2 = ReadFile(PathIn(dir, "s.st2"));
    QVERIFY(stage2.find("0\t24\t1\t1x9\r\n") != std::string::npos);
    QVERIFY(stage2.find("1E9") == std::string::npos);
}

// A project with CR-only line ends converts to the same file as its LF twin,
// and the engine analyses both alike.
void ConvertTest::crOnlyProjectReadsAsItsLfTwin()
{
    for (const char* example : {"basement-three-stages-si.tx5d", "cantilever-sheet-pile-english.tx5d"}) {
        std::string lf = Example(example);
        for (std::size_t at; (at = lf.find("\r\n")) != std::string::npos;)
            lf.erase(at, 1);
        std::string crOnly = lf;
        std::replace(crOnly.begin(), crOnly.end(), '\n', '\r');

        QTemporaryDir dir;
        std::map<std::string, std::string> converted;
        std::map<std::string, std::string> report;
        std::map<std::string, std::string> plot;
        for (const auto& [name, text] : {std::pair{"lf", lf}, std::pair{"cr", crOnly}}) {
            QVERIFY(QDir(dir.path()).mkdir(name));
            const std::string project = WriteFile(dir, (name + std::string("/w.tx5d")).c_str(), text);
            truvex::RunRequest request = truvex::requestForProject(project);
            request.workDir = PathIn(dir, name);
            QVERIFY2(truvex::runProject(request).status == truvex::RunSummary::Status::Completed, name);
            report[name] = maskDateLine(ReadFile(request.reportFile.string()));
            for (std::size_t at; (at = report[name].find(PathIn(dir, name))) != std::string::npos;)
                report[name].replace(at, PathIn(dir, name).size(), "FOLDER");
            plot[name] = ReadFile(request.plotFile.string());

            std::ostringstream out;
            std::ostringstream err;
            QVERIFY2(convertProjectFiles({project}, 0, true, out, err) == 0, err.str().c_str());
            converted[name] = ReadFile(project);
        }
        QCOMPARE(converted["cr"], converted["lf"]);
        QVERIFY2(report["cr"] == report["lf"], FirstDifference(report["cr"], report["lf"]).c_str());
        QCOMPARE(plot["cr"], plot["lf"]);
    }
}

QTEST_APPLESS_MAIN(ConvertTest)
#include "cli_convert_test.moc"
