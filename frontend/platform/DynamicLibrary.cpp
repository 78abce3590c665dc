/*
 * Holds one library handle. Load opens fileName_ once, GetProc looks up exports while it is
 * loaded, and Unload closes it; SetFileName and the destructor also call Unload.
 */
#include "DynamicLibrary.h"

#include "SystemCalls.h"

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
    system::LibraryFailure failure = system::LibraryFailure::None;
    // On any other failure handle_ is null and nothing is thrown, so IsLoaded stays false.
    handle_ = system::OpenLibrary(fileName_, failure);
    if (failure == system::LibraryFailure::NotFound)
        throw EFileNotFoundError();
    if (failure == system::LibraryFailure::Unresolved)
        throw EInitError();
}

void* TDynamicLibrary::GetProc(const std::string& name) const
{
    if (!IsLoaded())
        throw EDLLNotOpenError();
    return system::LibrarySymbol(handle_, name);
}

void TDynamicLibrary::Unload()
{
    if (!IsLoaded())
        return;
    system::CloseLibrary(handle_);
    handle_ = nullptr;
}

}  // namespace truvex
