// TDesignCheckWindow ("Design Check"): the design of the analysed wall in a
// child window: the verdict, the embedment of the designed cases, the checks
// with their utilisation drawn as bars coloured by verdict, the warnings and
// the graphs of the net pressure and the moment envelope; Save Report and
// Print for the design report. What it shows and the report's rules live in
// design/DesignCheck; this window only lays them out.
#pragma once

#include "design/DesignCheck.h"
#include "design_report.h"
#include "main/ChildWindow.h"
#include "truvex/design/design_settings.h"
#include "truvex/design/section_library.h"

#include <QWidget>

#include <filesystem>
#include <functional>
#include <optional>

class QLabel;
class QPrinter;
class QPushButton;
class QTableWidget;

namespace truvex {

class TGraphWidget;

// What a design is made from: the project file as the run analysed it and
// the project's design settings.
struct TDesignInput {
    std::filesystem::path ProjectFile;
    design::DesignSettings Settings;
};

class TDesignCheckWindow : public QWidget, public TChildWindow {
    Q_OBJECT
public:
    // `input` is asked on every activation; the window designs again when the
    // project file or the settings differ from those it shows. `library`
    // outlives the window.
    TDesignCheckWindow(std::function<TDesignInput()> input, const design::SectionLibrary& library,
                       QWidget* parent = nullptr);
    ~TDesignCheckWindow() override;

    // Designs again if what the design is made from changed.
    void Refresh();

    // Room for the tables and graphs side by side: the frame opens at the
    // work area's size where it has less.
    QSize sizeHint() const override { return {1000, 640}; }

    bool CommitEntries() override { return true; }
    void LoadEntries() override { Refresh(); }

    // Writes the report: PDF for a ".pdf" file, HTML otherwise, whole or not
    // at all. Raises EOutputFileError when it cannot.
    void SaveReport(const std::filesystem::path& file) const;
    // The report on the printer's pages, laid out as the PDF is.
    void PrintReport(QPrinter& printer) const;

    QLabel* VerdictLabel() const { return verdict_; }
    QTableWidget* EmbedmentTable() const { return embedments_; }
    QTableWidget* CheckTable() const { return checks_; }
    QLabel* WarningsLabel() const { return warnings_; }
    TGraphWidget* NetPressureGraph() const { return pressureView_; }
    TGraphWidget* MomentGraph() const { return momentView_; }
    QPushButton* SaveReportButton() const { return saveButton_; }
    QPushButton* PrintButton() const { return printButton_; }

private:
    void Design(const TDesignInput& input, const std::string& projectText);
    void Show(const TDesignCheck& check);
    void SaveReportClick();
    void PrintClick();

    std::function<TDesignInput()> input_;
    const design::SectionLibrary& library_;
    std::string shownKey_;   // the project text, settings and library size the design was made from
    std::filesystem::path projectFile_;
    std::optional<design::DesignReport> report_;
    TGraphPlot pressure_;
    TGraphPlot moment_;

    QLabel* verdict_;
    QLabel* basis_;
    QLabel* embedmentUnits_;
    QTableWidget* embedments_;
    QLabel* checkUnits_;
    QTableWidget* checks_;
    QLabel* warnings_;
    TGraphWidget* pressureView_;
    TGraphWidget* momentView_;
    QPushButton* saveButton_;
    QPushButton* printButton_;
};

}  // namespace truvex
