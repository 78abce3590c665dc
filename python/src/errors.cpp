#include "errors.h"

#include "entry/ColumnTypes.h"
#include "platform/AtomicOutputFile.h"
#include "project/ProjectParameters.h"
#include "project/WordRead.h"

#include <cerrno>
#include <exception>
#include <stdexcept>

namespace py = pybind11;

namespace truvex::python {
namespace {

// The classes live as long as the interpreter: the module holds them too.
PyObject* truvexError = nullptr;
PyObject* parameterError = nullptr;
PyObject* projectFileError = nullptr;

// A class named truvex.NAME with the given bases, added to the module.
PyObject* newErrorClass(py::module_& module, const char* name, py::tuple bases, const char* doc)
{
    const std::string qualified = std::string("truvex.") + name;
    PyObject* type = PyErr_NewExceptionWithDoc(qualified.c_str(), doc, bases.ptr(), nullptr);
    if (!type)
        throw py::error_already_set();
    module.add_object(name, py::handle(type));
    return type;
}

// The message of each C++ exception as it is: a project reader's line
// break stays a line break in Python.
void setError(PyObject* type, const std::string& message)
{
    PyErr_SetObject(type, utf8Text(message).ptr());
}

void translate(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const EParameterError& e) {
        setError(parameterError, e.what());
    } catch (const EInOutError& e) {
        setError(projectFileError, e.what());
    } catch (const EOutputFileError& e) {
        setError(projectFileError, e.what());
    } catch (const ETableError& e) {
        setError(truvexError, e.what());
    } catch (const EAssignError& e) {
        setError(truvexError, e.what());
    } catch (const py::builtin_exception&) {
        throw;   // pybind11's own, already the right Python class
    } catch (const std::runtime_error& e) {
        // Any other failure of the libraries is still one of the module's.
        setError(truvexError, e.what());
    }
}

}  // namespace

void addErrors(py::module_& module)
{
    truvexError = newErrorClass(module, "TruvexError", py::make_tuple(py::handle(PyExc_Exception)),
                                "An error of a project or of an analysis; the message says what and why.");
    parameterError = newErrorClass(
        module, "ParameterError", py::make_tuple(py::handle(truvexError), py::handle(PyExc_ValueError)),
        "A parameter name that is unknown, a value beyond its range or one the project does not have; the "
        "message names the parameter.");
    projectFileError = newErrorClass(
        module, "ProjectFileError", py::make_tuple(py::handle(truvexError), py::handle(PyExc_OSError)),
        "A project file that cannot be read or written; the message names the file and the reason.");
    py::register_exception_translator(translate);
}

py::str utf8Text(const std::string& text)
{
    return py::reinterpret_steal<py::str>(
        PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "replace"));
}

py::str latin1Text(const std::string& text)
{
    return py::reinterpret_steal<py::str>(
        PyUnicode_DecodeLatin1(text.data(), static_cast<Py_ssize_t>(text.size()), nullptr));
}

void raiseParameterError(const std::string& message)
{
    setError(parameterError, message);
    throw py::error_already_set();
}

void raiseProjectFileError(const std::string& message)
{
    setError(projectFileError, message);
    throw py::error_already_set();
}

void raiseFileExists(const std::string& message, const std::string& fileName)
{
    PyErr_SetObject(PyExc_FileExistsError, py::make_tuple(EEXIST, utf8Text(message), fileName).ptr());
    throw py::error_already_set();
}

}  // namespace truvex::python
