// An ordered set of reference-counted objects that holds one reference to each member: adding
// takes a reference, removing releases it (the object goes when nobody else holds it).
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

template <class T> class VRefCountedCollection
{
public:
    VRefCountedCollection() = default;
    VRefCountedCollection(const VRefCountedCollection&) = delete;
    VRefCountedCollection& operator=(const VRefCountedCollection&) = delete;
    ~VRefCountedCollection() { Clear(); }

    // False, and nothing changes, when the object is null or already a member.
    bool Add(T* pObject)
    {
        if (!pObject || Contains(pObject))
            return false;
        pObject->AddRef();
        m_members.push_back(pObject);
        ++m_iChanges;
        return true;
    }

    // False when the object is not a member.
    bool Remove(T* pObject)
    {
        auto it = std::find(m_members.begin(), m_members.end(), pObject);
        if (it == m_members.end())
            return false;
        m_members.erase(it);
        ++m_iChanges;
        pObject->Release();
        return true;
    }

    // Releases every member once; a member released while the list empties is already out.
    void Clear()
    {
        while (!m_members.empty()) {
            T* pLast = m_members.back();
            m_members.pop_back();
            ++m_iChanges;
            pLast->Release();
        }
    }

    bool Contains(const T* pObject) const
    {
        return std::find(m_members.begin(), m_members.end(), pObject) != m_members.end();
    }
    int Count() const { return static_cast<int>(m_members.size()); }
    T* GetAt(int iIndex) const { return m_members[static_cast<size_t>(iIndex)]; }
    auto begin() const { return m_members.begin(); }
    // Calls visit(member) for each member in order. A visit may add and remove members, also
    // through a nested walk: the walk holds a reference to each member it started with, passes
    // over those that left meanwhile, and leaves those that joined to the next walk.
    template <class Visit> void ForEach(Visit visit) const
    {
        const Snapshot snapshot(m_members);
        const uint64_t iChangesBefore = m_iChanges;
        for (T* pMember : snapshot.m_members)
            if (m_iChanges == iChangesBefore || Contains(pMember))
                visit(*pMember);
    }
    auto end() const { return m_members.end(); }

private:
    // The members as a walk began, each held until the walk ends.
    struct Snapshot
    {
        explicit Snapshot(const std::vector<T*>& members) : m_members(members)
        {
            for (T* pMember : m_members)
                pMember->AddRef();
        }
        ~Snapshot()
        {
            for (T* pMember : m_members)
                pMember->Release();
        }
        Snapshot(const Snapshot&) = delete;
        Snapshot& operator=(const Snapshot&) = delete;
        const std::vector<T*> m_members;
    };

    std::vector<T*> m_members;
    uint64_t m_iChanges = 0;
};
