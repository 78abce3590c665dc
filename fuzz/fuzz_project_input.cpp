// Any bytes as a project file: the engine must end every run normally, and
// an analysis of the same bytes in memory must end the same way, with the
// same texts as the files (the date and time line aside) and the same
// results without any outputs.
#include "truvex/engine.h"

#include "fuzz_folder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string fileText(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The report without the text of its date and time lines.
std::string withoutDates(std::string report)
{
    const std::string dateLine = "\n               Date:  ";
    for (std::size_t at = report.find(dateLine); at != std::string::npos; at = report.find(dateLine, at + 1)) {
        const std::size_t start = at + dateLine.size();
        report.erase(start, report.find('\n', start) - start);
    }
    return report;
}

bool sameResults(const truvex::RunSummary& a, const truvex::RunSummary& b)
{
    if (a.status != b.status || a.message != b.message || a.casesRun != b.casesRun || a.cases.size() != b.cases.size())
        return false;
    for (std::size_t c = 0; c < a.cases.size(); ++c) {
        const auto& s = a.cases[c].stations;
        const auto& t = b.cases[c].stations;
        if (s.size() != t.size() || a.cases[c].iterations != b.cases[c].iterations)
            return false;
        for (std::size_t j = 0; j < s.size(); ++j)
            if (!(s[j].deflection == t[j].deflection && s[j].moment == t[j].moment && s[j].shear == t[j].shear))
                return false;
    }
    return true;
}

void require(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::filesystem::path folder = truvex::fuzz::makeInputFolder("truvex-fuzz");
    const std::filesystem::path project = folder / "input.tx5d";
    const std::string text(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream file(project, std::ios::binary | std::ios::trunc);
        file << text;
    }
    truvex::RunRequest request = truvex::requestForProject(project);
    request.workDir = folder;
    const truvex::RunSummary files = truvex::runProject(request);

    truvex::AnalysisOptions options;
    options.request = request;
    require(sameResults(truvex::analyseProject(text, options).summary, files));
    options.reportText = options.plotDataText = options.runNotesText = true;
    const truvex::Analysis texts = truvex::analyseProject(text, options);
    require(sameResults(texts.summary, files));
    require(withoutDates(texts.reportText) == withoutDates(fileText(request.reportFile)));
    require(texts.plotDataText == fileText(request.plotFile));
    require(texts.runNotesText == fileText(request.notesFile));
    return 0;
}
