/*
 * Turns a particle effect XML file into a list of layer descriptions and makes scene instances
 * from it. ReadFile checks the root name, passes the layer elements one by one through ReadLayer,
 * which limits the values of a single layer, and then caps the totals over the whole file.
 * CreateParticleEffectInstance hands this file object to the new effect, which builds its layers
 * from the list.
 */
#include "engine/effects/VisParticleEffectFile_cl.h"

#include "engine/base/XMLHelper.h"
#include "engine/core/VisSceneElementManager.h"
#include "engine/effects/VisParticleEffect_cl.h"

#include "engine/base/VMessageLog.h"
#include "engine/base/VStringUtil.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tinyxml.h>

namespace {

constexpr const char* kRootName = "particleeffect";

VisParticleLayerDesc ReadLayer(TiXmlElement* pLayer, const char* szFile)
{
    VisParticleLayerDesc layer;
    XMLHelper::Exchange_VString(pLayer, "name", layer.m_sName, false);
    XMLHelper::Exchange_VString(pLayer, "texture", layer.m_sTexture, false);
    XMLHelper::Exchange_Int(pLayer, "count", layer.m_iParticleCount, false);
    if (layer.m_iParticleCount > VisParticleEffectFile_cl::MAX_LAYER_PARTICLES) {
        VMessageLog::Warning("Particle effect '%s': layer '%s' asks for %d particles, %d are made", szFile,
                             layer.m_sName.c_str(), layer.m_iParticleCount,
                             VisParticleEffectFile_cl::MAX_LAYER_PARTICLES);
        layer.m_iParticleCount = VisParticleEffectFile_cl::MAX_LAYER_PARTICLES;
    }
    // A negative count becomes zero, so it cannot lower the sums that ReadFile keeps.
    layer.m_iParticleCount = std::max(layer.m_iParticleCount, 0);
    // Read into locals first, so that a rejected value does not overwrite the layer's default.
    float lifetime = layer.m_fLifetime, size = layer.m_fSize, speed = layer.m_fSpeed;
    // Values that cannot be drawn with keep the defaults.
    if (XMLHelper::Exchange_Float(pLayer, "lifetime", lifetime, false) && std::isfinite(lifetime) &&
        lifetime > 0.0f)
        layer.m_fLifetime = lifetime;
    // Zero is accepted here, unlike for the lifetime, which the layer later divides by.
    if (XMLHelper::Exchange_Float(pLayer, "size", size, false) && std::isfinite(size) && size >= 0.0f)
        layer.m_fSize = size;
    // A negative speed passes; the particles then leave against the effect's up axis.
    if (XMLHelper::Exchange_Float(pLayer, "speed", speed, false) && std::isfinite(speed))
        layer.m_fSpeed = speed;
    std::string blend;
    XMLHelper::Exchange_VString(pLayer, "blend", blend, false);
    // Case does not matter, and any other text means alpha blending.
    layer.m_bAdditive = VStringUtil::EqualsNoCase(blend, "additive");
    return layer;
}

} // namespace

VisParticleEffectFile_cl* VisParticleEffectFile_cl::ReadFile(const char* szFile)
{
    TiXmlDocument doc;
    if (!szFile || !XMLHelper::LoadDataDocument(doc, szFile) ||
        std::strcmp(doc.RootElement()->Value(), kRootName) != 0)
        return nullptr;
    auto* pFile = new VisParticleEffectFile_cl(szFile);
    int layers = 0, asked = 0, made = 0;
    for (TiXmlElement* pLayer = doc.RootElement()->FirstChildElement("layer"); pLayer;
         pLayer = pLayer->NextSiblingElement("layer")) {
        // Surplus layers are still counted for the warning below but not read, so their particles
        // are missing from the asked total.
        if (++layers > MAX_LAYERS)
            continue;
        VisParticleLayerDesc layer = ReadLayer(pLayer, szFile);
        asked += layer.m_iParticleCount;
        // With 15000 particles made, a layer asking for 10000 gets the remaining 5000. Layers
        // after that are kept with zero particles, so a layer's index still matches its place in
        // the file.
        layer.m_iParticleCount = std::min(layer.m_iParticleCount, MAX_EFFECT_PARTICLES - made);
        made += layer.m_iParticleCount;
        pFile->m_layers.push_back(layer);
    }
    if (layers > MAX_LAYERS || made < asked)
        VMessageLog::Warning(
            "Particle effect '%s' asks for more than an effect makes (%d layers, %d particles): "
            "%d of its %d layers are made, with %d of %d particles",
            szFile, MAX_LAYERS, MAX_EFFECT_PARTICLES, static_cast<int>(pFile->m_layers.size()), layers, made,
            asked);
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
