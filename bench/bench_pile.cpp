// The whole analysis of a laterally loaded free-head pile, as the desktop
// program runs it (the library's entry with a hand-off file), and the same
// analysis split into its phases. The pile: a steel pipe 20 m long in ten
// layers of soft clay, Matlock curves generated (50 curves), 200 increments,
// 50 kN at the head; report, plot data and run notes written.
//
// Prints the median and the best of 200 runs of each measurement, in
// microseconds, wall-clock and processor time of the thread (the latter
// steadier on a machine busy with other work). Phases, each including the
// report lines it writes:
//   reading     project file read and echoed, curve table and plot-data
//               curves built from the generated curves (the median of the
//               case's reading less the median generation)
//   generation  p-y curves generated, printed and written to the curve file
//   solution    the beam-column iterations with their monitor lines
//   writing     results table, plot-data results and the files closed
#include "truvex/engine.h"

#include "free_format.h"
#include "model_input.h"
#include "plot_data.h"
#include "py_profile.h"
#include "report.h"
#include "run_notes.h"
#include "text_output.h"
#include "wall_solver.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

extern "C" std::int32_t _ITRUVEX(std::int32_t interfaceCode);

namespace {

namespace fs = std::filesystem;

constexpr int kRuns = 200;
constexpr const char* kProjectName = "free-head-pile-soft-clay-si";

// A moment on both clocks: wall-clock time and processor time of the
// calling thread (the latter steadier on a machine busy with other work).
struct Instant {
    std::chrono::steady_clock::time_point wall = std::chrono::steady_clock::now();
    std::chrono::nanoseconds processor = threadTime();

    static std::chrono::nanoseconds threadTime()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
    }
};

double microseconds(std::chrono::nanoseconds elapsed) { return std::chrono::duration<double, std::micro>(elapsed).count(); }

// Samples of one measurement in microseconds.
struct Timings {
    std::vector<double> wall;
    std::vector<double> processor;

    void add(const Instant& from, const Instant& to)
    {
        wall.push_back(microseconds(to.wall - from.wall));
        processor.push_back(microseconds(to.processor - from.processor));
    }
};

double median(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

double best(const std::vector<double>& samples) { return *std::min_element(samples.begin(), samples.end()); }

void print(const char* what, double wallMedian, double wallBest, double processorMedian, double processorBest)
{
    std::printf("%-16s %9.1f %9.1f   %9.1f %9.1f\n", what, wallMedian, wallBest, processorMedian, processorBest);
}

void print(const char* what, const Timings& timings)
{
    print(what, median(timings.wall), best(timings.wall), median(timings.processor), best(timings.processor));
}

void writeHandOff(const truvex::RunRequest& request)
{
    std::ofstream names("NAMES.dat", std::ios::binary);
    names << truvex::kVersionText << "\nBenchmark\nFree-head pile\n1\n"
          << request.projectFile.string() << '\n' << request.reportFile.string() << '\n'
          << request.plotFile.string() << '\n' << request.notesFile.string() << '\n';
}

struct PhaseTimings {
    Timings readingWithGeneration, generation, solution, writing;
};

// One case as the run analyses it, timed phase by phase; then its curve
// generation once more on the model just read, to take it off the reading,
// which runs it on the way.
void analysePhases(const truvex::RunRequest& request, PhaseTimings& timings)
{
    auto model = std::make_unique<truvex::CaseModel>();
    const Instant start;
    Instant read, solved;
    {
        truvex::TextOutput report(request.reportFile), plot(request.plotFile), notes(request.notesFile);
        std::ifstream project(request.projectFile, std::ios::binary);
        truvex::FreeFormatReader in(project, "THE PROJECT FILE");
        const std::string title = in.readLine();
        truvex::readControl(in, model->control);
        const truvex::CaseLine caseLine = truvex::caseLineFor(1, model->control.nstages, title, title);
        const std::time_t now = std::time(nullptr);
        truvex::writeCaseHeader(report, request, caseLine, *std::localtime(&now));
        truvex::CaseReader(in, report, plot, *model, request.workDir, &notes).readRest();
        read = Instant();

        truvex::SolverState state;
        const truvex::Solution solution = truvex::solveWall(*model, state);
        solved = Instant();

        truvex::writeIterationMonitor(notes, solution.iterationRecords);
        truvex::writeCaseLine(report, caseLine);
        truvex::writeResults(report, *model, solution, truvex::unitLabels(model->control.units));
        truvex::writeEndOfAnalysis(report);
        truvex::writeResultsSection(plot, 1, model->control.unitsCode, solution.stations);
    }
    timings.readingWithGeneration.add(start, read);
    timings.solution.add(read, solved);
    timings.writing.add(solved, Instant());

    truvex::TextOutput report(request.workDir / "generation-report.txt");
    std::filesystem::remove(request.workDir / truvex::kCurveFileName);
    const Instant generationStart;
    truvex::generatePyCurves(*model, {}, request.workDir / truvex::kCurveFileName, report);
    timings.generation.add(generationStart, Instant());
}

}  // namespace

int main()
{
    const fs::path folder = fs::temp_directory_path() / "truvex-bench-pile";
    fs::create_directories(folder);
    const fs::path project = folder / (std::string(kProjectName) + ".tx5d");
    fs::copy_file(fs::path(TRUVEX_BENCH_DIR) / (std::string(kProjectName) + ".tx5d"), project,
                  fs::copy_options::overwrite_existing);
    truvex::RunRequest request = truvex::requestForProject(project);
    request.workDir = folder;
    const fs::path startFolder = fs::current_path();
    fs::current_path(folder);
    writeHandOff(request);

    // Every run starts without scratch files, as in the fresh working folder
    // the desktop program makes for each run; the outputs are overwritten.
    const fs::path scratchFile = folder / truvex::kCurveFileName;
    Timings whole;
    for (int run = 0; run < kRuns; ++run) {
        fs::remove(scratchFile);
        const Instant start;
        _ITRUVEX(truvex::kInterfaceCode);
        whole.add(start, Instant());
    }
    PhaseTimings phases;
    for (int run = 0; run < kRuns; ++run) {
        fs::remove(scratchFile);
        analysePhases(request, phases);
    }

    std::printf("Free-head pile, 20 m in ten soft-clay layers, 50 curves, 200 increments (%d runs)\n", kRuns);
    std::printf("%-16s %9s %9s   %9s %9s   (microseconds)\n", "", "wall med", "best", "cpu med", "best");
    print("whole analysis", whole);
    print("  reading", median(phases.readingWithGeneration.wall) - median(phases.generation.wall),
          best(phases.readingWithGeneration.wall) - best(phases.generation.wall),
          median(phases.readingWithGeneration.processor) - median(phases.generation.processor),
          best(phases.readingWithGeneration.processor) - best(phases.generation.processor));
    print("  generation", phases.generation);
    print("  solution", phases.solution);
    print("  writing", phases.writing);

    fs::current_path(startFolder);
    fs::remove_all(folder);
    return 0;
}
