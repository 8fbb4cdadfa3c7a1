/*
 * One dlopen handle is owned here and closed on Unload, on the next Load or on destruction, so
 * pointers from GetSymbol must not be used after that. Failures are kept as text in m_lastError,
 * taken from dlerror where it has any.
 */
#include "engine/base/VDynamicLibrary.h"

#include <dlfcn.h>
#include <filesystem>
#include <system_error>

namespace {

std::string ProgramFolder()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : program.parent_path().string();
}

std::string TakeDlError(const char* fallback)
{
    const char* text = dlerror();
    return (text && *text) ? text : fallback;
}

} // namespace

VDynamicLibrary::~VDynamicLibrary()
{
    Unload();
}

bool VDynamicLibrary::Load(const std::string& path)
{
    Unload();
    if (path.empty()) {
        m_lastError = "no library name given";
        return false;
    }
    // Discards a message left by an earlier call, so that TakeDlError reports this one.
    dlerror();
    // RTLD_NOW makes unresolved functions fail here rather than at their first call; RTLD_LOCAL
    // keeps the library's symbols out of the lookups of libraries loaded later.
    m_pHandle = dlopen(ResolvePath(path).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_pHandle) {
        m_lastError = TakeDlError("the library could not be loaded");
        return false;
    }
    m_lastError.clear();
    return true;
}

void* VDynamicLibrary::GetSymbol(const char* szName) const
{
    if (!m_pHandle || !szName) {
        m_lastError = "no library loaded or no symbol name given";
        return nullptr;
    }
    dlerror();
    void* pSymbol = dlsym(m_pHandle, szName);
    // A symbol may exist with a null value; dlerror then has no text and the fallback is stored.
    if (!pSymbol)
        m_lastError = TakeDlError("the symbol is null");
    return pSymbol;
}

void VDynamicLibrary::Unload()
{
    if (!m_pHandle)
        return;
    if (dlclose(m_pHandle) != 0)
        m_lastError = TakeDlError("the library could not be unloaded");
    m_pHandle = nullptr;
}

std::string VDynamicLibrary::ResolvePath(const std::string& path)
{
    if (path.empty() || path.find('/') != std::string::npos)
        return path;
    const std::string folder = ProgramFolder();
    if (folder.empty())
        return path;
    const std::filesystem::path beside = std::filesystem::path(folder) / path;
    std::error_code error;
    return std::filesystem::is_regular_file(beside, error) ? beside.string() : path;
}
