// Messages to standard error from runs on several threads at once: every
// line arrives whole, never cut by a line of another run.
#include "console.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace truvex {
namespace {

TEST(Console, LinesOfConcurrentRunsStayWhole)
{
    constexpr int kThreads = 4;
    constexpr int kLinesPerThread = 500;
    // Long enough that a message written in pieces would be cut.
    const auto message = [](int thread) {
        return "     ERROR -- RUN " + std::to_string(thread) + " " + std::string(200, static_cast<char>('A' + thread));
    };
    test::TempDir folder;
    const std::filesystem::path console = folder / "console.txt";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(::open(console.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDERR_FILENO);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                for (int i = 0; i < kLinesPerThread; ++i)
                    writeConsoleLine(message(t));
            });
        for (std::thread& thread : threads)
            thread.join();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));

    std::istringstream lines(test::readFile(console));
    std::vector<int> counts(kThreads, 0);
    for (std::string line; std::getline(lines, line);) {
        const int thread = line.size() > 20 ? line.back() - 'A' : -1;
        ASSERT_TRUE(thread >= 0 && thread < kThreads && line == message(thread)) << line;
        ++counts[static_cast<std::size_t>(thread)];
    }
    EXPECT_EQ(counts, std::vector<int>(kThreads, kLinesPerThread));
}

}  // namespace
}  // namespace truvex
