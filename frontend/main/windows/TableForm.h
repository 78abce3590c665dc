// TTableForm: the window of a grid table: the grid, the row buttons and the
// note. TTableChartForm adds the chart of a curve table above the grid and
// the row that reads points from a file or the clipboard. A window belongs
// to its table: the table knows it while it is open, and closes it when the
// table is freed or its switch is turned off.
#pragma once

#include "entry/Table.h"
#include "main/ChildWindow.h"
#include "widgets/InfoBox.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace truvex {

class TCurveChart;
class TGridTableChart;
class TTableGrid;

class TTableForm : public QWidget, public TChildWindow, public TTableWindow {
    Q_OBJECT
public:
    // `modal`: the window is shown modally, and so are its sub-tables'.
    TTableForm(TGridTable& table, bool modal, InformationHandler showInformation, QWidget* parent = nullptr);
    ~TTableForm() override;

    TGridTable* Table() const { return table_; }
    TTableGrid& Grid() const { return *grid_; }
    bool Modal() const { return modal_; }
    QPushButton& AddButton() const { return *add_; }
    QPushButton& InsertButton() const { return *insert_; }
    QPushButton& DeleteButton() const { return *delete_; }

    // TChildWindow: commits the current cell.
    bool CommitEntries() override;
    // The cells and unit captions again, converted.
    void UnitsChanged() override;
    // TTableWindow: the table closes its window.
    void CloseTableWindow() override;
    // The size that shows the caption rows and the data rows the window is
    // sized for, every column, the buttons and the note.
    QSize sizeHint() const override;

signals:
    void subTableRequested(TGridTable& subTable, bool modal);
    // Rows were added, inserted or read in: the window may show more of
    // them.
    void rowsAdded();
    void editFileRequested(const QString& fileName);

protected:
    void closeEvent(QCloseEvent* event) override;
    // A value or the rows changed: the row buttons follow the table.
    virtual void TableChanged();
    void RowsChanged();
    QVBoxLayout& Layout() const { return *layout_; }
    virtual bool ChartShown() const { return false; }

private:
    void RowAction(void (TGridTable::*action)(int), bool append);

protected:
    InformationHandler showInformation_;

private:

    TGridTable* table_;
    bool modal_;
    QVBoxLayout* layout_;
    TTableGrid* grid_;
    QPushButton* add_;
    QPushButton* insert_;
    QPushButton* delete_;
    QLabel* note_;
};

class TTableChartForm : public TTableForm {
    Q_OBJECT
public:
    TTableChartForm(TGridTableChart& table, bool modal, InformationHandler showInformation,
                    QWidget* parent = nullptr);

    TCurveChart* Chart() const { return chart_; }
    QLineEdit* FileName() const { return fileName_; }
    // Reads the points of the named file, or of the clipboard's text; a
    // failure is shown in the information box.
    void ReadValuesFromFile();
    void PasteValuesFromClipboard();

protected:
    void TableChanged() override;
    bool ChartShown() const override { return chart_ != nullptr; }

private:
    void ImportLines(const std::function<std::vector<std::string>()>& lines);
    void FileNameChanged();

    TCurveChart* chart_ = nullptr;
    QLineEdit* fileName_ = nullptr;
    QPushButton* viewFile_ = nullptr;
    QPushButton* readFile_ = nullptr;
};

// The window of a table: a chart window for chart tables.
TTableForm* CreateTableForm(TGridTable& table, bool modal, const InformationHandler& showInformation);

}  // namespace truvex
