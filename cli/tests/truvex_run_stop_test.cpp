// truvex-run stopped from outside: a stop signal lets the analyses under
// way finish and starts no new one; a kill at any moment, once the next run
// has cleared away its leftovers, leaves every project with outputs of one
// run and nothing temporary behind.
#include "platform/TemporaryFolder.h"
#include "truvex_run_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <random>
#include <regex>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

using namespace truvex::testing_support;
using Clock = std::chrono::steady_clock;

// Starts truvex-run with `arguments` and TMPDIR set to `tmp`, its standard
// output and standard error on the descriptors given.
pid_t startRunner(const std::vector<std::string>& arguments, const fs::path& tmp, int out, int err)
{
    std::vector<std::string> words = {TRUVEX_RUN};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<std::string> settings = {"TMPDIR=" + tmp.string()};
    for (char** setting = environ; *setting; ++setting)
        if (!std::string_view(*setting).starts_with("TMPDIR="))
            settings.emplace_back(*setting);
    std::vector<char*> envp;
    for (std::string& setting : settings)
        envp.push_back(setting.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err, STDERR_FILENO);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, TRUVEX_RUN, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(failed, 0);
    return failed == 0 ? pid : -1;
}

int waitFor(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

// A call of truvex-run with its output and error text kept in files.
struct Call {
    int status = 0;   // as waitpid gives it
    std::string output;
    std::string errors;
};

// Runs truvex-run; with `signal`, sends it that signal `delay` after the
// start.
Call callRunner(const std::vector<std::string>& arguments, const fs::path& tmp, const fs::path& logs,
                int signal = 0, std::chrono::microseconds delay = {})
{
    const fs::path outFile = logs / "out.txt", errFile = logs / "err.txt";
    const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const pid_t pid = startRunner(arguments, tmp, out, err);
    close(out);
    close(err);
    Call call;
    if (pid < 0)
        return call;
    if (signal != 0) {
        std::this_thread::sleep_for(delay);
        kill(pid, signal);
    }
    call.status = waitFor(pid);
    call.output = readFile(outFile);
    call.errors = readFile(errFile);
    return call;
}

std::string statusText(int status)
{
    if (WIFSIGNALED(status))
        return "ended by signal " + std::to_string(WTERMSIG(status));
    return "exit status " + std::to_string(WEXITSTATUS(status));
}

std::size_t count(const std::string& text, const std::string& part)
{
    std::size_t found = 0;
    for (std::size_t at = 0; (at = text.find(part, at)) != std::string::npos; at += part.size())
        ++found;
    return found;
}

// "stopped by SIGTERM: 3 of 8 files analysed, 5 not": the 3; -1 when the
// line is missing or its numbers do not add up to `files`.
long analysedBeforeStop(const std::string& errors, const char* signalName, std::size_t files)
{
    const std::regex line(std::string("truvex-run: stopped by ") + signalName +
                          ": ([0-9]+) of ([0-9]+) files analysed, ([0-9]+) not");
    std::smatch match;
    if (!std::regex_search(errors, match, line))
        return -1;
    const long analysed = std::stol(match[1]), total = std::stol(match[2]), left = std::stol(match[3]);
    return total == static_cast<long>(files) && analysed + left == total ? analysed : -1;
}

std::vector<std::string> projectArguments(const fs::path& folder, std::size_t projects)
{
    std::vector<std::string> arguments;
    for (std::size_t p = 0; p < projects; ++p)
        arguments.push_back((folder / ("p" + std::to_string(p) + ".tx5d")).string());
    return arguments;
}

// Every call must leave its temporary folder empty.
void expectNoLeftovers(const fs::path& tmp)
{
    for (const auto& entry : fs::directory_iterator(tmp))
        ADD_FAILURE() << "left in the temporary folder: " << entry.path().filename();
}

struct StopCase {
    int signal;
    const char* name;
};

void PrintTo(const StopCase& c, std::ostream* out) { *out << c.name; }

class StopSignal : public testing::TestWithParam<StopCase> {};

// Standard output is a pipe of one page that the test leaves unread: the
// program blocks on its outcome lines a few dozen files in, which is where
// the signal reaches it. It must finish the files under way, start no
// other, have printed a line for every file analysed and say how far it got.
TEST_P(StopSignal, FinishesTheFilesUnderWayAndStartsNoOther)
{
    constexpr std::size_t kProjects = 150;
    const truvex::TTemporaryFolder folder, tmp;
    for (std::size_t p = 0; p < kProjects; ++p)
        writeFile(folder.Path() / ("p" + std::to_string(p) + ".tx5d"), exampleProject());
    int pipeEnds[2];
    ASSERT_EQ(pipe2(pipeEnds, O_CLOEXEC), 0);
    fcntl(pipeEnds[0], F_SETPIPE_SZ, 4096);
    const fs::path errFile = folder.Path() / "err.txt";
    const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const pid_t pid = startRunner(projectArguments(folder.Path(), kProjects), tmp.Path(), pipeEnds[1], err);
    close(pipeEnds[1]);
    close(err);
    ASSERT_GT(pid, 0);

    // Blocked once the unread output stops growing.
    int unread = 0, steadyPolls = 0;
    for (const auto start = Clock::now(); steadyPolls < 10 && Clock::now() - start < std::chrono::seconds(60);) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        int now = 0;
        ioctl(pipeEnds[0], FIONREAD, &now);
        steadyPolls = now > 0 && now == unread ? steadyPolls + 1 : 0;
        unread = now;
    }
    kill(pid, GetParam().signal);
    std::string output;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<std::size_t>(n));
    close(pipeEnds[0]);
    const int status = waitFor(pid);

    const std::string errors = readFile(errFile);
    fs::remove(errFile);
    ASSERT_TRUE(WIFEXITED(status)) << statusText(status);
    EXPECT_EQ(WEXITSTATUS(status), 128 + GetParam().signal) << errors;
    const long analysed = analysedBeforeStop(errors, GetParam().name, kProjects);
    ASSERT_GT(analysed, 0) << errors;
    EXPECT_LT(analysed, static_cast<long>(kProjects)) << errors;
    EXPECT_EQ(count(output, " case analysed; report "), static_cast<std::size_t>(analysed)) << output;
    // Analysed means every output written; the others were never started.
    for (std::size_t p = 0; p < kProjects; ++p) {
        const fs::path project = folder.Path() / ("p" + std::to_string(p) + ".tx5d");
        const bool reported = output.find(project.string() + ": 1 case analysed") != std::string::npos;
        for (const char* extension : {".tx5o", ".tx5p", ".tx5r"})
            EXPECT_EQ(fs::exists(fs::path(project).replace_extension(extension)), reported) << project << extension;
    }
    EXPECT_EQ(temporaryLeftovers(folder.Path()), std::vector<std::string>{});
    expectNoLeftovers(tmp.Path());
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignal,
                         testing::Values(StopCase{SIGTERM, "SIGTERM"}, StopCase{SIGINT, "SIGINT"},
                                         StopCase{SIGHUP, "SIGHUP"}),
                         [](const testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

// The outputs of one run of a project (report, plot data, run notes, JSON),
// the date and time masked.
constexpr const char* kOutputExtensions[] = {".tx5o", ".tx5p", ".tx5r", ".json"};
using OutputSet = std::array<std::string, 4>;

std::string masked(const std::string& text)
{
    return std::regex_replace(text, std::regex(" *Date: .*Time: .*"), "<date and time>");
}

OutputSet outputsOf(const fs::path& project)
{
    OutputSet outputs;
    for (std::size_t k = 0; k < outputs.size(); ++k)
        outputs[k] = masked(readFile(fs::path(project).replace_extension(kOutputExtensions[k])));
    return outputs;
}

// Kills truvex-run at random moments: SIGKILL, SIGTERM and SIGINT in turn.
// The seed is printed with every failure; TRUVEX_KILL_SEED repeats it.
class KilledAtRandom : public testing::Test {
protected:
    void SetUp() override
    {
        const char* given = std::getenv("TRUVEX_KILL_SEED");
        seed_ = given ? std::strtoull(given, nullptr, 10) : std::random_device{}();
        random_.seed(seed_);
    }

    std::chrono::microseconds randomDelay(Clock::duration wholeCall)
    {
        const auto longest = std::chrono::duration_cast<std::chrono::microseconds>(wholeCall * 3 / 2);
        return std::chrono::microseconds(
            std::uniform_int_distribution<std::int64_t>(0, longest.count())(random_));
    }

    static constexpr int kSignals[] = {SIGKILL, SIGTERM, SIGINT};
    static constexpr const char* kSignalNames[] = {"SIGKILL", "SIGTERM", "SIGINT"};

    std::uint64_t seed_ = 0;
    std::mt19937_64 random_;
};

// Several projects analysed in one call, each given the other of two
// inputs from one call to the next, so that a mixed set would show.
TEST_F(KilledAtRandom, BatchLeavesEveryProjectOutputsOfOneRun)
{
    constexpr std::size_t kProjects = 8;
    constexpr int kKills = 30;
    const std::string inputs[2] = {exampleProject("cantilever-sheet-pile-si.tx5d"),
                                   exampleProject("bored-pile-wall-seven-soil-types-si.tx5d")};
    const truvex::TTemporaryFolder folder, tmp, logs;
    std::vector<std::string> arguments = projectArguments(folder.Path(), kProjects);
    arguments.insert(arguments.begin(), "--json");
    const auto giveInputs = [&](int turn) {
        for (std::size_t p = 0; p < kProjects; ++p)
            writeFile(folder.Path() / ("p" + std::to_string(p) + ".tx5d"), inputs[(p + turn) % 2]);
    };

    // The outputs of each project from each input.
    std::vector<std::array<OutputSet, 2>> reference(kProjects);
    Clock::duration wholeCall{};
    for (int turn = 0; turn < 2; ++turn) {
        giveInputs(turn);
        const auto start = Clock::now();
        const Call call = callRunner(arguments, tmp.Path(), logs.Path());
        wholeCall = std::max(wholeCall, Clock::now() - start);
        ASSERT_EQ(call.status, 0) << call.output << call.errors;
        for (std::size_t p = 0; p < kProjects; ++p)
            reference[p][(p + turn) % 2] = outputsOf(folder.Path() / ("p" + std::to_string(p) + ".tx5d"));
    }

    for (int kill = 0; kill < kKills; ++kill) {
        const int signal = kSignals[kill % 3];
        const auto delay = randomDelay(wholeCall);
        SCOPED_TRACE("seed " + std::to_string(seed_) + " (TRUVEX_KILL_SEED), kill " + std::to_string(kill) + ": " +
                     kSignalNames[kill % 3] + " after " + std::to_string(delay.count()) + " us");
        giveInputs(kill);
        const Call call = callRunner(arguments, tmp.Path(), logs.Path(), signal, delay);
        if (signal == SIGKILL) {
            // Each file whole; the three files of the engine one set, or
            // the commit record that lets the next run finish the set.
            for (std::size_t p = 0; p < kProjects; ++p) {
                const fs::path project = folder.Path() / ("p" + std::to_string(p) + ".tx5d");
                const OutputSet found = outputsOf(project);
                for (std::size_t k = 0; k < found.size(); ++k)
                    EXPECT_TRUE(found[k] == reference[p][0][k] || found[k] == reference[p][1][k])
                        << "p" << p << kOutputExtensions[k] << " is not whole";
                const auto engineSetOf = [&](std::size_t input) {
                    return std::equal(found.begin(), found.begin() + 3, reference[p][input].begin());
                };
                EXPECT_TRUE(engineSetOf(0) || engineSetOf(1) ||
                            fs::exists(fs::path(project).replace_extension(".tx5o.commit")))
                    << "p" << p << ": a mixed set without a commit record";
            }
            // The next run clears away what the killed one left.
            const Call next = callRunner(arguments, tmp.Path(), logs.Path());
            ASSERT_EQ(next.status, 0) << next.output << next.errors;
        } else if (WIFEXITED(call.status) && WEXITSTATUS(call.status) == 128 + signal) {
            const long analysed = analysedBeforeStop(call.errors, kSignalNames[kill % 3], kProjects);
            ASSERT_GE(analysed, 0) << call.errors;
            EXPECT_EQ(count(call.output, " case analysed; report ") + count(call.output, " cases analysed; report "),
                      static_cast<std::size_t>(analysed))
                << call.output;
        } else {
            // Done before the signal came, or ended by it before the
            // program had started to listen.
            EXPECT_TRUE(call.status == 0 || (WIFSIGNALED(call.status) && WTERMSIG(call.status) == signal))
                << statusText(call.status) << "\n" << call.output << call.errors;
        }
        for (std::size_t p = 0; p < kProjects; ++p) {
            const OutputSet found = outputsOf(folder.Path() / ("p" + std::to_string(p) + ".tx5d"));
            EXPECT_TRUE(found == reference[p][0] || found == reference[p][1])
                << "p" << p << ": the report, plot data, run notes and JSON file are not of one run";
        }
        EXPECT_EQ(temporaryLeftovers(folder.Path()), std::vector<std::string>{});
        expectNoLeftovers(tmp.Path());
        if (HasFailure())
            return;
    }
}

#ifdef TRUVEX_WITH_SWEEP
// A sweep's table is whole or absent, whatever stops it.
TEST_F(KilledAtRandom, SweepLeavesTheWholeTableOrNone)
{
    constexpr int kKills = 15;
    const truvex::TTemporaryFolder folder, tmp, logs;
    const fs::path project = folder.Path() / "sand.tx5d", table = folder.Path() / "table.csv";
    writeFile(project, exampleProject("cantilever-sheet-pile-sand-english.tx5d"));
    const std::vector<std::string> arguments = {"--sweep", "increments=48:80:4", "--output", table.string(),
                                                project.string()};
    const auto start = Clock::now();
    const Call first = callRunner(arguments, tmp.Path(), logs.Path());
    const Clock::duration wholeCall = Clock::now() - start;
    ASSERT_EQ(first.status, 0) << first.output << first.errors;
    const std::string reference = readFile(table);

    for (int kill = 0; kill < kKills; ++kill) {
        const int signal = kSignals[kill % 3];
        const auto delay = randomDelay(wholeCall);
        SCOPED_TRACE("seed " + std::to_string(seed_) + " (TRUVEX_KILL_SEED), kill " + std::to_string(kill) + ": " +
                     kSignalNames[kill % 3] + " after " + std::to_string(delay.count()) + " us");
        fs::remove(table);
        const Call call = callRunner(arguments, tmp.Path(), logs.Path(), signal, delay);
        if (signal == SIGKILL) {
            if (!fs::exists(table)) {
                const Call next = callRunner(arguments, tmp.Path(), logs.Path());
                ASSERT_EQ(next.status, 0) << next.output << next.errors;
            }
        } else if (WIFEXITED(call.status) && WEXITSTATUS(call.status) == 128 + signal) {
            EXPECT_NE(call.errors.find(std::string("truvex-run: stopped by ") + kSignalNames[kill % 3]),
                      std::string::npos)
                << call.errors;
            EXPECT_NE(call.errors.find("no table written"), std::string::npos) << call.errors;
            EXPECT_FALSE(fs::exists(table));
        } else {
            EXPECT_TRUE(call.status == 0 || (WIFSIGNALED(call.status) && WTERMSIG(call.status) == signal))
                << statusText(call.status) << "\n" << call.output << call.errors;
        }
        if (fs::exists(table)) {
            EXPECT_EQ(readFile(table), reference);
        }
        EXPECT_EQ(temporaryLeftovers(folder.Path()), std::vector<std::string>{});
        expectNoLeftovers(tmp.Path());
        if (HasFailure())
            return;
    }
}
#endif

}  // namespace
