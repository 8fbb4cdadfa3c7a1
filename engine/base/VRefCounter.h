// Intrusive reference counting: objects delete themselves when the last reference goes.
// VSmartPtr holds one reference for as long as it points at an object.
#pragma once

#include <utility>

// Keeps the reference count inside the object, which deletes itself when Release brings the count
// to 0. VSmartPtr matches each AddRef with one Release, and its moves hand a reference over
// without a new AddRef. A new object starts at 0, so it is not deleted here until a first
// reference has come and gone.
class VRefCounter
{
public:
    VRefCounter() = default;
    // The count belongs to the object, not to its value: a copy starts at 0, and assignment leaves
    // the target's count alone.
    VRefCounter(const VRefCounter&) : m_iRefCount(0) {}
    VRefCounter& operator=(const VRefCounter&) { return *this; }

    void AddRef() { ++m_iRefCount; }
    void Release()
    {
        if (--m_iRefCount == 0)
            DeleteThis();
    }
    int GetRefCount() const { return m_iRefCount; }

protected:
    virtual ~VRefCounter() = default;
    virtual void DeleteThis() { delete this; }

private:
    int m_iRefCount = 0;
};

template <class T> class VSmartPtr
{
public:
    VSmartPtr() = default;
    VSmartPtr(T* p) : m_p(p) { Grab(); }
    VSmartPtr(const VSmartPtr& o) : m_p(o.m_p) { Grab(); }
    VSmartPtr(VSmartPtr&& o) noexcept : m_p(std::exchange(o.m_p, nullptr)) {}
    ~VSmartPtr() { Drop(); }

    VSmartPtr& operator=(T* p)
    {
        if (p != m_p) {
            // The new object gains its reference before the old one is released, since the old one
            // may hold the last other reference to it.
            T* old = m_p;
            m_p = p;
            Grab();
            if (old)
                old->Release();
        }
        return *this;
    }
    VSmartPtr& operator=(const VSmartPtr& o) { return *this = o.m_p; }
    VSmartPtr& operator=(VSmartPtr&& o) noexcept
    {
        if (this != &o) {
            Drop();
            m_p = std::exchange(o.m_p, nullptr);
        }
        return *this;
    }

    T* GetPtr() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    bool operator==(const T* p) const { return m_p == p; }

private:
    void Grab()
    {
        if (m_p)
            m_p->AddRef();
    }
    void Drop()
    {
        // m_p is already null when Release runs, so a destructor that reaches this pointer again
        // finds nothing to release.
        if (m_p)
            std::exchange(m_p, nullptr)->Release();
    }

    T* m_p = nullptr;
};
