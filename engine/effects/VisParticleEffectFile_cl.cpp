#include "engine/effects/VisParticleEffectFile_cl.h"

#include "engine/base/XMLHelper.h"
#include "engine/core/VisSceneElementManager.h"
#include "engine/effects/VisParticleEffect_cl.h"

#include <cstring>
#include <tinyxml.h>

namespace {

constexpr const char* kRootName = "particleeffect";

VisParticleLayerDesc ReadLayer(TiXmlElement* pLayer)
{
    VisParticleLayerDesc layer;
    XMLHelper::Exchange_VString(pLayer, "name", layer.m_sName, false);
    XMLHelper::Exchange_VString(pLayer, "texture", layer.m_sTexture, false);
    XMLHelper::Exchange_Int(pLayer, "count", layer.m_iParticleCount, false);
    return layer;
}

} // namespace

VisParticleEffectFile_cl* VisParticleEffectFile_cl::ReadFile(const char* szFile)
{
    TiXmlDocument doc;
    if (!szFile || !XMLHelper::LoadDocument(doc, szFile) ||
        std::strcmp(doc.RootElement()->Value(), kRootName) != 0)
        return nullptr;
    auto* pFile = new VisParticleEffectFile_cl(szFile);
    for (TiXmlElement* pLayer = doc.RootElement()->FirstChildElement("layer"); pLayer;
         pLayer = pLayer->NextSiblingElement("layer"))
        pFile->m_layers.push_back(ReadLayer(pLayer));
    return pFile;
}

VisParticleEffect_cl* VisParticleEffectFile_cl::CreateParticleEffectInstance(const float position[3],
                                                                             const float euler[3])
{
    auto* pEffect = VisSceneElementManager::Instance().Create<VisParticleEffect_cl>(this);
    pEffect->SetPosition(position);
    pEffect->SetOrientation(euler);
    return pEffect;
}
