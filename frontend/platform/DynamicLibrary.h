// TDynamicLibrary: loads a shared library at run time and looks up its
// exports (dlopen and dlsym, LoadLibraryW and GetProcAddress on Windows).
// The desktop program loads the engine with it for one run and frees it
// afterwards, so no engine state survives from one run to the next.
#pragma once

#include <stdexcept>
#include <string>

namespace truvex {

// Failures of the loader; the caller shows the message.
class EDLLError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The library was found but could not be made ready (an unresolved symbol).
class EInitError : public EDLLError {
public:
    EInitError() : EDLLError("Library failed to properly initialize") {}
};

class EFileNotFoundError : public EDLLError {
public:
    EFileNotFoundError() : EDLLError("Library could not be located") {}
};

class EDLLNotOpenError : public EDLLError {
public:
    EDLLNotOpenError() : EDLLError("Library is not open") {}
};

class TDynamicLibrary {
public:
    TDynamicLibrary() = default;
    ~TDynamicLibrary();
    TDynamicLibrary(const TDynamicLibrary&) = delete;
    TDynamicLibrary& operator=(const TDynamicLibrary&) = delete;

    // Unloads the library when loaded, then keeps the new name.
    void SetFileName(const std::string& fileName);
    const std::string& FileName() const { return fileName_; }

    // Nothing when already loaded. A missing file raises EFileNotFoundError
    // and a library whose symbols cannot all be resolved EInitError; any
    // other failure (not a library, wrong architecture) leaves it unloaded
    // without an error, so that GetProc then reports it as not open.
    void Load();
    bool IsLoaded() const { return handle_ != nullptr; }
    // The address of the export, or null when the library has none.
    // EDLLNotOpenError when the library is not loaded.
    void* GetProc(const std::string& name) const;
    void Unload();

private:
    std::string fileName_;
    void* handle_ = nullptr;
};

}  // namespace truvex
