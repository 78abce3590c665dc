/*
 * Keeps the stage count shown by the staged-construction dialog within MinStagedCount to
 * MaxStagedCount.
 */
#include "StageOptions.h"

#include <algorithm>

namespace truvex {

int StageCountForSwitch(int shown, bool staged)
{
    if (!staged)
        return 1;
    return shown <= 1 ? MinStagedCount : shown;
}

int StageCountStepped(int shown, bool up)
{
    // Stepping up from 5 stays at 5, and stepping down from 2 stays at 2.
    return up ? std::min(shown + 1, MaxStagedCount) : std::max(shown - 1, MinStagedCount);
}

}  // namespace truvex
