// "Export to Excel": the user checks the graphs to export. The dialog
// edits its list of entries by the list rules and returns it; the main
// window writes the workbook.
#pragma once

#include "commands/ExportChoices.h"

#include <QDialog>

#include <optional>
#include <vector>

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace truvex {

class TDlgExport : public QDialog {
    Q_OBJECT

public:
    explicit TDlgExport(std::vector<TExportEntry> entries, QWidget* parent = nullptr);

    const std::vector<TExportEntry>& Entries() const { return entries_; }
    QListWidget* List() const { return list_; }
    QPushButton* GenerateButton() const { return generate_; }

    // Shows the dialog modally; the entries when "Generate Excel File" closed
    // it, nothing when it was closed otherwise.
    static std::optional<std::vector<TExportEntry>> Choose(std::vector<TExportEntry> entries, QWidget* parent);

private:
    void FillList();
    // Check marks from the entries; "Generate Excel File" by the list rule.
    void ShowChecks();
    void ItemChanged(QListWidgetItem* item);
    void CheckAll(bool checked);

    std::vector<TExportEntry> entries_;
    QListWidget* list_;
    QPushButton* generate_;
};

}  // namespace truvex
