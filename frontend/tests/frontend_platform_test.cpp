// The platform layer: output files complete or absent, never through a link
// or into a special file, "not written over" that holds between writers at
// the same time; temporary folders of one's own; what killed processes
// left behind cleared away, never what live ones use; the current
// directory; the library loader.
#include "output_file_support.h"
#include "platform/AtomicOutputFile.h"
#include "platform/CurrentDirectory.h"
#include "platform/DynamicLibrary.h"
#include "platform/TemporaryFolder.h"

#include <QTemporaryDir>
#include <QTest>

#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <thread>

using namespace truvex;
namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string MessageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const EOutputFileError& error) {
        return error.what();
    }
    return "no error";
}

// A process number that was in use and is no more: that of a child that
// has come and gone.
std::string DeadPid()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    return std::to_string(child);
}

const std::string EngineLibrary = std::string(TRUVEX_ENGINE_DIR) + "/libTruvex2015_DLL.so";

bool LoadedInProcess(const std::string& path)
{
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return false;
    dlclose(handle);
    return true;
}

}  // namespace

class PlatformTest : public QObject {
    Q_OBJECT

private slots:
    // The system's temporary folder is one of the test's own, so that what
    // the tests make there can be seen and nothing of others is touched.
    void initTestCase()
    {
        QVERIFY(base_.isValid());
        fs::create_directory(tempRoot());
        qputenv("TMPDIR", tempRoot().c_str());
    }

