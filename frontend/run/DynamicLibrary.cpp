#include "DynamicLibrary.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace truvex {

TDynamicLibrary::~TDynamicLibrary()
{
    Unload();
}

void TDynamicLibrary::SetFileName(const std::string& fileName)
{
    Unload();
    fileName_ = fileName;
}

void TDynamicLibrary::Load()
{
    if (IsLoaded())
        return;
    // Every symbol is resolved now, so a library that cannot be completed
    // fails here rather than in the middle of a run.
    handle_ = dlopen(fileName_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_)
        return;
    const char* error = dlerror();
    std::error_code ignored;
    if (!std::filesystem::exists(fileName_, ignored))
        throw EFileNotFoundError();
    if (error && std::string(error).find("undefined symbol") != std::string::npos)
        throw EInitError();
}

void* TDynamicLibrary::GetProc(const std::string& name) const
{
    if (!IsLoaded())
        throw EDLLNotOpenError();
    return dlsym(handle_, name.c_str());
}

void TDynamicLibrary::Unload()
{
    if (!IsLoaded())
        return;
    dlclose(handle_);
    handle_ = nullptr;
}

}  // namespace truvex
