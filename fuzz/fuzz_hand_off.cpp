// Any bytes as the hand-off file "NAMES.dat", read by the engine's entry
// from the current directory. Slashes are turned into underscores, so every
// file the hand-off names lies in the target's own folder and a fuzzed name
// can never reach a file elsewhere on the machine.
#include "fuzz_folder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

extern "C" std::int32_t ITRUVEX(std::int32_t interfaceCode) noexcept;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::filesystem::path folder = truvex::fuzz::makeInputFolder("truvex-fuzz-handoff");
    // The entry reads from the current directory; the fuzzer's own paths
    // (its corpus) are relative to the one it started in, so that one is
    // made current again before returning.
    const std::filesystem::path started = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        std::filesystem::remove_all(entry.path());

    std::string text(reinterpret_cast<const char*>(data), size);
    std::replace(text.begin(), text.end(), '/', '_');
    std::ofstream("NAMES.dat", std::ios::binary) << text;
    // A project the names may point at, so that runs reach the engine too.
    std::ofstream("wall.tx5d", std::ios::binary) << "Fuzz wall\n1\n";
    if (ITRUVEX(17) != 0)
        std::abort();
    std::filesystem::current_path(started);
    return 0;
}
