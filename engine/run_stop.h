// The one way a run ends early. Input errors, storage overruns and the stop
// codes of the generation modules throw a RunStop; the case loop catches it,
// writes its message to the report and closes the run normally.
#pragma once

#include <charconv>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

namespace truvex {

class RunStop : public std::runtime_error {
public:
    // `reportLines` is written to the report as it stands (already in the
    // report's style: capitals, five leading blanks). When `alsoToConsole`
    // is set the message goes to standard error as well.
    explicit RunStop(std::string reportLines, bool alsoToConsole = false)
        : std::runtime_error(std::move(reportLines)), alsoToConsole_(alsoToConsole) {}

    bool alsoToConsole() const { return alsoToConsole_; }

private:
    bool alsoToConsole_;
};

// Ends the run with `message` as a report line in the report's style, after
// the five blanks that lead every message.
[[noreturn]] inline void stopRun(const std::string& message, bool alsoToConsole = false)
{
    throw RunStop("     " + message, alsoToConsole);
}

// Text from an input file or a path as a message may show it: control
// characters replaced by '?' so that nothing reaches a terminal as an escape
// sequence, and cut to `longest` characters (then ending in "...") so that a
// huge item cannot fill the report.
inline std::string shownText(std::string_view text, std::size_t longest = std::string_view::npos)
{
    std::string shown;
    for (char c : text.substr(0, longest))
        shown += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
    if (text.size() > longest)
        shown += "...";
    return shown;
}

// A number as a message shows it: the shortest text that reads back as it.
inline std::string shownNumber(double value)
{
    char text[32];
    const auto end = std::to_chars(std::begin(text), std::end(text), value).ptr;
    return std::string(text, end);
}

// Echoed bad items are cut to this length.
inline constexpr std::size_t kLongestShownItem = 40;

inline const char* const kTooMuchData = "     TOO MUCH DATA FOR AVAILABLE STORAGE";
inline const char* const kStationsNotInOrder = "     ERROR STOP -- STATIONS NOT IN ORDER";
inline const char* const kDataBeyondEnd = "     ERROR -- NON-ZERO TABLE 4 DATA BEYOND END";

// Every fixed table is checked before it is written.
inline void checkStorage(long long count, long long capacity)
{
    if (count > capacity)
        throw RunStop(kTooMuchData);
}

}  // namespace truvex
