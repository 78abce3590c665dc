// truvex.analyse: a project (a file or a truvex.Project) analysed in
// memory, the GIL released, its results as Python objects with the
// stations' values as numpy arrays.
#pragma once

#include <pybind11/pybind11.h>

namespace truvex::python {

void addAnalysis(pybind11::module_& module);

}  // namespace truvex::python
