// "Active Curves": which curves of a graph take part. Returns one mark per
// curve on OK.
#pragma once

#include <QDialog>

#include <optional>
#include <string>
#include <vector>

class QListWidget;

namespace truvex {

class TfrmActiveLines : public QDialog {
    Q_OBJECT

public:
    TfrmActiveLines(const std::vector<std::string>& names, const std::vector<bool>& active,
                    QWidget* parent = nullptr);
    const std::vector<bool>& Marks() const { return marks_; }
    QListWidget* List() const { return list_; }

    void FlipSelected();
    void SetAll(bool active);

    static std::optional<std::vector<bool>> Choose(const std::vector<std::string>& names,
                                                   const std::vector<bool>& active, QWidget* parent);

private:
    void refreshRows();

    QListWidget* list_;
    std::vector<std::string> names_;
    std::vector<bool> marks_;
};

}  // namespace truvex
