// The line layouts of the engine's text files, in the edit-descriptor
// notation of the old report writers: nX, 'text', Iw, Iw.m, Fw.d, Ew.d,
// 1P Ew.d, Aw, A, /, repeat counts and n(...) groups.
//
// Rules kept from that notation: a value too wide for its field prints as w
// asterisks (also an exponent beyond two digits); output stops at the first
// value field with no value left; a layout given more values than it has
// fields ends the line and starts again from its first field.
//
// A layout is parsed once into a LineLayout; the writers of the run's files
// keep theirs in a LayoutCache, so that a line costs only its formatting.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace truvex {

using LayoutValue = std::variant<long long, double, std::string>;

// A value handed to a layout, its text only referred to: valid while the
// line is formatted.
class LayoutArgument {
public:
    enum class Kind { Integer, Real, Text };

    LayoutArgument(long long value) : kind_(Kind::Integer), integer_(value) {}
    LayoutArgument(double value) : kind_(Kind::Real), real_(value) {}
    LayoutArgument(std::string_view value) : kind_(Kind::Text), text_(value) {}
    LayoutArgument(const LayoutValue& value);

    Kind kind() const { return kind_; }
    long long integer() const { return integer_; }
    double real() const { return real_; }
    std::string_view text() const { return text_; }

private:
    Kind kind_;
    long long integer_ = 0;
    double real_ = 0;
    std::string_view text_;
};

template <class T>
LayoutArgument toLayoutArgument(const T& value)
{
    if constexpr (std::is_integral_v<T>)
        return LayoutArgument(static_cast<long long>(value));
    else if constexpr (std::is_floating_point_v<T>)
        return LayoutArgument(static_cast<double>(value));
    else
        return LayoutArgument(std::string_view(value));
}

// A layout parsed into its items, groups and repeat counts expanded.
class LineLayout {
public:
    enum class ItemKind { Blanks, Text, Integer, Fixed, Exponent, Chars, NewLine, Scale };

    struct Item {
        ItemKind kind = ItemKind::Text;
        int width = 0;        // field width; Blanks: count; Scale: the factor
        int digits = -1;      // Integer: minimum digits; Fixed/Exponent: digits after the point
        std::string text;     // Text
    };

    // Throws std::logic_error for a malformed layout (a programming error,
    // never caused by input data).
    explicit LineLayout(std::string_view layout);

    // Appends the formatted lines, each ended by '\n'. Throws
    // std::logic_error for a value of the wrong kind for its field.
    void append(std::string& out, std::span<const LayoutArgument> values) const;

    template <class... Args>
    void appendValues(std::string& out, const Args&... values) const
    {
        // One argument more than the values, so that an empty list still
        // makes an array; the span leaves it out.
        const LayoutArgument arguments[] = {toLayoutArgument(values)..., LayoutArgument(0LL)};
        append(out, std::span(arguments, sizeof...(Args)));
    }

    const std::string& text() const { return layout_; }

private:
    std::string layout_;   // the text, for messages
    std::vector<Item> items_;
};

// Parsed layouts by their text. Each layout is parsed once for the whole
// program and shared by every writer on every thread, since a parsed layout
// never changes; each writer keeps its own table of layouts found lately.
// Layout texts are the program's own (literals, or a few literal pieces put
// together), so the shared layouts stay few.
class LayoutCache {
public:
    const LineLayout& layout(std::string_view text);

    // Appends the lines of `layoutText` applied to `values`.
    template <class... Args>
    void append(std::string& out, std::string_view layoutText, const Args&... values)
    {
        layout(layoutText).appendValues(out, values...);
    }

    template <class... Args>
    std::string format(std::string_view layoutText, const Args&... values)
    {
        std::string out;
        append(out, layoutText, values...);
        return out;
    }

private:
    // The writers' layouts are mostly literals: the same text at the same
    // address line after line. Layouts found lately, by the address of the
    // text asked for and checked against it, spare looking up every line's
    // layout text.
    struct Recent {
        const char* asked = nullptr;
        const LineLayout* layout = nullptr;
    };
    static constexpr std::size_t kRecent = 64;

    std::array<Recent, kRecent> recent_{};
};

// One Ew.d field appended on its own, as the layout (Ew.d) would write it
// without its line end: for lines whose fields are chosen at run time.
void appendExponentField(std::string& out, double value, int width, int digits);

// The formatted lines, each ended by '\n'. Parses the layout on every call:
// for lines written once; writers of many lines use a LayoutCache.
std::string formatLayout(std::string_view layout, const std::vector<LayoutValue>& values);

template <class... Args>
std::string format(std::string_view layout, const Args&... args)
{
    std::string out;
    LineLayout(layout).appendValues(out, args...);
    return out;
}

// Formatted text without its final line end and trailing blanks.
std::string trimmedLine(std::string text);

// One line through the layout notation, without its line end: with parsed
// layouts for lines written often, without for the lines of a message.
template <class... Args>
std::string formatLine(LayoutCache& layouts, std::string_view layout, const Args&... values)
{
    return trimmedLine(layouts.format(layout, values...));
}

template <class... Args>
std::string formatLine(std::string_view layout, const Args&... values)
{
    return trimmedLine(format(layout, values...));
}

}  // namespace truvex
