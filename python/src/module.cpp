// The extension truvex._truvex; the package truvex re-exports it.
#include "analysis_binding.h"
#include "errors.h"
#include "project_binding.h"

#include "truvex/engine.h"

PYBIND11_MODULE(_truvex, module)
{
    module.doc() = "Truvex projects and analyses in memory.";
    module.attr("__version__") = truvex::kVersionText;
    truvex::python::addErrors(module);
    truvex::python::addProject(module);
    truvex::python::addAnalysis(module);
}
