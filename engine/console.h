// Messages of the engine to standard error. Several runs may go on at once
// in one process, so a message goes out in a single write: its lines reach
// the console whole, never mixed with the lines of another run.
#pragma once

#include <iostream>
#include <string>
#include <string_view>

namespace truvex {

// Writes `text` and a line end as one piece.
inline void writeConsoleLine(std::string_view text)
{
    std::string message(text);
    message += '\n';
    std::cerr.write(message.data(), static_cast<std::streamsize>(message.size()));
    std::cerr.flush();
}

}  // namespace truvex
