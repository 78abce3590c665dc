#include "project_text.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace truvex {
namespace {

// Projects are a few kilobytes; a bigger file is not one.
constexpr std::uintmax_t kLargestProject = 16 * 1024 * 1024;
constexpr int kLargestCount = 100000;

std::vector<std::string> splitItems(const std::string& line)
{
    std::vector<std::string> items;
    std::string item;
    for (char c : line) {
        if (c == ' ' || c == '\t' || c == ',' || c == '\r') {
            if (!item.empty())
                items.push_back(std::move(item));
            item.clear();
        } else {
            item += c;
        }
    }
    if (!item.empty())
        items.push_back(std::move(item));
    return items;
}

// Follows the records as the engine's list-directed reads take them: a
// read takes items from as many lines as it needs and then leaves the rest
// of its last line.
class RecordWalker {
public:
    RecordWalker(const std::vector<std::string>& lines, std::vector<std::vector<std::string>>& items,
                 const std::string& sourceName)
        : lines_(lines), items_(items), sourceName_(sourceName)
    {
    }

    void skipLine()
    {
        if (next_ >= lines_.size())
            fail("ends early");
        ++next_;
    }

    std::vector<ItemPlace> read(std::size_t count)
    {
        std::vector<ItemPlace> places;
        while (places.size() < count) {
            if (next_ >= lines_.size())
                fail("ends early");
            const std::size_t line = next_++;
            // The sweep edits plain values only; repeats, nulls and early
            // ends of a record would move the values it looks for.
            if (lines_[line].find_first_of("*/") != std::string::npos || hasNullItem(lines_[line]))
                fail("uses a repeat, a null value or a slash on line " + std::to_string(line + 1) +
                     ", which a sweep does not follow");
            items_[line] = splitItems(lines_[line]);
            for (std::size_t i = 0; i < items_[line].size() && places.size() < count; ++i)
                places.push_back({line, i});
        }
        return places;
    }

    int count(ItemPlace place, const char* what)
    {
        double value = 0;
        const std::string& text = items_[place.line][place.item];
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || value < 0 || value > kLargestCount)
            fail("has " + text + " as " + what + " on line " + std::to_string(place.line + 1));
        return static_cast<int>(std::lround(value));
    }

    int readCount(const char* what) { return count(read(1)[0], what); }

    [[noreturn]] void fail(const std::string& what) const
    {
        throw std::runtime_error(sourceName_ + ": the project file " + what);
    }

private:
    static bool hasNullItem(const std::string& line)
    {
        bool commaSeen = false;
        for (char c : line) {
            if (c == ',') {
                if (commaSeen)
                    return true;
                commaSeen = true;
            } else if (c != ' ' && c != '\t') {
                commaSeen = false;
            }
        }
        return false;
    }

    const std::vector<std::string>& lines_;
    std::vector<std::vector<std::string>>& items_;
    const std::string& sourceName_;
    std::size_t next_ = 0;
};

void addStations(CasePlaces& places, const std::vector<ItemPlace>& row, std::initializer_list<std::size_t> columns)
{
    for (std::size_t column : columns)
        places.stations.push_back(row[column]);
}

