// The scene's elements that are not entities (VisSceneElement_cl), in creation order: created
// here, found by class and object key (the water mirror, the lights the weather switches), and
// released when the world unloads.
#pragma once

#include "engine/base/VRefCounter.h"

#include <cstddef>
#include <utility>
#include <vector>

class VisSceneElement_cl;
struct VType;

class VisSceneElementManager
{
public:
    static VisSceneElementManager& Instance();

    VisSceneElementManager(const VisSceneElementManager&) = delete;
    VisSceneElementManager& operator=(const VisSceneElementManager&) = delete;

    // A new element of class T, held by the list.
    template <class T, class... Args> T* Create(Args&&... args)
    {
        T* pElement = new T(std::forward<Args>(args)...);
        Add(pElement);
        return pElement;
    }
    // Takes a reference; an element already listed stays once.
    void Add(VisSceneElement_cl* pElement);
    // Drops the list's reference; false when the element is not listed.
    bool Remove(VisSceneElement_cl* pElement);
    // In reverse creation order, so that later elements, which may hang on earlier ones, go first.
    void RemoveAll();

    int GetElementCount() const { return static_cast<int>(m_elements.size()); }
    bool Contains(const VisSceneElement_cl* pElement) const;
    // Elements of the class or a class derived from it (all for null), in creation order.
    std::vector<VisSceneElement_cl*> GetElements(const VType* pType = nullptr) const;
    template <class T> std::vector<T*> GetElementsOfType() const
    {
        std::vector<T*> typed;
        for (VisSceneElement_cl* pElement : GetElements(&T::s_Type))
            typed.push_back(static_cast<T*>(pElement));
        return typed;
    }
    // The same walk without the copies, for what runs every frame: the visit creates and removes
    // no element.
    template <class T, class Visit> void ForEachElementOfType(Visit&& visit) const
    {
        for (std::size_t i = 0; i < m_elements.size(); ++i)
            if (VisSceneElement_cl* pElement = m_elements[i].GetPtr(); IsOf(*pElement, &T::s_Type))
                visit(static_cast<T*>(pElement));
    }
    // Every element of the class (or any, for null) with that object key, in creation order.
    std::vector<VisSceneElement_cl*> FindElementsByKey(const VType* pType, const char* szKey,
                                                       bool bIgnoreCase = false) const;
    template <class T>
    std::vector<T*> FindElementsOfTypeByKey(const char* szKey, bool bIgnoreCase = false) const
    {
        std::vector<T*> typed;
        for (VisSceneElement_cl* pElement : FindElementsByKey(&T::s_Type, szKey, bIgnoreCase))
            typed.push_back(static_cast<T*>(pElement));
        return typed;
    }
    // The first element of the class (or any, for null) with that object key; null when none.
    VisSceneElement_cl* FindElementByKey(const VType* pType, const char* szKey,
                                         bool bIgnoreCase = false) const;

private:
    VisSceneElementManager() = default;
    static bool IsOf(const VisSceneElement_cl& element, const VType* pType);
    ~VisSceneElementManager() = default;

    std::vector<VSmartPtr<VisSceneElement_cl>> m_elements;
};
