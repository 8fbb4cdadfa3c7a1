// One drawing call as the headless back-end keeps it for tests to read.
#pragma once

#include "engine/core/VColorRef.h"
#include "engine/core/VSimpleRenderState.h"

#include <string>

class VCompiledShaderPass;
class VTextureObject;
class VisBaseEntity_cl;
class VisRenderContext_cl;
class VisStaticMeshInstance_cl;
class VisSurface_cl;

struct VDrawRecord
{
    enum class Kind
    {
        TexturedQuad,
        SolidQuad,
        Triangle,
        Text,
        Clear,
        EntitySurfaces,
        StaticGeometry,
        ParticleGroup,
        SwayingSurface, // a static mesh's surface drawn in the wind
    };

    Kind m_eKind = Kind::SolidQuad;
    const VisRenderContext_cl* m_pTarget = nullptr;
    // Quads: x1, y1, x2, y2 in the first four; triangles: three x, y pairs; text: x, y.
    float m_vPos[6] = {0, 0, 0, 0, 0, 0};
    // Quads: u1, v1, u2, v2; triangles: three u, v pairs.
    float m_vTexCoord[6] = {0, 0, 0, 0, 0, 0};
    VColorRef m_color;
    VSimpleRenderState_t m_state;
    const VTextureObject* m_pTexture = nullptr;
    std::string m_sText;
    float m_fScale = 1.0f;
    const VisBaseEntity_cl* m_pEntity = nullptr;
    const VisSurface_cl* m_pSurface = nullptr;
    const VCompiledShaderPass* m_pPass = nullptr;
    int m_iCount = 0; // static geometry: instances drawn; a particle group: particles drawn
    const VisStaticMeshInstance_cl* m_pStaticMesh = nullptr;
    float m_fWind = 0.0f; // the wind strength a swaying surface is drawn with (VWindSway)
};
