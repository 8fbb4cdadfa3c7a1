// Engine events: a VCallback keeps its handlers in registration order and calls each with a
// data object naming the event. Dispatch is re-entrant (a modal loop runs whole frames from
// inside a handler); a handler registered during a dispatch is first called by the next one,
// a handler deregistered during a dispatch is not called again.
#pragma once

#include <vector>

class VCallback;

class IVisCallbackDataObject_cl
{
public:
    explicit IVisCallbackDataObject_cl(VCallback* pSender) : m_pSender(pSender) {}
    virtual ~IVisCallbackDataObject_cl() = default;

    VCallback* m_pSender;
};

class IVisCallbackHandler_cl
{
public:
    virtual ~IVisCallbackHandler_cl() = default;
    virtual void OnHandleCallback(IVisCallbackDataObject_cl* pData) = 0;
};

class VCallback
{
public:
    explicit VCallback(const char* name = "") : m_name(name) {}
    VCallback(const VCallback&) = delete;
    VCallback& operator=(const VCallback&) = delete;

    // Registering a handler twice keeps one entry.
    void RegisterCallback(IVisCallbackHandler_cl* pHandler);
    void DeregisterCallback(IVisCallbackHandler_cl* pHandler);
    bool IsRegistered(const IVisCallbackHandler_cl* pHandler) const;
    int GetCallbackCount() const;
    // Handlers in the order they are called.
    std::vector<IVisCallbackHandler_cl*> GetHandlers() const;

    void TriggerCallbacks(IVisCallbackDataObject_cl* pData = nullptr);

    const char* GetName() const { return m_name; }

private:
    void Compact();

    const char* m_name;
    std::vector<IVisCallbackHandler_cl*> m_handlers; // null marks one removed mid-dispatch
    std::vector<IVisCallbackHandler_cl*> m_pending;  // registered mid-dispatch
    int m_iDispatchDepth = 0;
};
