// The GL buffers of the models the scene renderer draws, made once per model on first use. An
// entry holds its model, so the address cannot be reused while the buffers live; Sweep frees
// the entries of models nobody but the model list and this cache holds any more.
#pragma once

#include "engine/base/VRefCounter.h"
#include "engine/core/VTextureObject.h"
#include "engine/core/VisModel_cl.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <unordered_map>
#include <vector>

class VGLMeshCache
{
public:
    struct Primitive
    {
        unsigned vertexArray = 0;
        unsigned vertexBuffer = 0;
        unsigned indexBuffer = 0;
        int indexCount = 0;
        int surface = 0;
    };
    struct Surface
    {
        glm::vec4 color{1.0f};
        VSmartPtr<VTextureObject> spTexture; // null when the surface has none
        glm::vec3 emissive{0.0f};
    };
    struct Entry
    {
        VSmartPtr<VisModel_cl> spModel;
        std::vector<std::vector<Primitive>> meshes; // as the model's meshes
        std::vector<Surface> surfaces;              // as the model's surfaces
    };

    VGLMeshCache() = default;
    VGLMeshCache(const VGLMeshCache&) = delete;
    VGLMeshCache& operator=(const VGLMeshCache&) = delete;

    // Needs the GL context current.
    const Entry& Get(VisModel_cl& model);
    void Sweep();
    // Frees every entry; the renderer's DeInit calls it with the context still current.
    void Clear();
    int GetEntryCount() const { return static_cast<int>(m_entries.size()); }

private:
    static Entry Upload(VisModel_cl& model);
    static Primitive UploadPrimitive(const VisModel_cl::Primitive& source);
    static std::vector<Surface> ReadSurfaces(const VisModel_cl& model);
    static void Free(const Entry& entry);

    std::unordered_map<const VisModel_cl*, Entry> m_entries;
};
