/*
 * Builds the GL copy of a model the first time Get meets it and hands the same entry back on later
 * calls. Upload walks meshes, primitives and surfaces in the model's own order, so the model's
 * node and surface indices address the entry directly. An entry keeps a counted reference to its
 * model, and Sweep measures the model's count against that to decide what to free. Upload and Free
 * make GL calls, so the context must be current wherever they can run.
 */
#include "engine/backend/gl/VGLMeshCache.h"

#include "engine/base/VMessageLog.h"
#include "engine/core/VTextureManager.h"
#include "engine/core/VTextureObject.h"

#include <epoxy/gl.h>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstddef>

namespace {

// The model list holds every model once; with this cache's own reference that is all that is
// left when no entity or static mesh uses the model.
constexpr int kListAndCacheReferences = 2;

// The layout sent to the GPU. Stride and offsets are taken from this struct by sizeof and
// offsetof, so members may move, but a changed type needs its component count in UploadPrimitive
// changed too.
struct Vertex
{
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 texCoord;
};

std::vector<Vertex> Interleave(const VisModel_cl::Primitive& source)
{
    // The model gives every vertex array one entry per position.
    std::vector<Vertex> vertices(source.positions.size());
    for (size_t i = 0; i < vertices.size(); ++i)
        vertices[i] = {source.positions[i], source.normals[i], source.texCoords[i]};
    return vertices;
}

// The offset counts from the start of the buffer bound to GL_ARRAY_BUFFER, and the current vertex
// array records both, so the two must be bound before this runs.
void SetAttribute(GLuint index, GLint components, size_t offset)
{
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offset));
}

VTextureObject* LoadTexture(const VisModel_cl& model, const VisModel_cl::Surface& surface)
{
    if (surface.baseTexture.empty())
        return nullptr;
    VTextureObject* pTexture = VTextureManager::Instance().Load2DTextureFromFile(surface.baseTexture.c_str());
    if (!pTexture->IsLoaded())
        VMessageLog::Warning("Texture '%s' of model '%s' cannot be read; surface '%s' draws in its colour",
                             surface.baseTexture.c_str(), model.GetFileName().c_str(), surface.name.c_str());
    return pTexture;
}

} // namespace

const VGLMeshCache::Entry& VGLMeshCache::Get(VisModel_cl& model)
{
    auto it = m_entries.find(&model);
    // The returned reference survives later insertions, because unordered_map does not move its
    // elements, and ends when Sweep or Clear erases the entry.
    if (it == m_entries.end())
        it = m_entries.emplace(&model, Upload(model)).first;
    return it->second;
}

void VGLMeshCache::Sweep()
{
    std::erase_if(m_entries, [](const auto& item) {
        // One entity using the model makes the count 3 and the entry stays; back at 2 it goes.
        if (item.second.spModel->GetRefCount() > kListAndCacheReferences)
            return false;
        // The GL names are deleted while the item still holds them; the erase that follows drops
        // the reference on the model.
        Free(item.second);
        return true;
    });
}

void VGLMeshCache::Clear()
{
    for (const auto& [pModel, entry] : m_entries)
        Free(entry);
    m_entries.clear();
}

VGLMeshCache::Entry VGLMeshCache::Upload(VisModel_cl& model)
{
    Entry entry;
    entry.spModel = &model;
    for (const VisModel_cl::Mesh& mesh : model.GetMeshes()) {
        std::vector<Primitive>& primitives = entry.meshes.emplace_back();
        for (const VisModel_cl::Primitive& source : mesh.primitives)
            primitives.push_back(UploadPrimitive(source));
    }
    entry.surfaces = ReadSurfaces(model);
    // With no vertex array bound, a later element buffer binding cannot change the last
    // primitive's.
    glBindVertexArray(0);
    return entry;
}

VGLMeshCache::Primitive VGLMeshCache::UploadPrimitive(const VisModel_cl::Primitive& source)
{
    const std::vector<Vertex> vertices = Interleave(source);
    Primitive primitive;
    primitive.indexCount = int(source.indices.size());
    primitive.surface = source.surface;
    glGenVertexArrays(1, &primitive.vertexArray);
    glBindVertexArray(primitive.vertexArray);
    glGenBuffers(1, &primitive.vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, primitive.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &primitive.indexBuffer);
    // The bound vertex array remembers this binding, so drawing needs no more than the vertex
    // array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, primitive.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(source.indices.size() * sizeof(uint32_t)),
                 source.indices.data(), GL_STATIC_DRAW);
    SetAttribute(0, 3, offsetof(Vertex, position));
    SetAttribute(1, 3, offsetof(Vertex, normal));
    SetAttribute(2, 2, offsetof(Vertex, texCoord));
    return primitive;
}

std::vector<VGLMeshCache::Surface> VGLMeshCache::ReadSurfaces(const VisModel_cl& model)
{
    std::vector<Surface> surfaces;
    for (const VisModel_cl::Surface& surface : model.GetSurfaces())
        surfaces.push_back({surface.baseColor, LoadTexture(model, surface), surface.emissive});
    return surfaces;
}

void VGLMeshCache::Free(const Entry& entry)
{
    for (const std::vector<Primitive>& primitives : entry.meshes)
        for (const Primitive& p : primitives) {
            glDeleteVertexArrays(1, &p.vertexArray);
            glDeleteBuffers(1, &p.vertexBuffer);
            glDeleteBuffers(1, &p.indexBuffer);
        }
}
