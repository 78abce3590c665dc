/*
 * Reads lines of numbers from a text file or from Clipboard text and fills a grid table with them.
 * The two line sources check size and content, then split the text into lines. ImportPoints parses
 * each line with ParseLineNumbers and keeps only lines whose count of numbers matches the table's
 * columns.
 */
#include "PointImport.h"

#include "TextFile.h"
#include "WordRead.h"
#include "util/MorString.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace truvex {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool EndsNumber(char c) { return IsBlank(c) || c == ','; }

bool ParseNumber(std::string_view item, long double& value)
{
    // from_chars rejects a leading plus, so one is dropped first. The value is parsed as a double.
    // "inf" or "nan", which from_chars accepts, are refused by the finiteness test, and so is an
    // item with characters left over, such as "12abc".
    if (!item.empty() && item.front() == '+')
        item.remove_prefix(1);
    double parsed = 0;
    const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), parsed);
    if (item.empty() || error != std::errc() || end != item.data() + item.size() || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

}  // namespace

std::vector<long double> ParseLineNumbers(std::string_view line)
{
    std::vector<long double> numbers;
    std::size_t at = 0;
    while (static_cast<int>(numbers.size()) < MaxNumbersPerLine) {
        while (at < line.size() && IsBlank(line[at]))
            ++at;
        std::size_t end = at;
        while (end < line.size() && !EndsNumber(line[end]))
            ++end;
        long double value = 0;
        if (!ParseNumber(line.substr(at, end - at), value))
            break;
        numbers.push_back(value);
        // Numbers are separated by blanks and at most one comma. "1, 2,3 x" gives 1, 2 and 3 and
        // stops at x; "1,,2" gives only 1, because the second comma leaves an empty item.
        at = end < line.size() && line[end] == ',' ? end + 1 : end;
    }
    return numbers;
}

int ImportPoints(TGridTable& table, const std::vector<std::string>& lines)
{
    const int columns = table.ColumnCount();
    int filled = 0;
    for (const std::string& line : lines) {
        if (table.MaxRows() > 0 && filled >= table.MaxRows())
            break;
        const std::vector<long double> numbers = ParseLineNumbers(line);
        // A line with too few or too many numbers, such as a heading, is skipped without taking a
        // row.
        if (static_cast<int>(numbers.size()) != columns)
            continue;
        if (filled >= table.RowCount())
            table.AppendGroup();
        for (int column = 0; column < columns; ++column)
            table.Column(column).SetText(filled, FormatGeneral(numbers[static_cast<std::size_t>(column)], 15));
        ++filled;
    }
    // Rows past the imported ones are removed, down to the table's minimum. The table is marked
    // modified even when no line matched.
    while (table.RowCount() > filled && table.RowCount() > table.MinRows())
        table.DeleteGroup(table.RowCount() - 1);
    table.SetModified(true);
    return filled;
}

std::vector<std::string> ReadPointFileLines(const std::string& fileName)
{
    std::error_code error;
    const auto status = std::filesystem::status(fileName, error);
    if (error || !std::filesystem::is_regular_file(status))
        throw EInOutError("Cannot open file \"" + fileName + "\". It does not exist or is not a file.");
    const std::uintmax_t size = std::filesystem::file_size(fileName, error);
    if (error || size > MaxPointFileBytes)
        throw EInOutError("Cannot read points from \"" + fileName + "\". The file is larger than " +
                          std::to_string(MaxPointFileBytes / (1024 * 1024)) + " MB.");
    const std::string content = ReadFileContent(fileName);
    // A zero byte anywhere marks the content as not text.
    if (content.find('\0') != std::string::npos)
        throw EInOutError("Cannot read points from \"" + fileName + "\". It is not a text file.");
    return SplitLines(content);
}

std::vector<std::string> ClipboardPointLines(const std::string& text)
{
    if (text.empty())
        throw EInOutError(NoClipboardTextMessage);
    if (text.size() > MaxPointFileBytes)
        throw EInOutError("Cannot read points from the Clipboard. Its text is larger than " +
                          std::to_string(MaxPointFileBytes / (1024 * 1024)) + " MB.");
    return SplitLines(text);
}

}  // namespace truvex