// One case's records; returns its case code, 0 when the run ends there.
int walkCase(RecordWalker& walker, CasePlaces& places)
{
    walker.skipLine();   // title
    const std::vector<ItemPlace> control = walker.read(10);
    places.unitsCode = walker.count(control[0], "the units code");
    const int nds = walker.count(control[1], "NDS");
    const int nstiff = walker.count(control[2], "NSTIFF");
    const int npymod = walker.count(control[3], "NPYMOD");
    const int koutpt = walker.count(control[4], "KOUTPT");
    const int kpyop = walker.count(control[5], "KPYOP");
    const int npyc = walker.count(control[6], "NPYC");
    const int nstages = walker.count(control[7], "NSTAGES");
    const int nmei = walker.count(control[8], "NMEI");
    const int ntie = walker.count(control[9], "NTIE");

    const std::vector<ItemPlace> increments = walker.read(6);
    places.increments = increments[0];
    places.incrementLength = increments[1];
    places.freeHeight = increments[4];
    places.freeHeightUsed = koutpt > 1 || kpyop == 2 || npyc > 0;

    for (int i = 0; i < nds; ++i)
        addStations(places, walker.read(4), {1});
    for (int i = 0; i < nstiff; ++i) {
        const std::vector<ItemPlace> row = walker.read(4);
        addStations(places, row, {0, 1});
        places.stiffnessEi.push_back(row[3]);
    }
    for (int i = 0, rows = walker.readCount("a load row count"); i < rows; ++i)
        addStations(places, walker.read(6), {1, 2});
    for (int i = 0, rows = walker.readCount("a spring row count"); i < rows; ++i)
        addStations(places, walker.read(5), {0, 1});
    for (int i = 0; i < ntie; ++i) {
        const std::vector<ItemPlace> row = walker.read(7);
        places.tiebacks.push_back({row[0], row[6]});
    }
    for (int i = 0; i < npymod; ++i)
        walker.read(3);
    if (koutpt == 1)
        for (int i = 0, rows = walker.readCount("a pressure point count"); i < rows; ++i)
            walker.read(2);
    if (koutpt > 1 || kpyop == 2) {
        places.soilFreeHeight = walker.read(8)[0];
        places.uniformSurcharge = walker.read(6)[0];
        for (int i = 0, rows = walker.readCount("a surcharge row count"); i < rows; ++i)
            walker.read(4);
        for (int i = 0, layers = walker.readCount("a soil layer count"); i < layers; ++i) {
            walker.read(2);
            places.layers.push_back({walker.read(6), walker.read(6)});
        }
    }
    for (int i = 0; i < npyc; ++i) {
        const std::vector<ItemPlace> curve = walker.read(4);
        addStations(places, curve, {0});
        for (int j = 0, points = walker.count(curve[1], "a p-y point count"); j < points; ++j)
            walker.read(2);
    }
    for (int i = 0; i < nmei; ++i) {
        const std::vector<ItemPlace> range = walker.read(3);
        addStations(places, range, {0, 1});
        for (int j = 0, points = walker.count(range[2], "a moment-EI point count"); j < points; ++j)
            walker.read(2);
    }
    const int caseCode = walker.readCount("a case code");
    return caseCode == nstages ? 0 : caseCode;
}

}  // namespace

ProjectText ProjectText::read(const std::filesystem::path& file)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    if (!std::filesystem::is_regular_file(status))
        throw std::runtime_error(file.string() + ": " +
                                 (std::filesystem::exists(status) ? "not a regular file" : "no such file"));
    if (std::filesystem::file_size(file, error) > kLargestProject)
        throw std::runtime_error(file.string() + ": too large for a project file");
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in)
        throw std::runtime_error(file.string() + ": cannot be read");
    return parse(text.str(), file.string());
}

ProjectText ProjectText::parse(const std::string& text, const std::string& sourceName)
{
    ProjectText project;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        project.lines_.push_back(line);
    project.items_.resize(project.lines_.size());
    project.edited_.resize(project.lines_.size());

    RecordWalker walker(project.lines_, project.items_, sourceName);
    for (int caseCode = 1; caseCode != 0;) {
        CasePlaces places;
        caseCode = walkCase(walker, places);
        project.cases_.push_back(std::move(places));
    }
    return project;
}

double ProjectText::value(ItemPlace place) const
{
    const std::string& text = items_[place.line][place.item];
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

void ProjectText::set(ItemPlace place, double value)
{
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    items_[place.line][place.item].assign(text, result.ptr);
    edited_[place.line] = true;
}

void ProjectText::setInteger(ItemPlace place, long long value)
{
    items_[place.line][place.item] = std::to_string(value);
    edited_[place.line] = true;
}

std::string ProjectText::text() const
{
    std::string text;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (edited_[i]) {
            for (const std::string& item : items_[i])
                text += item + " ";
        } else {
            text += lines_[i];
        }
        text += '\n';
    }
    return text;
}

}  // namespace truvex
