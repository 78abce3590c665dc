// The design of a project's case: the embedment the wall needs, the one it
// has, and the factor of safety of the one it has, in one safety format.
#pragma once

#include "truvex/design/embedment.h"
#include "truvex/design/project_profile.h"
#include "truvex/design/safety_format.h"

namespace truvex::design {

struct ProjectDesign {
    EmbedmentResult required;      // with its anchor forces, top level first
    double providedEmbedment = 0;  // the wall's length below the excavation level
    SafetyResult provided;         // the format's governing factor at the provided embedment

    // The required embedment was found and the wall reaches it: a provided
    // embedment equal to the design one, as typed from the design's own
    // figures, counts despite the last bit of rounding.
    bool sufficient() const
    {
        return required.status == DesignStatus::Found && providedEmbedment >= required.designEmbedment * (1 - 1e-9);
    }
};

// A case that cannot be designed with gives both results as invalid input
// with the case's problem as their message.
ProjectDesign designProjectCase(const ProjectCase& designCase, const SafetyFormat& safety = passiveFactorFormat());

}  // namespace truvex::design
