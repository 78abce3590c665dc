// The state the command rules look at, taken from a project session: its
// switches and stages, which of its files exist and what its graphs hold.
#pragma once

#include "Commands.h"

namespace truvex {

class ProjectSession;

TProjectState ProjectStateOf(const ProjectSession& session, bool resultsLoaded, bool view3DShown);

}  // namespace truvex
