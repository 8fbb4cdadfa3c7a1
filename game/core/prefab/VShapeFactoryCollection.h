// The prefab loader's factory cache: a reference-counted list of shape factories, each held by
// one reference until the collection goes, so that a load creates every factory at most once.
#pragma once

#include "engine/base/VRefCounter.h"

#include <vector>

class IVShapeFactory;

class VShapeFactoryCollection : public VRefCounter
{
public:
    VShapeFactoryCollection();

    // Takes a reference; a factory already held stays once.
    void Add(IVShapeFactory* pFactory);
    // The factory whose type name equals the name exactly (case-sensitive); null when none.
    IVShapeFactory* FindByTypeName(const char* szTypeName) const;
    int Count() const { return static_cast<int>(m_factories.size()); }
    IVShapeFactory* Get(int iIndex) const;
    void Clear() { m_factories.clear(); }

protected:
    ~VShapeFactoryCollection() override;

private:
    std::vector<VSmartPtr<IVShapeFactory>> m_factories;
};
