/*
 * Maps the filter caption chosen in a file dialog back to its picture type, and makes a saved
 * file's name end in that type's extension, ignoring letter case when it compares.
 */
#include "PictureFilters.h"

#include <algorithm>
#include <cctype>

namespace truvex {

const TPictureFilter& PictureFilterOf(const std::string& caption)
{
    for (const TPictureFilter& filter : PictureFilters)
        if (caption == filter.Caption)
            return filter;
    return PictureFilters.front();
}

std::string PictureFileName(const std::string& chosen, const TPictureFilter& filter)
{
    const std::string suffix = std::string(".") + filter.Extension;
    const auto sameLetter = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    };
    // The name must be longer than the suffix. "Graph.PNG" with the PNG filter is kept, but ".png"
    // on its own becomes ".png.png".
    if (chosen.size() > suffix.size() &&
        std::equal(suffix.begin(), suffix.end(), chosen.end() - static_cast<std::ptrdiff_t>(suffix.size()), sameLetter))
        return chosen;
    return chosen + suffix;
}

}  // namespace truvex
