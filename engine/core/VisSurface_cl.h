// A material of a mesh: its name and the shader technique it is drawn with. Submeshes share
// their mesh's surfaces, so a parameter set on a surface's passes shows on every instance.
#pragma once

#include "engine/base/VRefCounter.h"

#include <string>

class VCompiledTechnique;

class VisSurface_cl : public VRefCounter
{
public:
    explicit VisSurface_cl(const char* szName = "", VCompiledTechnique* pTechnique = nullptr);

    const std::string& GetName() const { return m_sName; }
    void SetTechnique(VCompiledTechnique* pTechnique);
    VCompiledTechnique* GetTechnique() const { return m_spTechnique.GetPtr(); }

protected:
    ~VisSurface_cl() override;

private:
    std::string m_sName;
    VSmartPtr<VCompiledTechnique> m_spTechnique;
};