    // A fresh folder for every test and data row.
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>(QString::fromStdString((base() / "work-XXXXXX").string()));
        QVERIFY(dir_->isValid());
    }

    void cleanup() { QCOMPARE(test::FolderNames(tempRoot()), std::vector<std::string>{}); }

    void replacesWholeAndKeepsPermissions()
    {
        const fs::path file = path("wall.png");
        WriteFile(file, "old picture");
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        {
            AtomicOutputFile output(file, TExistingFile::Replace);
            QVERIFY(output.Write("new ", 4));
            // Until the commit the old file is what others read.
            QCOMPARE(ReadFile(file), std::string("old picture"));
            QVERIFY(output.Write("picture", 7));
            output.Commit();
        }
        QCOMPARE(ReadFile(file), std::string("new picture"));
        QCOMPARE(fs::status(file).permissions() & fs::perms::all,
                 fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        QCOMPARE(test::FolderNames(folder()), std::vector<std::string>{"wall.png"});
    }

    void uncommittedLeavesNothing()
    {
        const fs::path kept = path("kept.pdf");
        WriteFile(kept, "earlier");
        {
            AtomicOutputFile output(kept, TExistingFile::Replace);
            QVERIFY(output.Write("half", 4));
            QVERIFY(fs::exists(output.TemporaryPath()));
            QCOMPARE(output.TemporaryPath().parent_path(), folder());
        }
        {
            AtomicOutputFile output(path("new.pdf"), TExistingFile::Keep);
            QVERIFY(output.Write("half", 4));
        }
        QCOMPARE(ReadFile(kept), std::string("earlier"));
        QCOMPARE(test::FolderNames(folder()), std::vector<std::string>{"kept.pdf"});
    }

    void failedWritesNeverCommit_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("size");
        QTest::newRow("nothing fits") << 0 << 10;
        QTest::newRow("cut in the first write") << 100 << 5000;
        QTest::newRow("cut after several writes") << 4096 << 100000;
    }

    void failedWritesNeverCommit()
    {
        QFETCH(int, limit);
        QFETCH(int, size);
        const fs::path file = path("wall.svg");
        WriteFile(file, "earlier picture");
        const std::string chunk(1000, 'x');
        const std::string message = MessageOf([&] {
            const test::FileSizeLimit limited(static_cast<rlim_t>(limit));
            AtomicOutputFile output(file, TExistingFile::Replace);
            bool written = true;
            for (int done = 0; done < size; done += 1000)
                written = output.Write(chunk.data(), chunk.size()) && written;
            QVERIFY(!written);
            // Later writes do not hide the first failure.
            output.Commit();
        });
        QCOMPARE(message, file.string() + " cannot be written: File too large");
        QCOMPARE(ReadFile(file), std::string("earlier picture"));
        QCOMPARE(test::FolderNames(folder()), std::vector<std::string>{"wall.svg"});
    }

    // Whatever is not a regular file stands where it stands, in both modes,
    // and nothing is written through a link.
    void specialFilesAndLinksLeftAlone_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("folder") << "folder" << "is a folder; left alone";
        QTest::newRow("pipe") << "pipe" << "is a pipe, device or socket; left alone";
        QTest::newRow("link to a file") << "link" << "is a symbolic link; not written through it";
        QTest::newRow("link to nothing") << "dangling" << "is a symbolic link; not written through it";
        QTest::newRow("link to a folder") << "folder link" << "is a symbolic link; not written through it";
    }

    void specialFilesAndLinksLeftAlone()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const fs::path other = path("other.txt");
        WriteFile(other, "someone else's file");
        const fs::path file = path("wall.bmp");
        if (kind == "folder")
            fs::create_directory(file);
        else if (kind == "pipe")
            QCOMPARE(mkfifo(file.c_str(), 0644), 0);
        else if (kind == "link")
            fs::create_symlink("other.txt", file);
        else if (kind == "dangling")
            fs::create_symlink("nowhere.txt", file);
        else
            fs::create_symlink(".", file);
        const fs::file_type type = fs::symlink_status(file).type();
        for (TExistingFile existing : {TExistingFile::Replace, TExistingFile::Keep})
            QCOMPARE(MessageOf([&] { AtomicOutputFile(file, existing).Commit(); }),
                     file.string() + " " + reason.toStdString());
        QCOMPARE(fs::symlink_status(file).type(), type);
        QCOMPARE(ReadFile(other), std::string("someone else's file"));
        QCOMPARE(test::FolderNames(folder()), (std::vector<std::string>{"other.txt", "wall.bmp"}));
    }

    // The place may be taken while the output is written: a replacing
    // output still never replaces a pipe; a keeping one never a file.
    void placeTakenWhileWriting()
    {
        const fs::path pipe = path("wall.png");
        {
            AtomicOutputFile output(pipe, TExistingFile::Replace);
            QCOMPARE(mkfifo(pipe.c_str(), 0644), 0);
            QCOMPARE(MessageOf([&] { output.Commit(); }),
                     pipe.string() + " is a pipe, device or socket; left alone");
        }
        QVERIFY(fs::is_fifo(pipe));
        const fs::path workbook = path("wall.xlsx");
        {
            AtomicOutputFile output(workbook, TExistingFile::Keep);
            QVERIFY(output.Write("second", 6));
            WriteFile(workbook, "first");
            QCOMPARE(MessageOf([&] { output.Commit(); }), workbook.string() + " exists already; not written over");
        }
        QCOMPARE(ReadFile(workbook), std::string("first"));
        QCOMPARE(test::FolderNames(folder()), (std::vector<std::string>{"wall.png", "wall.xlsx"}));
        QCOMPARE(MessageOf([&] { AtomicOutputFile(workbook, TExistingFile::Keep); }),
                 workbook.string() + " exists already; not written over");
    }

    void missingFolderNamed()
    {
        const fs::path file = path("missing/wall.png");
        QCOMPARE(MessageOf([&] { AtomicOutputFile(file, TExistingFile::Replace); }),
                 file.string() + " cannot be written: the folder " + path("missing").string() + " does not exist");
        WriteFile(path("file.txt"), "a file");
        QCOMPARE(MessageOf([&] { AtomicOutputFile(path("file.txt/wall.png"), TExistingFile::Keep); }),
                 path("file.txt/wall.png").string() + " cannot be written: Not a directory");
    }

    // The temporary's name is cut short so that the longest name a file
    // system takes can still be written; it names the writing process.
    void longestNameWritten()
    {
        const fs::path file = path(std::string(251, 'n') + ".csv");
        AtomicOutputFile output(file, TExistingFile::Keep);
        const std::string temporary = output.TemporaryPath().filename().string();
        QVERIFY2(temporary.starts_with(std::string(200, 'n') + ".part-" + std::to_string(getpid()) + "-"),
                 temporary.c_str());
        QVERIFY(output.Write("row\n", 4));
        output.Commit();
        QCOMPARE(ReadFile(file), std::string("row\n"));
        QCOMPARE(test::FolderNames(folder()), std::vector<std::string>{file.filename().string()});
    }

    // Writing a file clears away its temporaries that killed processes
    // left, and only those: not one of a live writer, not one of another
    // file, not one that is no regular file.
    void staleTemporariesOfTheFileCleared()
    {
        const std::string dead = DeadPid(), live = std::to_string(getpid());
        const std::vector<std::string> stale = {"wall.json.part-" + dead + "-a1b2c3", "wall.json.part-" + dead + "-4"};
        const std::vector<std::string> kept = {"wall.json.part-" + live + "-a1b2c3",  // a live writer's
                                               "wall.json.part-x" + dead + "-a1b2c3", // no owner in its name
                                               "wall.json.part-" + dead,              // nothing after the owner
                                               "other.json.part-" + dead + "-a1b2c3"};
        for (const std::string& name : stale)
            WriteFile(path(name), "left behind");
        for (const std::string& name : kept)
            WriteFile(path(name), "in use");
        fs::create_directory(path("wall.json.part-" + dead + "-folder"));
        fs::create_symlink("other.json.part-" + dead + "-a1b2c3", path("wall.json.part-" + dead + "-link"));

        WriteFileAtomically(path("wall.json"), TExistingFile::Replace, "{}");
        std::vector<std::string> expected = kept;
        expected.insert(expected.end(),
                        {"wall.json", "wall.json.part-" + dead + "-folder", "wall.json.part-" + dead + "-link"});
        std::sort(expected.begin(), expected.end());
        QCOMPARE(test::FolderNames(folder()), expected);
        for (const std::string& name : kept)
            QCOMPARE(ReadFile(path(name)), std::string("in use"));
    }

    // A folder of one's own, empty, named after its process; removed with
    // all it holds when its owner ends, even by an exception.
    void temporaryFolderFreshAndRemovedWhateverHappens()
    {
        fs::path kept;
        try {
            TTemporaryFolder folder;
            kept = folder.Path();
            QCOMPARE(kept.parent_path(), tempRoot());
            QVERIFY(kept.filename().string().starts_with("truvex-run-" + std::to_string(getpid()) + "-"));
            QVERIFY(fs::is_directory(fs::symlink_status(kept)));
            QVERIFY(fs::is_empty(kept));
            QCOMPARE(fs::status(kept).permissions() & fs::perms::all, fs::perms::owner_all);
            fs::create_directories(kept / "sub");
            WriteFile(kept / "sub" / "SOILDATA", "scratch");
            TTemporaryFolder other;
            QVERIFY(other.Path() != kept);
            throw std::runtime_error("the run failed");
        } catch (const std::runtime_error&) {
        }
        QVERIFY(!kept.empty());
        QVERIFY(!fs::exists(kept));
    }

    void temporaryFolderFailureNamed()
    {
        qputenv("TMPDIR", (tempRoot() / "missing").c_str());
        QString message;
        try {
            TTemporaryFolder folder;
        } catch (const ETemporaryFolderError& error) {
            message = error.what();
        }
        qputenv("TMPDIR", tempRoot().c_str());
        QVERIFY2(message.startsWith("No temporary folder can be made"), qPrintable(message));
    }

    // The folders of dead processes go with what they hold; those of live
    // ones, without an owner in their name, links and files stay.
    void staleTemporaryFoldersCleared()
    {
        const std::string dead = DeadPid(), live = std::to_string(getpid());
        const fs::path root = tempRoot();
        for (const std::string& name : {"truvex-run-" + dead + "-a1b2c3", "truvex-run-" + dead + "-d4e5f6"}) {
            fs::create_directories(root / name / "sub");
            WriteFile(root / name / "sub" / "variant.tx5o", "left behind");
        }
        const std::vector<std::string> kept = {"truvex-run-" + live + "-a1b2c3", "truvex-run-Xy12ab"};
        for (const std::string& name : kept) {
            fs::create_directory(root / name);
            WriteFile(root / name / "variant.tx5d", "in use");
        }
        WriteFile(root / ("truvex-run-" + dead + "-file"), "a file");
        WriteFile(folder() / "kept.txt", "kept");
        fs::create_directory_symlink(folder(), root / ("truvex-run-" + dead + "-link"));

        TTemporaryFolder::RemoveStale();
        const std::vector<std::string> left = test::FolderNames(root);
        const std::string liveContent = ReadFile(root / kept[0] / "variant.tx5d");
        for (const std::string& name : left)
            fs::remove_all(root / name);
        std::vector<std::string> expected = {"truvex-run-" + dead + "-file", "truvex-run-" + dead + "-link", kept[0],
                                             kept[1]};
        std::sort(expected.begin(), expected.end());
        QCOMPARE(left, expected);
        QCOMPARE(ReadFile(folder() / "kept.txt"), std::string("kept"));
        QCOMPARE(liveContent, std::string("in use"));
    }

    void currentDirectoryComesBack()
    {
        const fs::path before = fs::current_path();
        {
            const TCurrentDirectory inFolder(folder());
            QCOMPARE(fs::current_path(), fs::canonical(folder()));
        }
        QCOMPARE(fs::current_path(), before);
        QVERIFY_THROWS_EXCEPTION(fs::filesystem_error, TCurrentDirectory(path("missing")));
        QCOMPARE(fs::current_path(), before);
    }

    void loaderLoadsAndFreesTheEngine()
    {
        TDynamicLibrary library;
        QVERIFY(!library.IsLoaded());
        QVERIFY_THROWS_EXCEPTION(EDLLNotOpenError, library.GetProc("_ITRUVEX"));
        library.SetFileName(EngineLibrary);
        library.Load();
        QVERIFY(library.IsLoaded());
        library.Load();  // a second Load keeps the one handle
        QVERIFY(library.GetProc("_ITRUVEX") != nullptr);
        QVERIFY(library.GetProc("ITRUVEX") != nullptr);
        QCOMPARE(library.GetProc("runProject"), nullptr);  // internal names stay hidden
        library.SetFileName("elsewhere.so");  // a new name unloads
        QVERIFY(!library.IsLoaded());
        QVERIFY(!LoadedInProcess(EngineLibrary));
    }

    void loaderFailures_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing file") << "/nonexistent/libTruvex2015_DLL.so" << "Library could not be located";
        QTest::newRow("unresolved symbol") << QString(TRUVEX_STANDIN_DIR "/standin-unresolved/libTruvex2015_DLL.so")
                                           << "Library failed to properly initialize";
        QTest::newRow("not a library") << QString(TRUVEX_STANDIN_DIR "/CTestTestfile.cmake") << "Library is not open";
        QTest::newRow("a folder") << QString(TRUVEX_STANDIN_DIR) << "Library is not open";
    }

    void loaderFailures()
    {
        QFETCH(QString, file);
        QFETCH(QString, message);
        TDynamicLibrary library;
        library.SetFileName(file.toStdString());
        // Load raises the first two; for the others Load stays silent and
        // GetProc tells that the library is not open.
        try {
            library.Load();
            library.GetProc("_ITRUVEX");
            QFAIL("no loader error");
        } catch (const EDLLError& error) {
            QCOMPARE(QString(error.what()), message);
        }
        QVERIFY(!library.IsLoaded());
    }

    // Writers of one name at the same time: exactly one puts its file in
    // place; every other is told the file exists, and leaves nothing.
    void oneOfManyWritersAtOnce()
    {
        constexpr int kWriters = 8;
        for (int round = 0; round < 5; ++round) {
            const fs::path file = path("round" + std::to_string(round) + ".xlsx");
            std::atomic<int> ready = 0;
            std::vector<std::string> outcomes(kWriters);
            std::vector<std::thread> writers;
            for (int w = 0; w < kWriters; ++w)
                writers.emplace_back([&, w] {
                    outcomes[std::size_t(w)] = MessageOf([&] {
                        AtomicOutputFile output(file, TExistingFile::Keep);
                        const std::string text = "writer " + std::to_string(w);
                        output.Write(text.data(), text.size());
                        // All wait, so that they check and commit together.
                        ++ready;
                        while (ready < kWriters)
                            std::this_thread::yield();
                        output.Commit();
                    });
                });
            for (std::thread& writer : writers)
                writer.join();
            const auto winner = std::find(outcomes.begin(), outcomes.end(), "no error");
            QVERIFY(winner != outcomes.end());
            QCOMPARE(std::count(outcomes.begin(), outcomes.end(), "no error"), 1);
            QCOMPARE(std::count(outcomes.begin(), outcomes.end(), file.string() + " exists already; not written over"),
                     kWriters - 1);
            QCOMPARE(ReadFile(file), "writer " + std::to_string(winner - outcomes.begin()));
        }
        QCOMPARE(test::FolderNames(folder()).size(), std::size_t(5));
    }

private:
    fs::path folder() const { return fs::path(dir_->path().toStdString()); }
    fs::path path(const std::string& name) const { return folder() / name; }
    fs::path base() const { return fs::path(base_.path().toStdString()); }
    // The system's temporary folder while the tests run.
    fs::path tempRoot() const { return base() / "tmp"; }

    QTemporaryDir base_;  // made before the temporary folder is changed
    std::unique_ptr<QTemporaryDir> dir_;
};

QTEST_GUILESS_MAIN(PlatformTest)
#include "frontend_platform_test.moc"
