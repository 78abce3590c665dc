// What ends a truvex-run command early (CliError: the message for standard
// error and the exit status; each command's main catches it in one place),
// and what became of each file of a call that goes on (FileOutcome; the
// steps of a file throw std::exception with the reason, and the call turns
// it into the file's line).
#pragma once

#include <ostream>
#include <stdexcept>
#include <string>

namespace truvex {

// Exit statuses of truvex-run: 1 when a file could not be done, 2 for a
// usage error (nothing done).
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// What became of one file of a call: the line printed for it, and whether
// it was done. A file's failure is a line of its own; the other files go
// on, and the call's exit status becomes kExitFailed.
struct FileOutcome {
    std::string line;
    bool ok = false;
};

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
