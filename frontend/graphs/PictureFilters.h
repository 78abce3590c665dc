// The file types offered by a graph window's Save To Disk: the chosen type
// decides both the picture's format and its file name's extension.
#pragma once

#include <array>
#include <string>

namespace truvex {

struct TPictureFilter {
    const char* Caption;    // as the file dialog lists it
    const char* Extension;  // without the dot
};

inline constexpr std::array<TPictureFilter, 4> PictureFilters = {{
    {"Bitmap (*.bmp)", "bmp"},
    {"PNG picture (*.png)", "png"},
    {"SVG drawing (*.svg)", "svg"},
    {"PDF document (*.pdf)", "pdf"},
}};

// The filter with this caption; the first (bitmap) when none has it.
const TPictureFilter& PictureFilterOf(const std::string& caption);

// The chosen name with the filter's extension: kept when it already ends
// in it (in any case), appended otherwise.
std::string PictureFileName(const std::string& chosen, const TPictureFilter& filter);

}  // namespace truvex
