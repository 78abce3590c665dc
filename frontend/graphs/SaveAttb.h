// "Save Attributes": size and resolution of a saved picture, with the
// colour choice shown as the platform offers it.
#pragma once

#include "results/GraphOutput.h"

#include <QDialog>

#include <optional>

class QButtonGroup;

namespace truvex {

class TDataEdit;

class TdlgFormat : public QDialog {
    Q_OBJECT

public:
    explicit TdlgFormat(const TSaveAttributes& attributes = {}, QWidget* parent = nullptr);
    // The fields' values; nothing while one of them is not valid.
    std::optional<TSaveAttributes> Attributes() const;

    TDataEdit* deHeight;
    TDataEdit* deWidth;
    TDataEdit* dePPI;

    static std::optional<TSaveAttributes> Ask(const TSaveAttributes& attributes, QWidget* parent);

private:
    QButtonGroup* colors_;
};

}  // namespace truvex
