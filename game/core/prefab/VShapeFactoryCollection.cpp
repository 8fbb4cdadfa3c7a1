/*
 * Keeps factories in the order they were added and finds them by a linear search over type names
 * or by index.
 */
#include "game/core/prefab/VShapeFactoryCollection.h"

#include "game/core/prefab/IVShapeFactory.h"

#include <algorithm>
#include <cstring>

// Defined here, where IVShapeFactory is a complete type; the header only declares it.
VShapeFactoryCollection::VShapeFactoryCollection() = default;

VShapeFactoryCollection::~VShapeFactoryCollection() = default;

void VShapeFactoryCollection::Add(IVShapeFactory* pFactory)
{
    if (pFactory && std::find(m_factories.begin(), m_factories.end(), pFactory) == m_factories.end())
        m_factories.emplace_back(pFactory);
}

IVShapeFactory* VShapeFactoryCollection::FindByTypeName(const char* szTypeName) const
{
    // strcmp must not be given a null name.
    if (!szTypeName)
        return nullptr;
    for (const VSmartPtr<IVShapeFactory>& pFactory : m_factories)
        if (std::strcmp(pFactory->GetTypeId()->m_szName, szTypeName) == 0)
            return pFactory.GetPtr();
    return nullptr;
}

IVShapeFactory* VShapeFactoryCollection::Get(int iIndex) const
{
    // A negative index has to be refused before the cast, which would turn it into a huge size_t.
    if (iIndex < 0 || iIndex >= Count())
        return nullptr;
    return m_factories[static_cast<size_t>(iIndex)].GetPtr();
}
