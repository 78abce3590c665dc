// "Legend": renames the curves of a graph. A row's name is edited below the
// list; an empty name is refused. Returns the names of all curves on OK.
#pragma once

#include <QDialog>

#include <optional>
#include <string>
#include <vector>

class QLineEdit;
class QListWidget;

namespace truvex {

class TfrmLineNames : public QDialog {
    Q_OBJECT

public:
    TfrmLineNames(const std::vector<std::string>& names, QWidget* parent = nullptr);
    std::vector<std::string> Names() const;

    // Selects a row and copies its name into the field.
    void SelectRow(int row);
    // Leaving the field, or OK (Enter in the field): the selected row takes
    // the text, unless it is empty (refused with a message, the row's name
    // restored).
    bool CommitEdit();
    QLineEdit* Edit() const { return edit_; }

    static std::optional<std::vector<std::string>> Rename(const std::vector<std::string>& names, QWidget* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QListWidget* list_;
    QLineEdit* edit_;
};

}  // namespace truvex
