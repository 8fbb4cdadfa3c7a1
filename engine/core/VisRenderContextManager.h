// A list of render contexts rendered by priority; it holds a reference to each. The engine has
// two: the off-screen contexts, rendered before the scene, and the renderer node's contexts,
// rendered on the finished scene (post-processing).
#pragma once

#include <vector>

class VisRenderContext_cl;

class VisRenderContextManager
{
public:
    VisRenderContextManager() = default;
    ~VisRenderContextManager() { RemoveAllContexts(); }
    VisRenderContextManager(const VisRenderContextManager&) = delete;
    VisRenderContextManager& operator=(const VisRenderContextManager&) = delete;

    static VisRenderContextManager& Instance();
    static VisRenderContextManager& PostProcessing();

    // Once per context: a second add is ignored.
    void AddContext(VisRenderContext_cl* pContext);
    // False when the context is not listed.
    bool RemoveContext(VisRenderContext_cl* pContext);
    bool HasContext(const VisRenderContext_cl* pContext) const;
    int GetContextCount() const { return static_cast<int>(m_contexts.size()); }
    VisRenderContext_cl* GetContext(int iIndex) const;
    void RemoveAllContexts();

    // Every listed context's render loop, lowest priority first, on a copy of the list so that
    // a loop may add or remove contexts.
    void RenderAllContexts() const;

private:
    std::vector<VisRenderContext_cl*> m_contexts;
};
