// A library without the entry the program looks up. Its other export leaves
// a marker when called, so a test can tell that nothing called it.
#include <cstdint>
#include <fstream>

extern "C" __attribute__((visibility("default"))) std::int32_t ITRUVEX(std::int32_t)
{
    std::ofstream(STANDIN_MARKER) << "called\n";
    return 0;
}
