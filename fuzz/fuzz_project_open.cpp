// Any bytes as a project file of each of the four layouts: opening must end
// in a project or a reading error, never a crash or a runaway allocation.
#include "session/ProjectSession.h"

#include "fuzz_folder.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::filesystem::path folder = truvex::fuzz::makeInputFolder("truvex-fuzz-open");
    const std::filesystem::path file = folder / "input.tx5d";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // One session per input: nothing of an earlier input carries over.
    truvex::ProjectSession session;
    for (truvex::FileLayout layout : {truvex::FileLayout::Current, truvex::FileLayout::Y2013, truvex::FileLayout::V30,
                                      truvex::FileLayout::V20}) {
        try {
            session.Open(file.string(), layout);
        } catch (const truvex::EInOutError&) {
        }
    }
    return 0;
}
