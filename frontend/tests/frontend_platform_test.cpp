// The atomic output file: complete or absent, never through a link or into
// a special file, and "not written over" that holds between writers at the
// same time.
#include "output_file_support.h"
#include "platform/AtomicOutputFile.h"

#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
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

}  // namespace

class PlatformTest : public QObject {
    Q_OBJECT

private slots:
    // A fresh folder for every test and data row.
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }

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
                 file.string() + " cannot be written: No such file or directory");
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

    std::unique_ptr<QTemporaryDir> dir_;
};

QTEST_GUILESS_MAIN(PlatformTest)
#include "frontend_platform_test.moc"
