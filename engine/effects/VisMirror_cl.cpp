#include "engine/effects/VisMirror_cl.h"

#include "engine/core/VCompiledEffect.h"
#include "engine/core/VisShapeClasses.h"
#include "engine/effects/VisMirrorShape.h"

// Mirrors are made with their resolution, never by name.
V_IMPLEMENT_ABSTRACT_TYPE(VisMirror_cl, VisSceneElement_cl)

namespace {

// Beside the type, so that every program that links mirrors also reads them from scene files.
const VisShapeClasses::Registration s_MirrorShape(VisMirrorShape::CLASS_NAME, &VisMirrorShape::Create);

} // namespace

VisMirror_cl::VisMirror_cl(int iResolution) : m_iResolution(iResolution) {}

VisMirror_cl::~VisMirror_cl() = default;

void VisMirror_cl::SetSize(float fSizeX, float fSizeY)
{
    m_fSizeX = fSizeX;
    m_fSizeY = fSizeY;
}

VisBoundingBox VisMirror_cl::GetBoundingBox() const
{
    VisBoundingBox box;
    for (int corner = 0; corner < 4; ++corner) {
        const float local[3] = {(corner & 1 ? 0.5f : -0.5f) * m_fSizeX,
                                (corner & 2 ? 0.5f : -0.5f) * m_fSizeY, 0.0f};
        float world[3];
        GetRotationMatrix().Transform(local, world);
        for (int i = 0; i < 3; ++i)
            world[i] += GetPosition()[i];
        box.Expand(world);
    }
    return box;
}

void VisMirror_cl::SetEffect(VCompiledEffect* pEffect)
{
    m_spEffect = pEffect;
}
