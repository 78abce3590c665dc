// The chart legends' black border and white fill. The workbook library has
// no call for them, so they are added to each chart's XML after the
// workbook is written.
#pragma once

#include <filesystem>
#include <string>

namespace truvex {

// The legend's shape properties: white fill, black line.
inline constexpr const char* kLegendFrameXml =
    "<c:spPr><a:solidFill><a:srgbClr val=\"FFFFFF\"/></a:solidFill>"
    "<a:ln><a:solidFill><a:srgbClr val=\"000000\"/></a:solidFill></a:ln></c:spPr>";

// Adds the frame to the one legend of a chart part, where the schema wants
// it (after the position, layout and overlay, before the text properties).
// False, with the text unchanged, when the part has no legend or its legend
// already has shape properties.
bool AddLegendFrame(std::string& chartXml);

// Copies the workbook package `from` to `to`, framing the legend of every
// chart part on the way. Raises std::runtime_error naming the file when a
// package cannot be read or written or a chart has no legend to frame.
void FrameChartLegends(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace truvex
