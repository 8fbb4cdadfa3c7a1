// The shader libraries ("Shaders\Mirror.ShaderLib") and the effects made from them. Headless a
// library loads when its file exists, and an effect is made for any name, since the libraries'
// contents are only read by a renderer.
#pragma once

#include <string>
#include <vector>

class VCompiledEffect;

class VShaderLibraryManager
{
public:
    static VShaderLibraryManager& Instance();

    // True when the library's file exists; a library loads once, however often it is asked for.
    bool LoadShaderLibrary(const char* szFile);
    bool IsLibraryLoaded(const char* szFile) const;
    const std::vector<std::string>& GetLoadedLibraries() const { return m_libraries; }
    void UnloadAllLibraries() { m_libraries.clear(); }

    // A new effect that nobody holds yet; null for an empty name.
    VCompiledEffect* CreateEffect(const char* szEffectName, const char* szParameters = nullptr,
                                  int iFlags = 0);

private:
    VShaderLibraryManager() = default;

    std::vector<std::string> m_libraries;
};
