// The design report of a wall: a self-contained HTML document (inline CSS,
// the graphs as inline SVG, no scripts and no outside files) with the
// project summary, the soil profile, the embedment of every designed case,
// the checks of every analysed case, the warnings, the graphs and the
// sources of the methods. The graphs are also given as SVG documents of
// their own, so that a PDF writer can place them as pictures.
#pragma once

#include "truvex/design/project_profile.h"

#include "truvex/design/wall_design.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace truvex::design {

// What the report says about its own making.
struct ReportContext {
    std::string projectFile;      // the name shown
    std::string programVersion;
    std::string dateText;         // as it is to appear
};

struct ReportGraph {
    std::string name;             // "graph-1", ...: the picture's name in the HTML of ImageReference
    std::string caption;          // "Figure 1. ..."
    std::string svg;              // a whole SVG document
    int width = 0;                // pixels
    int height = 0;
};

enum class GraphPlacement {
    InlineSvg,        // the SVG inside the HTML
    ImageReference,   // <img src="NAME"> of the graph's name, for a writer that renders the SVG itself
};

class DesignReport {
public:
    // `projectText` is the text the design was made from.
    DesignReport(const WallDesign& design, std::string_view projectText, const ReportContext& context);

    std::string html(GraphPlacement placement = GraphPlacement::InlineSvg) const;
    const std::vector<ReportGraph>& graphs() const { return graphs_; }
    const std::string& title() const { return title_; }

private:
    // The document between its graphs: piece i, graph i, piece i + 1, ...
    std::vector<std::string> pieces_;
    std::vector<ReportGraph> graphs_;
    std::string title_;
};

// A case as the report names it: "Case 2, long term: its title", "Stage 3".
std::string caseName(ProjectCase::Kind kind, int number, const std::string& title);
std::string caseName(CaseResults::Kind kind, int number, const std::string& title);

// The factors of a safety format that differ from no factor, in words.
std::string factorsText(const SafetyFactors& factors);

// "Rankine", "Coulomb", "lower bound (Lancellotta 2002)".
const char* passiveMethodName(PassiveMethod method);

// The report of a project: "<stem>-design.<format>" beside it, the format
// "html" or "pdf".
std::filesystem::path reportFileFor(const std::filesystem::path& projectFile, const std::string& format);

// Now as a report's date, "2026-05-17 09:30 UTC": in UTC, so that it reads
// the same anywhere.
std::string reportDateNow();

// Text for HTML: &, <, >, " and ' as entities.
std::string htmlEscaped(const std::string& text);

}  // namespace truvex::design
