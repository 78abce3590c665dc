/*
 * Derives names and texts from project file names with std::filesystem: the title and display
 * name, the dialogs' filters and presets, the sibling files and the file named at start.
 * Extensions are compared without regard to case through EqualsNoCase, and ".tx5d" marks the
 * current layout.
 */
#include "FileRules.h"

#include "util/MorString.h"

#include <filesystem>

namespace truvex {

namespace {

// The extension whose files show without it in the window title.
constexpr const char* ShortDisplayExtension = ".txd";
constexpr const char* CurrentExtension = ".tx5d";

std::string ExtensionOf(const std::string& fileName)
{
    return std::filesystem::path(fileName).extension().string();
}

}  // namespace

QString DisplayName(const std::string& fileName)
{
    std::string name = std::filesystem::path(fileName).filename().string();
    // Example: "wall.backup.txd" has the extension ".txd", so everything from its first "." goes
    // and "wall" remains, shown as "Wall".
    if (EqualsNoCase(ExtensionOf(name), ShortDisplayExtension))
        name = name.substr(0, name.find('.'));
    QString display = QString::fromStdString(name);
    // A one-character name is left as it is.
    if (display.size() > 1)
        display[0] = display[0].toUpper();
    return display;
}

QString WindowTitle(const std::string& fileName)
{
    return QString::fromLatin1(ProgramName) + " - " + DisplayName(fileName);
}

QString StageStatusText(int stageCount, int currentStage)
{
    // Zero or a negative count is treated like a single stage.
    if (stageCount <= 1)
        return {};
    return "Construction Stage Number: " + QString::number(currentStage);
}

QStringList OpenFilters()
{
    return {"Truvex 2015 (*.tx5d)", "Truvex 2013 (*.tx4d)", "Truvex 3.0 (*.txd)", "Truvex 2.0 (*.txd)",
            "All Files (*)"};
}

int OpenFilterPosition(const QString& filter)
{
    const qsizetype index = OpenFilters().indexOf(filter);
    // indexOf gives -1 for an unknown text, which maps to 1. Example: "Truvex 3.0 (*.txd)" is at
    // index 2, so it gives position 3.
    return index < 0 ? 1 : static_cast<int>(index) + 1;
}

QStringList SaveFilters() { return {"Truvex 2015 (*.tx5d)", "All Files (*)"}; }

bool NeedsSaveAs(const std::string& fileName)
{
    // Example: "wall.TX5D" saves directly, while "wall.tx4d" and the default name go through Save
    // As.
    return fileName == DefaultFileName || !EqualsNoCase(ExtensionOf(fileName), CurrentExtension);
}

std::string SaveAsPreset(const std::string& fileName)
{
    // Example: "wall.tx4d" becomes "wall.tx5d", and a name without an extension just gains
    // ".tx5d".
    return std::filesystem::path(fileName).replace_extension(CurrentExtension).string();
}

QString SaveAsTitle(const std::string& fileName) { return "Save " + DisplayName(fileName) + " As"; }

std::string SiblingFile(const std::string& projectFile, const char* extension)
{
    return std::filesystem::path(projectFile).replace_extension(extension).string();
}

std::string ProjectFileFromArgument(const std::string& argument)
{
    // Only the name itself counts: "./wall" still means "./wall.tx5d".
    if (std::filesystem::path(argument).filename().string().find('.') == std::string::npos)
        return argument + CurrentExtension;
    return argument;
}

}  // namespace truvex
