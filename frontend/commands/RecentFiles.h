// The list of the ten most recently used project files, newest first.
#pragma once

#include <QString>

#include <array>
#include <string>

namespace truvex {

class TRecentFiles {
public:
    static constexpr int Capacity = 10;

    // Puts the path at the front: a later entry moves up, otherwise every
    // entry moves down and the last one is dropped. Names compare exactly,
    // case included. False when the path already was the first entry, so
    // nothing changed (and nothing needs to be stored).
    bool PutFirst(const std::string& path);

    const std::string& Entry(int index) const { return entries_.at(static_cast<std::size_t>(index)); }
    void SetEntry(int index, std::string path) { entries_.at(static_cast<std::size_t>(index)) = std::move(path); }
    // The number of non-empty entries.
    int Count() const;
    void Clear() { entries_ = {}; }

private:
    std::array<std::string, Capacity> entries_;
};

// The menu caption of entry `index` (0-based): its number as mnemonic, a
// blank and the path, shortened to the part after `currentDirectory` when
// the file lies in it.
QString RecentFileCaption(int index, const std::string& path, const std::string& currentDirectory);

}  // namespace truvex
