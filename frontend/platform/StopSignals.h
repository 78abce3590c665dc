// A polite stop of truvex-run: SIGINT, SIGTERM and SIGHUP (on Windows
// Ctrl+C as SIGINT, Ctrl+Break and the console's closing as SIGTERM) are
// only noted, so that the work under way can finish, the temporary files go
// and the program can say how far it got before it exits.
#pragma once

#include <string>

namespace truvex {

// Notes the first of SIGINT, SIGTERM and SIGHUP instead of ending the
// program (those the program was started with ignored stay ignored), and
// ignores SIGPIPE (output to a closed pipe then fails quietly
// instead of killing the program in the middle of its work).
void catchStopSignals();

// The stop signal noted, 0 while there is none.
int stopSignal();

// "SIGTERM" and the like.
std::string signalName(int signal);

}  // namespace truvex
