/*
 * Maps class names to creation functions in one shared table that is built on first use.
 * Registrations at namespace scope can therefore run before main in whatever order their files are
 * initialised. VisSceneLoader asks Find for each shape that is not a static mesh and makes an
 * entity when it returns null.
 */
#include "engine/core/VisShapeClasses.h"

#include <map>

namespace {

std::map<std::string, VisShapeClasses::CreateFunction, std::less<>>& Classes()
{
    // Never destroyed: a registration at namespace scope may be destroyed after this map would be.
    static auto* s_pClasses = new std::map<std::string, VisShapeClasses::CreateFunction, std::less<>>;
    return *s_pClasses;
}

} // namespace

void VisShapeClasses::Add(const char* szClassName, CreateFunction pfnCreate)
{
    if (szClassName && pfnCreate)
        Classes()[szClassName] = pfnCreate;
}

void VisShapeClasses::Remove(const char* szClassName)
{
    if (szClassName)
        Classes().erase(szClassName);
}

VisShapeClasses::CreateFunction VisShapeClasses::Find(const std::string& sClassName)
{
    const auto it = Classes().find(sClassName);
    return it == Classes().end() ? nullptr : it->second;
}

// Only the pointer is kept for the destructor, so the name must outlive the registration, as a
// string literal does.
VisShapeClasses::Registration::Registration(const char* szClassName, CreateFunction pfnCreate)
    : m_szClassName(szClassName)
{
    Add(szClassName, pfnCreate);
}

VisShapeClasses::Registration::~Registration()
{
    Remove(m_szClassName);
}
