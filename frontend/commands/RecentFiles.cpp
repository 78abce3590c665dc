/*
 * Keeps the recent-file list in a fixed array, newest first, and turns an entry into its menu
 * caption. Count counts non-empty slots, because SetEntry can leave empty entries anywhere.
 */
#include "RecentFiles.h"

#include <algorithm>

namespace truvex {

bool TRecentFiles::PutFirst(const std::string& path)
{
    if (entries_.front() == path)
        return false;
    auto found = std::find(entries_.begin(), entries_.end(), path);
    if (found == entries_.end())
        found = entries_.end() - 1;  // the oldest entry makes room
    // Rotating [begin, found+1) moves the found slot to the front and shifts each earlier entry
    // down by one: A B C P becomes P A B C. A new path lands in the last slot, which is rotated to
    // the front and overwritten, so the oldest entry is dropped.
    std::rotate(entries_.begin(), found, found + 1);
    entries_.front() = path;
    return true;
}

int TRecentFiles::Count() const
{
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e.empty(); }));
}

QString RecentFileCaption(int index, const std::string& path, const std::string& currentDirectory)
{
    QString shown = QString::fromStdString(path);
    QString directory = QString::fromStdString(currentDirectory);
    if (!directory.isEmpty() && !directory.endsWith('/'))
        directory += '/';
    if (!directory.isEmpty() && shown.startsWith(directory))
        shown = shown.mid(directory.size());
    // The number's last digit is the mnemonic; "&" in a path is shown as it is.
    QString number = QString::number(index + 1);
    // For index 9 the number is "10" and the '&' goes before the 0, giving "1&0".
    number.insert(number.size() - 1, '&');
    return number + ' ' + shown.replace('&', "&&");
}

}  // namespace truvex
