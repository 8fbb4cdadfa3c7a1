// The simulated mesh of a cloth entity (flags, curtains, awnings), made from its model. Headless
// it holds the model's name and the particle constraints that the cloth collides with.
#pragma once

#include "engine/base/VRefCounter.h"
#include "engine/effects/VisParticleConstraintList.h"

#include <string>

class VisClothMesh_cl : public VRefCounter
{
public:
    explicit VisClothMesh_cl(const char* szModelFile);

    const std::string& GetModelFile() const { return m_sModelFile; }

    // Holds a reference. With bCheckInfluence a constraint whose affect bit mask is 0 is not
    // taken. False when not taken or already held.
    bool AddConstraint(VisParticleConstraint_cl* pConstraint, bool bCheckInfluence);
    int GetConstraintCount() const { return m_constraints.Count(); }
    VisParticleConstraint_cl* GetConstraint(int iIndex) const { return m_constraints.Get(iIndex); }

protected:
    ~VisClothMesh_cl() override;

private:
    std::string m_sModelFile;
    VisParticleConstraintList m_constraints;
};
