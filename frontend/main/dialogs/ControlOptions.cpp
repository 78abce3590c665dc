/*
 * Holds one line edit for the text editor's path and a Browse button that fills it from a file
 * picker. The path leaves the window only through editorPathChanged, which CommitEntries emits.
 * Closing the window calls CommitEntries, so a close emits the current text whether or not it was
 * changed.
 */
#include "ControlOptions.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace truvex {

namespace {

// On Windows the picker offers program files first and all files second; elsewhere it offers only
// the all-files filter.
QStringList ProgramFilters()
{
#ifdef Q_OS_WIN
    return {"Programs (*.exe *.com)", "All Files (*)"};
#else
    return {"All Files (*)"};
#endif
}

}  // namespace

TDlgControlOptions::TDlgControlOptions(const QString& editorPath, QWidget* parent)
    : QWidget(parent), editor_(new QLineEdit(editorPath, this))
{
    setWindowTitle("Control Options");
    auto* label = new QLabel("&Text Editor:", this);
    label->setBuddy(editor_);
    editor_->setMinimumWidth(320);
    auto* browse = new QPushButton("&Browse...", this);
    connect(browse, &QPushButton::clicked, this, &TDlgControlOptions::BtnBrowseClick);

    auto* layout = new QGridLayout(this);
    layout->addWidget(label, 0, 0);
    layout->addWidget(editor_, 0, 1);
    layout->addWidget(browse, 0, 2);
    layout->setRowStretch(1, 1);
}

bool TDlgControlOptions::CommitEntries()
{
    emit editorPathChanged(editor_->text());
    return true;
}

void TDlgControlOptions::closeEvent(QCloseEvent* event)
{
    CommitEntries();
    event->accept();
}

void TDlgControlOptions::BtnBrowseClick()
{
    QFileDialog dialog(this, "Text Editor", editor_->text());
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(ProgramFilters());
    // Cancel or an empty selection leaves the field as it was; otherwise the first selected file
    // replaces its text.
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        editor_->setText(dialog.selectedFiles().front());
}

}  // namespace truvex
