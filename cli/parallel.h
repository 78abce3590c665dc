// Work spread over the cores: one thread per core, each taking the next item
// not yet taken, so that a long item does not hold up the ones behind it.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace truvex {

// Calls work(i) once for every i from 0 to count - 1, on at most one thread
// per core, and returns when every call has returned. Once stopped()
// answers true no further call starts; the calls under way finish.
template <class Work, class Stopped>
void forEachInParallel(std::size_t count, const Work& work, const Stopped& stopped)
{
    if (count == 0)
        return;
    const std::size_t workers = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, count);
    std::atomic<std::size_t> next = 0;
    std::vector<std::thread> threads;
    for (std::size_t w = 0; w < workers; ++w)
        threads.emplace_back([&] {
            for (std::size_t i; !stopped() && (i = next.fetch_add(1)) < count;)
                work(i);
        });
    for (std::thread& thread : threads)
        thread.join();
}

}  // namespace truvex
