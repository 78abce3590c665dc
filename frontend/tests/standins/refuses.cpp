// An engine library of another interface: it refuses every call.
#include <cstdint>

extern "C" __attribute__((visibility("default"))) std::int32_t _ITRUVEX(std::int32_t)
{
    return 1;
}
