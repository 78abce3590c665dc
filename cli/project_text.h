// A project file's text as lines of items, with the places of the values a
// sweep may change, found by walking every case's records in the order the
// engine reads them. Only the edited lines change; every other line keeps
// its text.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace truvex {

// One value of the text: its line and its place among the line's items.
struct ItemPlace {
    std::size_t line = 0;
    std::size_t item = 0;
};

struct LayerPlaces {
    std::vector<ItemPlace> top;      // six values: unit weight, strength, friction angle, e50, k, sixth
    std::vector<ItemPlace> bottom;
};

struct TiebackPlaces {
    ItemPlace depth;
    ItemPlace prestress;
};

// The editable values of one case.
struct CasePlaces {
    int unitsCode = 1;                 // English projects give tieback depths in feet
    ItemPlace increments;
    ItemPlace incrementLength;
    ItemPlace freeHeight;
    // The analysis reads the free height only to generate earth pressure or
    // p-y curves, or to place the case's own p-y curves; otherwise it is
    // only echoed.
    bool freeHeightUsed = false;
    std::vector<ItemPlace> stations;   // every node number of the case's rows
    std::vector<ItemPlace> stiffnessEi;
    std::vector<TiebackPlaces> tiebacks;
    std::optional<ItemPlace> soilFreeHeight;
    std::optional<ItemPlace> uniformSurcharge;
    std::vector<LayerPlaces> layers;
};

class ProjectText {
public:
    // Throws std::runtime_error naming the file when it cannot be read or
    // its records cannot be followed.
    static ProjectText read(const std::filesystem::path& file);
    static ProjectText parse(const std::string& text, const std::string& sourceName);

    const std::vector<CasePlaces>& cases() const { return cases_; }
    double value(ItemPlace place) const;
    void set(ItemPlace place, double value);
    void setInteger(ItemPlace place, long long value);
    std::string text() const;

private:
    std::vector<std::string> lines_;
    std::vector<std::vector<std::string>> items_;   // per line; empty for a line kept as it is
    std::vector<bool> edited_;
    std::vector<CasePlaces> cases_;
};

}  // namespace truvex
