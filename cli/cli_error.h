// What ends a truvex-run command early: the message for standard error and
// the exit status. Each command's main catches it in one place.
#pragma once

#include <ostream>
#include <stdexcept>
#include <string>

namespace truvex {

// Exit statuses of truvex-run: 1 when a file could not be done, 2 for a
// usage error (nothing done).
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

class CliError : public std::runtime_error {
public:
    CliError(const std::string& message, int exitStatus) : std::runtime_error(message), exitStatus_(exitStatus) {}
    int exitStatus() const { return exitStatus_; }

private:
    int exitStatus_;
};

// Reports the error as each command's main does: the message on a line of
// its own, and after a usage error a blank line and the command's usage.
// Returns the exit status.
inline int reportError(const CliError& error, std::ostream& err, const std::string& usage)
{
    const std::string message = error.what();
    if (!message.empty())
        err << message << '\n';
    if (error.exitStatus() == kExitUsage)
        err << (message.empty() ? "" : "\n") << usage;
    return error.exitStatus();
}

}  // namespace truvex
