// The model dialogs: child windows of the main window that show the
// project's scalar input and open its tables. Each reads its values when it
// becomes active and writes them back when another window becomes active or
// it closes; a field holding an invalid entry keeps the dialog active and
// nothing is written. The dialogs see the project only through value types
// and the callbacks of TDialogLinks.
#pragma once

#include "main/ChildWindow.h"
#include "ModelPicture.h"
#include "project/ModelData.h"
#include "widgets/InfoBox.h"

#include <QWidget>

#include <cmath>
#include <functional>
#include <type_traits>
#include <string>
#include <vector>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace truvex {

class TDataEdit;

struct TDialogLinks {
    std::function<int()> Units;                      // the project's unit system
    std::function<void()> SetModified;               // a field was changed
    std::function<void(const char* table)> OpenTable;
    std::function<void(const char* table)> CloseTable;
    InformationHandler ShowInformation;              // entry errors
    // Wall Properties: opens the section picker (the stiffness table takes
    // the choice), and says which library section the wall has.
    std::function<void()> PickSection;
    std::function<std::string()> SectionSummary;
};

// A labelled entry field: the label keeps its English text, the unit after
// the field follows the project's unit system.
struct TFieldRow {
    TDataEdit* edit;
    QLabel* unit;
};

class TModelDialog : public QWidget, public TChildWindow {
    Q_OBJECT
public:
    TModelDialog(const QString& title, TDialogLinks links, QWidget* parent = nullptr);

    // Reads the values (activation, a unit switch).
    void LoadEntries() override;
    void UnitsChanged() override { LoadEntries(); }
    // Writes the values unless the focused field's entry is invalid; then
    // the dialog is made active again.
    bool CommitEntries() override;
    // False when the focused field holds an invalid entry (its message shown).
    bool FocusedEntryValid();

protected:
    virtual void Load() = 0;
    virtual void Store() = 0;
    void closeEvent(QCloseEvent* event) override;
    const TDialogLinks& Links() const { return links_; }
    QPushButton* TableButton(const QString& text, const char* table);

private:
    TDialogLinks links_;
};

// A dialog of numeric fields bound to the members of a value type.
template <class Values>
class TFieldsDialog : public TModelDialog {
public:
    TFieldsDialog(const QString& title, TDialogLinks links, std::function<Values()> read,
                  std::function<void(const Values&)> write)
        : TModelDialog(title, std::move(links)), read_(std::move(read)), write_(std::move(write))
    {
    }
    TDataEdit& Field(int index) const { return *fields_.at(static_cast<std::size_t>(index)).row.edit; }
    // The unit shown after a field, in the project's unit system.
    QLabel& UnitLabel(int index) const { return *fields_.at(static_cast<std::size_t>(index)).row.unit; }

protected:
    struct Binding {
        TFieldRow row;
        std::function<long double(const Values&)> get;
        std::function<void(Values&, long double)> set;
        // The text the field was loaded with: the value it shows is rounded,
        // so only a field the user changed is written back.
        QString loaded;
    };
    // A real or a whole-number member (rounded when stored).
    template <class Member>
    void Bind(TFieldRow row, Member Values::*member)
    {
        fields_.push_back({row, [member](const Values& v) { return static_cast<long double>(v.*member); },
                           [member](Values& v, long double x) { v.*member = static_cast<Member>(std::is_integral_v<Member> ? std::llround(x) : x); },
                           {}});
    }
    void Load() override;
    void Store() override;

private:
    std::function<Values()> read_;
    std::function<void(const Values&)> write_;
    std::vector<Binding> fields_;
};

// Creates a labelled entry field in row `row` of the grid.
struct TFieldSpec {
    const char* label;
    const char* caption;
    const char* unitCode;
    long double min;
    long double max;
    bool integerOnly = false;
};
TFieldRow AddField(QGridLayout& grid, int row, const TFieldSpec& spec, const TDialogLinks& links);

class TDlgTitle : public TModelDialog {
    Q_OBJECT
public:
    TDlgTitle(TDialogLinks links, std::function<std::string()> read, std::function<void(const std::string&)> write);
    QLineEdit& TitleField() const { return *title_; }

protected:
    void Load() override;
    void Store() override;

private:
    QLineEdit* title_;
    std::function<std::string()> read_;
    std::function<void(const std::string&)> write_;
};

class TDlgWallProperties : public TFieldsDialog<TWallPropertiesData> {
    Q_OBJECT
public:
    TDlgWallProperties(TDialogLinks links, std::function<TWallPropertiesData()> read,
                       std::function<void(const TWallPropertiesData&)> write);
    QPushButton& SectionButton() const { return *section_; }
    QLabel& SectionLabel() const { return *summary_; }

protected:
    void Load() override;

private:
    QPushButton* section_;
    QLabel* summary_;
};

class TDlgWallConfiguration : public TFieldsDialog<TWallConfigurationData> {
    Q_OBJECT
public:
    TDlgWallConfiguration(TDialogLinks links, std::function<TWallConfigurationData()> read,
                          std::function<void(const TWallConfigurationData&)> write);
};

// A picture and the button that opens a table; with a switch, a check box
// that enables the button, and unticked closes the table's window.
struct TTableDialogSpec {
    const char* title;
    PictureKind picture;
    const char* buttonText;
    const char* table;
    const char* switchText = nullptr;  // no switch
};

class TDlgTableEntry : public TModelDialog {
    Q_OBJECT
public:
    // `read`/`write` give and take the switch; unused without one.
    TDlgTableEntry(const TTableDialogSpec& spec, TDialogLinks links, std::function<bool()> read = {},
                   std::function<void(bool)> write = {});
    QCheckBox* Switch() const { return switch_; }
    QPushButton& Button() const { return *button_; }

protected:
    void Load() override;
    void Store() override;

private:
    TTableDialogSpec spec_;
    QCheckBox* switch_ = nullptr;
    QPushButton* button_;
    std::function<bool()> read_;
    std::function<void(bool)> write_;
};

}  // namespace truvex
