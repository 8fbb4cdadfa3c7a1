// A scene object that is not an entity: a light, a cone, a mirror, a wallmark, a path, a particle
// effect or constraint, a static mesh instance. The scene's element list holds one reference from
// creation until the element is disposed or the world unloads; others may hold their own.
#pragma once

#include "engine/base/VRefCounter.h"
#include "engine/core/VisObject3D_cl.h"

#include <cstdint>

class VisSceneElement_cl : public VisObject3D_cl, public VRefCounter
{
    V_DECLARE_TYPE(VisSceneElement_cl)

public:
    static constexpr uint32_t VISIBLE_ALL = 0xFFFFFFFFu;

    // Leaves the scene's list; the object lives on while someone else holds a reference.
    void Dispose();
    // Listed in the scene; false once disposed or unloaded, even while references keep it alive.
    bool IsInScene() const { return m_bInScene; }

    void SetVisibleBitmask(uint32_t iMask) { m_iVisibleBitmask = iMask; }
    uint32_t GetVisibleBitmask() const { return m_iVisibleBitmask; }

protected:
    VisSceneElement_cl() = default;
    ~VisSceneElement_cl() override = default;
    // Deletes through this class, whose virtual destructor reaches the element's own.
    void DeleteThis() override { delete this; }
    // Once the element has left the scene's list, while it still lives: what only a listed element
    // takes part in (the static collision) goes here, whoever else still holds a reference.
    virtual void OnLeftScene() {}

private:
    friend class VisSceneElementManager;

    uint32_t m_iVisibleBitmask = VISIBLE_ALL;
    bool m_bInScene = false;
};
