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

// Text from the libraries as a Python string. A project's title, the
// messages that quote it and the engine's texts may hold bytes of an old
// single-byte code page: as UTF-8 such bytes become U+FFFD (as truvex-run
// --json writes them); as Latin-1 every byte is one character, so that
// text.encode("latin-1") gives back the bytes a file would hold.
pybind11::str utf8Text(const std::string& text);
pybind11::str latin1Text(const std::string& text);

// Raises the exception classes from the binding code.
[[noreturn]] void raiseParameterError(const std::string& message);
[[noreturn]] void raiseProjectFileError(const std::string& message);
// FileExistsError naming the file.
[[noreturn]] void raiseFileExists(const std::string& message, const std::string& fileName);

}  // namespace truvex::python
