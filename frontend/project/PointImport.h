// Points of a curve table read from a text file or from the clipboard's
// text: every line that holds exactly as many numbers as the table has
// columns fills the next row; other lines (headings, notes) are skipped.
#pragma once

#include "entry/Table.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace truvex {

// At most this many numbers are taken from one line.
constexpr int MaxNumbersPerLine = 15;
// A point file is a short text; anything larger is refused before reading.
constexpr std::uintmax_t MaxPointFileBytes = 4 * 1024 * 1024;

inline constexpr const char* NoClipboardTextMessage = "There is no text on the Clipboard";

// The numbers at the start of a line: leading blanks and TABs skipped, a
// number ends at a blank, TAB, comma or the line end, and the first item
// that is not a number ends the list.
std::vector<long double> ParseLineNumbers(std::string_view line);

// Fills the table from the lines, from its first row, until the lines end
// or MaxRows rows are filled; rows beyond the filled ones are then deleted
// as far as the table allows. Returns the number of rows filled. A value the
// table refuses raises EAssignError.
int ImportPoints(TGridTable& table, const std::vector<std::string>& lines);

// The lines of a point file. A missing or unreadable file, a folder, a file
// larger than MaxPointFileBytes or one that is not text (it holds NUL bytes)
// raises EInOutError with a message naming the file.
std::vector<std::string> ReadPointFileLines(const std::string& fileName);

// The lines of the clipboard's text; no text, or more than MaxPointFileBytes
// of it, raises EInOutError.
std::vector<std::string> ClipboardPointLines(const std::string& text);

}  // namespace truvex
