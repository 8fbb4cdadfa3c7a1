// What every gameplay component placed in the city shares: the owner test with its refusal text,
// membership of its collection in the component manager while it has an owner, and a record
// that starts with a one-byte version. A class derives from GameplayComponent<itself, its
// collection, its version> and adds its fields (ExchangeFields) and, where it must, its own
// membership rule (JoinsCollection).
#pragma once

#include "engine/base/VArchive.h"
#include "engine/core/IVObjectComponent.h"
#include "game/gameplay/ComponentManager.h"

#include <cstdint>
#include <string>

// The class of engine object a component can live on.
enum class ComponentOwner
{
    Object3D,
    BaseEntity,
    BaseEntityWithModel,
    TriggerBox,
    LightSource,
    StaticMeshInstance
};

// A component class as the editor shows it.
struct ComponentClassInfo
{
    const VType* m_pType;
    const char* m_szEditorName;
    const char* m_szEditorDescription; // null: none
    ComponentOwner m_eOwner;
};

// The entry of the class or of its nearest base among the 36; null for a type that is none of them.
const ComponentClassInfo* FindComponentClass(const VType* pType);
const ComponentClassInfo* GetComponentClasses(int& iCount);

class GameplayComponentBase : public IVObjectComponent
{
public:
    // The base test, then the owner class of the component's class.
    bool CanAttachToObject(VisTypedEngineObject_cl* pObject, std::string& sError) const override;

    // Record helpers for the forms several classes share.
    static void ExchangeBoolAsInt(VArchive& ar, bool& value);
    static void ExchangeIntAsUnsigned(VArchive& ar, int& value);

protected:
    // Joins or leaves the collection; nothing once the manager itself is gone (owners that
    // outlive it at program end still detach their components).
    template <class T>
    static void SetMember(VRefCountedCollection<T> ComponentManager::*pCollection, T* pThis, bool bMember)
    {
        if (ComponentManager::IsGone())
            return;
        auto& members = ComponentManager::Instance().*pCollection;
        if (bMember)
            members.Add(pThis);
        else
            members.Remove(pThis);
    }
};

template <class T, VRefCountedCollection<T> ComponentManager::*Collection, uint8_t Version = 1>
class GameplayComponent : public GameplayComponentBase
{
public:
    static constexpr uint8_t RECORD_VERSION = Version;

    void SetOwner(VisTypedEngineObject_cl* pOwner) override
    {
        IVObjectComponent::SetOwner(pOwner);
        if constexpr (Collection != nullptr)
            SetMember(Collection, static_cast<T*>(this),
                      pOwner && static_cast<const T*>(this)->JoinsCollection());
    }

    void Serialize(VArchive& ar) override
    {
        IVObjectComponent::Serialize(ar);
        uint8_t version = Version;
        ar.Exchange(version);
        static_cast<T*>(this)->ExchangeFields(ar, version);
    }

    // The class's fields after the version byte; the version is the one read (or written).
    void ExchangeFields(VArchive& ar, uint8_t version)
    {
        (void)ar;
        (void)version;
    }
    bool JoinsCollection() const { return true; }
};
