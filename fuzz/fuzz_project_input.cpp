// Any bytes as a project file: the engine must end every run normally.
#include "truvex/engine.h"

#include "fuzz_folder.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::filesystem::path folder = truvex::fuzz::makeInputFolder("truvex-fuzz");
    const std::filesystem::path project = folder / "input.tx5d";
    {
        std::ofstream file(project, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    truvex::RunRequest request = truvex::requestForProject(project);
    request.workDir = folder;
    truvex::runProject(request);
    return 0;
}
