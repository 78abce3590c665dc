/*
 * Keeps the program settings in a per-user QSettings store in the platform's native format.
 * OpenUserSettings opens the store and enters the program's version group. ReadSettings and
 * WriteSettings move the editor path, the ten recent-file slots and the section library list
 * between that store and TProgramSettings. Both use the same value names, so a round trip keeps
 * every slot.
 */
#include "Settings.h"

namespace truvex {

namespace {

constexpr const char* Organization = "Morvel";
constexpr const char* Application = "TRUVEX";
constexpr const char* VersionGroup = "2015.5.17";
constexpr const char* EditorValue = "Word Processor";
constexpr const char* SectionLibraryValue = "Section Library";

// Slot index 0 is stored as File1, and index 9 as File10.
QString RecentValue(int index) { return "File" + QString::number(index + 1); }

}  // namespace

std::unique_ptr<QSettings> OpenUserSettings()
{
    auto store = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, Organization, Application);
    // The group stays open for the store's lifetime, so every later read and write lands inside
    // it.
    store->beginGroup(VersionGroup);
    return store;
}

void ReadSettings(QSettings& store, TProgramSettings& settings)
{
    if (store.status() != QSettings::NoError) {
        settings.EditorPath.clear();
        settings.RecentFiles.Clear();
        settings.SectionLibraryPaths.clear();
        return;
    }
    const QString editor = store.value(EditorValue).toString();
    if (!editor.isEmpty())
        settings.EditorPath = editor.toStdString();
    for (int index = 0; index < TRecentFiles::Capacity; ++index)
        settings.RecentFiles.SetEntry(index, store.value(RecentValue(index)).toString().toStdString());
    settings.SectionLibraryPaths.clear();
    for (const QString& path : store.value(SectionLibraryValue).toStringList())
        settings.SectionLibraryPaths.push_back(path.toStdString());
}

void WriteSettings(QSettings& store, const TProgramSettings& settings)
{
    store.setValue(EditorValue, QString::fromStdString(settings.EditorPath));
    for (int index = 0; index < TRecentFiles::Capacity; ++index)
        store.setValue(RecentValue(index), QString::fromStdString(settings.RecentFiles.Entry(index)));
    QStringList libraries;
    for (const std::string& path : settings.SectionLibraryPaths)
        libraries << QString::fromStdString(path);
    store.setValue(SectionLibraryValue, libraries);
    // sync() writes the values to permanent storage now instead of waiting for the store to be
    // destroyed.
    store.sync();
}

}  // namespace truvex
