// Mutation campaign: mutated copies of the bundled examples through the
// engine and through the older-layout conversion, counting how each run
// ended. A crash or sanitizer report stops the program (the input is left
// as "current.*" in the work folder); a run over the time limit, a
// completed run whose files hold NaN or Infinity, or a failed conversion
// that wrote any file, is counted and listed.
//
//   mutation_campaign EXAMPLES_DIR COUNT [SEED]
//
// Not a test: run it by hand under the sanitizer build.
#include "convert.h"
#include "truvex/engine.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kTimeLimitSeconds = 10.0;

std::string readFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void writeFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::string joinLines(const std::vector<std::string>& lines, const std::string& end)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + end;
    return text;
}

const char* const kHostileNumbers[] = {"1E19",  "-1E19", "4.9E-324", "1E-300", "0",   "-1",       "1000000000",
                                       "2147483648", "99999999999999999999", "NaN", "1E20", "-0", "3",
                                       "7",     "9",     "1E-12",    "-1E-300", "5",  "400",     "1e308"};

// Where the numbers of `line` stand: runs of digits, signs, points and
// exponent letters that hold a digit. (A scan, not std::regex, whose
// recursion overflows the stack on the long lines the mutations make.)
std::vector<std::pair<std::size_t, std::size_t>> numberSpans(const std::string& line)
{
    auto isNumberChar = [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'E' ||
               c == 'e' || c == 'D' || c == 'd';
    };
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    for (std::size_t i = 0; i < line.size();) {
        if (!isNumberChar(line[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        bool digit = false;
        for (; end < line.size() && isNumberChar(line[end]); ++end)
            digit = digit || std::isdigit(static_cast<unsigned char>(line[end]));
        if (digit)
            spans.emplace_back(i, end - i);
        i = end;
    }
    return spans;
}

// One mutation of `text`, chosen by `random`.
std::string mutate(std::string text, std::mt19937_64& random)
{
    auto pick = [&random](std::size_t size) { return size == 0 ? 0 : static_cast<std::size_t>(random() % size); };
    std::vector<std::string> lines = splitLines(text);
    if (lines.empty())
        return text;
    switch (random() % 10) {
    case 0:
    case 1:
    case 2: {   // a number replaced by a hostile one
        std::string& line = lines[pick(lines.size())];
        const std::vector<std::pair<std::size_t, std::size_t>> spans = numberSpans(line);
        if (!spans.empty()) {
            const auto [at, length] = spans[pick(spans.size())];
            line.replace(at, length, kHostileNumbers[pick(std::size(kHostileNumbers))]);
        }
        return joinLines(lines, "\r\n");
    }
    case 3:
        lines.erase(lines.begin() + static_cast<long>(pick(lines.size())));
        return joinLines(lines, "\r\n");
    case 4: {
        const std::size_t at = pick(lines.size());
        lines.insert(lines.begin() + static_cast<long>(at), lines[at]);
        return joinLines(lines, "\r\n");
    }
    case 5:
        std::swap(lines[pick(lines.size())], lines[pick(lines.size())]);
        return joinLines(lines, "\r\n");
    case 6:
        return text.substr(0, pick(text.size()));
    case 7: {   // stray bytes, control characters included
        std::string bytes;
        for (std::size_t n = 1 + pick(8); n > 0; --n)
            bytes += static_cast<char>(random() % 256);
        text.insert(pick(text.size()), bytes);
        return text;
    }
    case 8:
        return joinLines(lines, random() % 2 ? "\r" : "\n");
    default: {
        std::string& line = lines[pick(lines.size())];
        line += std::string(random() % 4 == 0 ? 70000 : 200, random() % 2 ? ' ' : '9');
        return joinLines(lines, "\r\n");
    }
    }
}

// "nan" or "inf" (any case) standing as a number would: after a blank,
// comma or sign, and not followed by a letter other than "inity".
bool holdsNonFinite(const std::string& text)
{
    std::string lower = text;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const std::string word : {"nan", "inf"})
        for (std::size_t at = lower.find(word); at != std::string::npos; at = lower.find(word, at + 1)) {
            const bool startsItem = at == 0 || std::string(" \t\n\r,+-").find(lower[at - 1]) != std::string::npos;
            std::size_t end = at + 3;
            if (word == "inf" && lower.compare(end, 5, "inity") == 0)
                end += 5;
            const bool endsItem = end == lower.size() || !std::isalpha(static_cast<unsigned char>(lower[end]));
            if (startsItem && endsItem)
                return true;
        }
    return false;
}

struct Tally {
    long runs = 0;
    long completed = 0;
    long inputErrors = 0;
    long fileErrors = 0;
    long overLimit = 0;
    long nonFiniteCompleted = 0;
    long nonFiniteAny = 0;
    double slowest = 0;
    long converted = 0;
    long convertRefused = 0;
    long convertRuns = 0;
    long convertOverLimit = 0;
    long convertWroteOnFailure = 0;
    double convertSlowest = 0;
};

// Aborts the campaign when one run takes far beyond the limit: a hang.
class Watchdog {
public:
    Watchdog()
        : thread_([this] {
              while (!stop_) {
                  std::this_thread::sleep_for(std::chrono::milliseconds(500));
                  const auto started = started_.load();
                  if (started != Clock::time_point{} && Clock::now() - started > std::chrono::seconds(120)) {
                      std::cerr << "HANG: a run took over 120 s; its input is current.* in the work folder\n";
                      std::abort();
                  }
              }
          })
    {
    }
    ~Watchdog()
    {
        stop_ = true;
        thread_.join();
    }
    void start() { started_ = Clock::now(); }
    double stop()
    {
        const double seconds = std::chrono::duration<double>(Clock::now() - started_.load()).count();
        started_ = Clock::time_point{};
        return seconds;
    }

private:
    std::atomic<Clock::time_point> started_{};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: mutation_campaign EXAMPLES_DIR COUNT [SEED]\n";
        return 2;
    }
    std::vector<std::string> examples;
    for (const auto& entry : fs::directory_iterator(argv[1]))
        if (entry.path().extension() == ".tx5d")
            examples.push_back(readFile(entry.path()));
    std::sort(examples.begin(), examples.end());
    const long count = std::atol(argv[2]);
    const unsigned long long seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 19;

    std::string pattern = (fs::temp_directory_path() / "truvex-campaign-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return 1;
    const fs::path folder = pattern;
    std::cout << "work folder " << folder << ", " << examples.size() << " examples, seed " << seed << '\n';

    Tally tally;
    Watchdog watchdog;
    const auto begin = Clock::now();
    for (long i = 0; i < count; ++i) {
        std::mt19937_64 random(seed * 1000003ULL + static_cast<unsigned long long>(i));
        std::string text = examples[static_cast<std::size_t>(i) % examples.size()];
        for (int m = 1 + static_cast<int>(random() % 3); m > 0; --m)
            text = mutate(text, random);

        // Through the engine.
        const fs::path project = folder / "current.tx5d";
        writeFile(project, text);
        truvex::RunRequest request = truvex::requestForProject(project);
        request.workDir = folder;
        watchdog.start();
        const truvex::RunSummary summary = truvex::runProject(request);
        const double seconds = watchdog.stop();
        ++tally.runs;
        tally.slowest = std::max(tally.slowest, seconds);
        if (seconds > kTimeLimitSeconds) {
            ++tally.overLimit;
            writeFile(folder / ("slow-" + std::to_string(i) + ".tx5d"), text);
        }
        const bool nonFinite = holdsNonFinite(readFile(request.reportFile) + readFile(request.plotFile));
        tally.nonFiniteAny += nonFinite;
        switch (summary.status) {
        case truvex::RunSummary::Status::Completed:
            ++tally.completed;
            if (nonFinite) {
                ++tally.nonFiniteCompleted;
                writeFile(folder / ("nonfinite-" + std::to_string(i) + ".tx5d"), text);
            }
            break;
        case truvex::RunSummary::Status::InputError: ++tally.inputErrors; break;
        case truvex::RunSummary::Status::FileError: ++tally.fileErrors; break;
        }

        // Through the conversion of an older layout, in a folder of its own:
        // a conversion that fails must leave the input alone in it.
        const fs::path convertFolder = folder / "convert";
        fs::create_directories(convertFolder);
        const fs::path older = convertFolder / "current.tx4d";
        writeFile(older, text);
        std::vector<std::string> arguments;
        // Mostly read as the layout the examples have, so that the mutations
        // reach past the first records; sometimes as an older one.
        arguments = {"--layout", std::to_string(random() % 4 != 0 ? 1 : 2 + random() % 4)};
        arguments.push_back(older.string());
        std::ostringstream out, err;
        watchdog.start();
        const int status = truvex::convertMain(arguments, out, err);
        const double convertSeconds = watchdog.stop();
        ++tally.convertRuns;
        tally.convertSlowest = std::max(tally.convertSlowest, convertSeconds);
        tally.convertOverLimit += convertSeconds > kTimeLimitSeconds;
        (status == 0 ? tally.converted : tally.convertRefused) += 1;
        if (status != 0 && tally.convertRefused <= 5)
            std::cout << "conversion refused: " << err.str();
        if (status != 0 && std::distance(fs::directory_iterator(convertFolder), fs::directory_iterator()) != 1) {
            ++tally.convertWroteOnFailure;
            writeFile(folder / ("wrote-on-failure-" + std::to_string(i) + ".tx4d"), text);
        }
        fs::remove_all(convertFolder);
        if ((i + 1) % 1000 == 0)
            std::cout << i + 1 << " projects, " << std::chrono::duration<double>(Clock::now() - begin).count()
                      << " s" << std::endl;
    }

    std::cout << "engine runs " << tally.runs << ": completed " << tally.completed << ", input errors "
              << tally.inputErrors << ", file errors " << tally.fileErrors << "; slowest " << tally.slowest
              << " s; over " << kTimeLimitSeconds << " s: " << tally.overLimit << "; NaN/Infinity in a completed run: "
              << tally.nonFiniteCompleted << " (in any run: " << tally.nonFiniteAny << ")\n"
              << "conversions " << tally.convertRuns << ": converted " << tally.converted << ", refused "
              << tally.convertRefused << "; slowest " << tally.convertSlowest << " s; over " << kTimeLimitSeconds
              << " s: " << tally.convertOverLimit << "; failed but wrote a file: " << tally.convertWroteOnFailure
              << '\n';
    return tally.overLimit + tally.nonFiniteCompleted + tally.convertOverLimit + tally.convertWroteOnFailure == 0 ? 0
                                                                                                                : 1;
}
