// A material of a mesh: its name, the shader technique it is drawn with, its base texture and
// render mode, and the user data its model file gave it (texts by key, meaning nothing to the
// engine). Submeshes share their mesh's surfaces, so a parameter set on a surface's passes
// shows on every instance; an entity has its own copies of its model's surfaces.
#pragma once

#include "engine/base/VRefCounter.h"

#include <string>
#include <utility>
#include <vector>

class VCompiledTechnique;
class VTextureObject;

class VisSurface_cl : public VRefCounter
{
public:
    explicit VisSurface_cl(const char* szName = "", VCompiledTechnique* pTechnique = nullptr);

    const std::string& GetName() const { return m_sName; }
    void SetTechnique(VCompiledTechnique* pTechnique);
    VCompiledTechnique* GetTechnique() const { return m_spTechnique.GetPtr(); }
    // Any texture, render targets included; null until one is set.
    void SetBaseTexture(VTextureObject* pTexture);
    VTextureObject* GetBaseTexture() const { return m_spBaseTexture.GetPtr(); }
    // How the renderer blends the surface; 0 (opaque) until set.
    void SetRenderMode(int iMode) { m_iRenderMode = iMode; }
    int GetRenderMode() const { return m_iRenderMode; }
    // The scene leaves such a surface out: a pass of its own (window glass) draws it.
    void SetDrawnByOwnPass(bool bOwnPass) { m_bDrawnByOwnPass = bOwnPass; }
    bool IsDrawnByOwnPass() const { return m_bDrawnByOwnPass; }
    using UserData = std::vector<std::pair<std::string, std::string>>;
    void SetUserData(UserData userData) { m_UserData = std::move(userData); }
    const UserData& GetUserData() const { return m_UserData; }
    // The entry's text ignoring the key's case; empty when the surface has none of that key.
    const std::string& GetUserData(const char* szKey) const;

protected:
    ~VisSurface_cl() override;

private:
    std::string m_sName;
    VSmartPtr<VCompiledTechnique> m_spTechnique;
    VSmartPtr<VTextureObject> m_spBaseTexture;
    int m_iRenderMode = 0;
    bool m_bDrawnByOwnPass = false;
    UserData m_UserData;
};
