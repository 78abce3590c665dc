/*
 * Keeps the first stop signal in a lock-free atomic, written from the handler and read by
 * stopSignal.
 */
#include "StopSignals.h"

#include "SystemCalls.h"

#include <atomic>

namespace truvex {
namespace {

std::atomic<int> noted{0};
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may only touch lock-free atomics");

}  // namespace

namespace system {

void NoteStopRequest(int signal)
{
    int none = 0;
    // The exchange succeeds only from 0, so later signals leave the first one in place.
    noted.compare_exchange_strong(none, signal);
}

}  // namespace system

void catchStopSignals() { system::CatchStopRequests(); }

int stopSignal() { return noted.load(); }

std::string signalName(int signal) { return system::StopRequestName(signal); }

}  // namespace truvex
