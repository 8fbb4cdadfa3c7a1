/*
 * Both functions search the caller's table in order with FindNamedEntry, so the first matching
 * entry decides.
 */
#include "game/core/prefab/ShapePropertyTable.h"

bool ApplyShapeProperty(std::span<const ShapePropertyHandler> table, VisTypedEngineObject_cl* pObject,
                        const char* szName, TiXmlElement* pProperty)
{
    const ShapePropertyHandler* pHandler = FindNamedEntry(table, szName);
    if (pHandler && pHandler->m_pfnApply)
        pHandler->m_pfnApply(pObject, pProperty);
    // Tells whether the name is known, not whether a value was applied; the loader marks the
    // property handled on true.
    return pHandler != nullptr;
}

int LookupShapeKeyword(std::span<const ShapeKeyword> table, const char* szText, int iDefault)
{
    const ShapeKeyword* pKeyword = FindNamedEntry(table, szText);
    return pKeyword ? pKeyword->m_iValue : iDefault;
}
