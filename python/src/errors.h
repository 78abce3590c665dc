// The module's exception classes and the translation of the C++ libraries'
// exceptions into them, so that nothing a project or an analysis throws
// reaches the interpreter as anything but a Python exception.
#pragma once

#include <pybind11/pybind11.h>

#include <string>

namespace truvex::python {

// Creates truvex.TruvexError (base of the others), ParameterError (also a
// ValueError) and ProjectFileError (also an OSError) in `module` and
// registers the translation of the libraries' exceptions.
void addErrors(pybind11::module_& module);

// Raises the exception classes from the binding code.
[[noreturn]] void raiseParameterError(const std::string& message);
[[noreturn]] void raiseProjectFileError(const std::string& message);
// FileExistsError naming the file.
[[noreturn]] void raiseFileExists(const std::string& message, const std::string& fileName);

}  // namespace truvex::python
