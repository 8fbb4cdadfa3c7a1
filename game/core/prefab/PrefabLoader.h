// Reads a prefab file (an editor export of a group of scene objects, such as a vehicle with its
// lights, cones, effects and trigger boxes) and creates its objects in the scene: each shape
// through the factory of its class, then the links between shapes. One loader per load, on the
// caller's stack; the created objects belong to the scene, the factories to the loader.
#pragma once

#include "engine/base/VRefCounter.h"
#include "game/core/prefab/VShapeDesc_t.h"

#include <vector>

class IVShapeFactory;
class TiXmlElement;
class VShapeFactoryCollection;

// Shape classes that get no factory: their shapes are passed over silently, their children read.
extern const char* const g_SkippedShapeClasses[15];

class PrefabLoader
{
public:
    PrefabLoader();
    ~PrefabLoader();
    PrefabLoader(const PrefabLoader&) = delete;
    PrefabLoader& operator=(const PrefabLoader&) = delete;

    // False, creating nothing, when the file cannot be read or is not well-formed XML; true
    // otherwise, even when nothing was created.
    bool Load(const char* szFile);

    // Entry 0 is the prefab's root (no object, no factory); then every shape that had a factory,
    // in document order, a shape before its children.
    const std::vector<VShapeDesc_t>& GetShapes() const { return m_shapes; }
    int GetShapeCount() const { return static_cast<int>(m_shapes.size()); }
    const VShapeFactoryCollection& GetFactories() const { return *m_spFactories; }

private:
    static int CountShapes(const TiXmlElement* pElement);
    void LoadShape(TiXmlElement* pShape, int iParentIndex);
    int AppendShape(TiXmlElement* pShape, int iParentIndex, IVShapeFactory* pFactory);
    void CreateShapeObject(int iIndex, TiXmlElement* pShape);
    void ApplyProperties(VShapeDesc_t& shape, TiXmlElement* pShape);
    IVShapeFactory* GetFactory(const char* szClassName);
    IVShapeFactory* FindCachedFactory(const char* szTypeName) const;
    void LoadLink(TiXmlElement* pLink);
    VShapeDesc_t* FindShapeByID(uint64_t iUniqueID);
    void ReserveForOneMore();

    std::vector<VShapeDesc_t> m_shapes;
    VSmartPtr<VShapeFactoryCollection> m_spFactories;
};
