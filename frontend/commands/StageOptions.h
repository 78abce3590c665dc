// The rules of the staged-construction dialog: what the check box and the
// up-down control do to the number of stages shown.
#pragma once

namespace truvex {

// The least number of stages of a staged project, and the most.
inline constexpr int MinStagedCount = 2;
inline constexpr int MaxStagedCount = 5;

// The count shown after the check box is ticked (2 when it showed 1) or
// cleared (1).
int StageCountForSwitch(int shown, bool staged);
// The count after the up arrow (up to 5) or the down arrow (down to 2).
int StageCountStepped(int shown, bool up);

}  // namespace truvex
