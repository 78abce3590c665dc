// The whole analysis of a laterally loaded free-head pile in three ways,
// and split into its phases. The pile: a steel pipe 20 m long in ten layers
// of soft clay, Matlock curves generated (50 curves), 200 increments, 50 kN
// at the head. The three ways:
//   in memory          the project's text analysed without any output
//   in memory, texts   the same with the report, plot data and run notes
//                      made as texts in memory
//   through files      the library's entry with a hand-off file, as the
//                      desktop program runs it: project file read, report,
//                      plot data, run notes and scratch files written
// (The fourth, a sweep of variants through truvex-run --sweep, is
// bench/sweep_throughput.sh.)
//
// Prints the median and the best of 200 runs of each measurement, in
// microseconds, wall-clock and processor time of the thread (the latter
// steadier on a machine busy with other work). Phases, in memory without
// outputs:
//   reading     project text read, curve table built from the generated
//               curves (the median of the case's reading less the median
//               generation)
//   generation  p-y curves generated
//   solution    the beam-column iterations
//   writing     report, plot data and run notes made as texts from the
//               values (not part of an analysis without outputs)
#include "truvex/engine.h"

#include "free_format.h"
#include "case_input.h"
#include "model_input.h"
#include "plot_data.h"
#include "py_profile.h"
#include "report.h"
#include "scratch_files.h"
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
#include <sstream>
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
    std::printf("%-18s %9.1f %9.1f   %9.1f %9.1f\n", what, wallMedian, wallBest, processorMedian, processorBest);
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

// One case as an analysis without outputs runs it, timed phase by phase;
// then the writing of the three texts from its values, and its curve
// generation once more on the model just read, to take it off the reading,
// which runs it on the way.
void analysePhases(const std::string& projectText, const truvex::RunRequest& request, PhaseTimings& timings)
{
    truvex::TextOutput none;
    const Instant start;
    std::istringstream project(projectText);
    truvex::FreeFormatReader in(project, "THE PROJECT FILE");
    const std::string title = in.readLine();
    truvex::Control control;
    truvex::readControl(in, control);
    const std::unique_ptr<truvex::CaseModel> model = truvex::prepareCase(in, control, {none, none, &none});
    const Instant read;

    truvex::SolverState state;
    const truvex::Solution solution = truvex::solveWall(*model, state);
    const Instant solved;
    timings.readingWithGeneration.add(start, read);
    timings.solution.add(read, solved);

    truvex::TextOutput report, plot, notes;
    for (truvex::TextOutput* text : {&report, &plot, &notes})
        text->keepText();
    const Instant writingStart;
    const truvex::CaseLine caseLine = truvex::caseLineFor(1, model->control.nstages, title, title);
    const std::time_t now = std::time(nullptr);
    truvex::writeCaseHeader(report, request, caseLine, *std::localtime(&now));
    truvex::writeCaseLine(report, caseLine);
    truvex::writeIterationMonitor(notes, solution.iterationRecords);
    truvex::writeResults(report, *model, solution, truvex::unitLabels(model->control.units));
    truvex::writeEndOfAnalysis(report);
    truvex::writeResultsSection(plot, 1, model->control.unitsCode, solution.stations);
    timings.writing.add(writingStart, Instant());

    const Instant generationStart;
    truvex::generatePyCurves(*model, {});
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
    std::string projectText;
    {
        std::ifstream file(project, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        projectText = text.str();
    }
    truvex::RunRequest request = truvex::requestForProject(project);
    request.workDir = folder;
    const fs::path startFolder = fs::current_path();
    fs::current_path(folder);
    writeHandOff(request);

    Timings bare;
    for (int run = 0; run < kRuns; ++run) {
        const Instant start;
        truvex::analyseProject(projectText);
        bare.add(start, Instant());
    }
    truvex::AnalysisOptions withTexts;
    withTexts.reportText = withTexts.plotDataText = withTexts.runNotesText = true;
    withTexts.request = request;
    Timings texts;
    for (int run = 0; run < kRuns; ++run) {
        const Instant start;
        truvex::analyseProject(projectText, withTexts);
        texts.add(start, Instant());
    }
    // Every run starts without scratch files, as in the fresh working folder
    // the desktop program makes for each run; the outputs are overwritten.
    const fs::path scratchFile = folder / truvex::kCurveFileName;
    Timings files;
    for (int run = 0; run < kRuns; ++run) {
        fs::remove(scratchFile);
        const Instant start;
        _ITRUVEX(truvex::kInterfaceCode);
        files.add(start, Instant());
    }
    PhaseTimings phases;
    for (int run = 0; run < kRuns; ++run)
        analysePhases(projectText, request, phases);

    std::printf("Free-head pile, 20 m in ten soft-clay layers, 50 curves, 200 increments (%d runs)\n", kRuns);
    std::printf("%-18s %9s %9s   %9s %9s   (microseconds)\n", "", "wall med", "best", "cpu med", "best");
    print("in memory", bare);
    print("  reading", median(phases.readingWithGeneration.wall) - median(phases.generation.wall),
          best(phases.readingWithGeneration.wall) - best(phases.generation.wall),
          median(phases.readingWithGeneration.processor) - median(phases.generation.processor),
          best(phases.readingWithGeneration.processor) - best(phases.generation.processor));
    print("  generation", phases.generation);
    print("  solution", phases.solution);
    print("  (writing texts)", phases.writing);
    print("in memory, texts", texts);
    print("through files", files);

    fs::current_path(startFolder);
    fs::remove_all(folder);
    return 0;
}
