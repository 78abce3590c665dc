// A library that needs a symbol no other library supplies, so that loading
// it with every symbol resolved fails.
#include <cstdint>

extern "C" std::int32_t truvexStandinMissingSymbol(std::int32_t);

extern "C" __attribute__((visibility("default"))) std::int32_t _ITRUVEX(std::int32_t code)
{
    return truvexStandinMissingSymbol(code);
}
