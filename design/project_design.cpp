#include "truvex/design/project_design.h"

namespace truvex::design {

ProjectDesign designProjectCase(const ProjectCase& designCase, const SafetyFormat& safety)
{
    ProjectDesign design;
    design.providedEmbedment = designCase.providedEmbedment;
    if (!designCase.designable()) {
        design.required.message = designCase.problem;
        design.provided.message = designCase.problem;
        return design;
    }
    WallDesignRequest request;
    request.profile = designCase.profile;
    request.anchorDepths = designCase.anchorDepths;
    request.coefficients = designCase.coefficients;
    request.safety = safety;
    design.required = requiredEmbedment(request);
    design.provided = safetyOfEmbedment(request, designCase.providedEmbedment);
    return design;
}

}  // namespace truvex::design
