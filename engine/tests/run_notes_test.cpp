#include "run_notes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace truvex {
namespace {

std::string writtenMonitor(const std::vector<IterationRecord>& records)
{
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "truvex_run_notes_test.txt";
    {
        TextOutput notes(path);
        writeIterationMonitor(notes, records);
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    in.close();
    std::filesystem::remove(path);
    return text.str();
}

// The heading, then one line per iteration with the off-curve flag, the
// count of stations not closed and the deflections of stations 1 to 5.
TEST(RunNotes, IterationMonitorLines)
{
    const std::vector<IterationRecord> records = {
        {1, false, 21, {0.5, -1.25E-3, 12.5, 0, -3.0E+7}},
        {2, true, 0, {1, 2, 3, 4, 5}},
    };
    EXPECT_EQ(writtenMonitor(records), "\n\n\n"
                                       "     ITERATION MONITOR DATA\n"
                                       "     ----------------------\n"
                                       "      1       NO         21   0.500E+00-0.125E-02 0.125E+02 0.000E+00-0.300E+08\n"
                                       "      2       YES         0   0.100E+01 0.200E+01 0.300E+01 0.400E+01 0.500E+01\n");
}

}  // namespace
}  // namespace truvex
