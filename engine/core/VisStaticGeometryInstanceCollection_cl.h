// A list of static submesh instances drawn together with one shader, such as the scene's rain
// glass. It does not hold the instances: whoever fills it clears it when the scene changes.
#pragma once

#include <vector>

class VisStaticSubmeshInstance_cl;

class VisStaticGeometryInstanceCollection_cl
{
public:
    explicit VisStaticGeometryInstanceCollection_cl(int iInitialCapacity = 0, int iGrowBy = 0);

    void AppendEntry(VisStaticSubmeshInstance_cl* pInstance);
    void Clear() { m_entries.clear(); }
    int GetNumEntries() const { return static_cast<int>(m_entries.size()); }
    VisStaticSubmeshInstance_cl* GetEntry(int iIndex) const;

private:
    std::vector<VisStaticSubmeshInstance_cl*> m_entries;
    int m_iGrowBy;
};
