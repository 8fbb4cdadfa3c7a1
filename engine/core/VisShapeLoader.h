// Reads the `shape` elements of scene and zone files into VisShapeDesc lists and turns one
// description into an entity: class by name, the built-in properties (Position, Orientation,
// Scaling, ObjectKey, ModelFile, VisibleBitmask), any other property as an entity variable, and
// the components. Problems are warnings naming the file and line; the shape keeps defaults.
#pragma once

#include "engine/core/VisShapeDesc.h"

#include <string>
#include <vector>

class TiXmlElement;
class VisBaseEntity_cl;
class VisTypedEngineObject_cl;

class VisShapeLoader
{
public:
    // Appends every `shape` child of pParent, depth first, a shape before its children.
    static void ReadShapes(const TiXmlElement* pParent, int iParentIndex, std::vector<VisShapeDesc>& shapes);

    // Appends the `link` children of pRoot.
    static void ReadLinks(const TiXmlElement* pRoot, std::vector<VisLinkDesc>& links);
    // Joins the linked components among the entities one file made. As in prefabs, a link that
    // finds nothing to join (no such shape or component, or two that refuse) is passed over.
    static void MakeLinks(const std::vector<VisLinkDesc>& links,
                          const std::vector<VisBaseEntity_cl*>& created);

    // A component of the description's class with its variables, added to the owner; one warning,
    // and nothing added, for a class that is unknown, no component or refused by the owner.
    static void AddComponent(VisTypedEngineObject_cl& owner, const VisComponentDesc& component,
                             const std::string& sFile);

    // Null, with one warning, when the class is not an entity class; a shape whose parent made
    // nothing is created at top level. sFile names the file in messages.
    static VisBaseEntity_cl* CreateShape(const VisShapeDesc& shape, VisBaseEntity_cl* pParent,
                                         const std::string& sFile);

private:
    static VisShapeDesc ReadShape(const TiXmlElement* pShape, int iParentIndex);
    static std::vector<VisPropertyDesc> ReadProperties(const TiXmlElement* pElement);
    static void ApplyProperty(VisBaseEntity_cl& entity, const VisPropertyDesc& property,
                              const VisShapeDesc& shape, const std::string& sFile);
};
