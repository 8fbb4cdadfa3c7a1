/*
 * Registers the root of the type tree and answers both type queries through the shared type
 * manager.
 */
#include "engine/base/VTypedObject.h"

// The nulls stand for base and create function; the root has neither.
VType VTypedObject::s_Type = {"VTypedObject", nullptr, nullptr};

namespace {

VTypeRegistration g_rootTypeRegistration(&VTypedObject::s_Type);

} // namespace

VTypedObject::~VTypedObject() = default;

bool VTypedObject::IsOfType(const VType* pType) const
{
    return VTypeManager::Instance().IsDerivedFrom(GetTypeId(), pType);
}

bool VTypedObject::IsOfType(const char* szTypeName) const
{
    return IsOfType(VTypeManager::Instance().FindType(szTypeName));
}
