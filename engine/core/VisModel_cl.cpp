/*
 * Finds or loads models by file name through a shared cache, and answers lookups and pose
 * questions about them. A miss creates the model, caches it and has VisModelLoader_cl fill it;
 * when that fails, a box takes the place of whatever was read. Either way the bounding boxes are
 * computed last, from the final nodes and meshes. Callers then look up nodes, surfaces and
 * sequences by name, and turn a set of node poses into world matrices.
 */
#include "engine/core/VisModel_cl.h"

#include "engine/base/VMessageLog.h"
#include "engine/base/VStringUtil.h"
#include "engine/core/VisModelLoader_cl.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>

namespace {

constexpr float kPlaceholderSize = 100.0f;

std::vector<VSmartPtr<VisModel_cl>>& Cache()
{
    // Never destroyed: models may outlive static destruction in entities of an unloaded module.
    static auto* s_pCache = new std::vector<VSmartPtr<VisModel_cl>>;
    return *s_pCache;
}

// A face of the box: its outward normal and two edges with u x v = normal, so that the corners
// taken in (u, v) order run counter-clockwise seen from outside.
struct BoxFace
{
    glm::vec3 normal, u, v;
};

constexpr BoxFace kBoxFaces[] = {
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
    {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {0, 0, -1}, {1, 0, 0}},
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
};
constexpr glm::vec2 kFaceCorners[] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};

// A cube of the given side standing on z = 0, centred on the z axis, four vertices a face.
VisModel_cl::Primitive MakeBox(float fSize)
{
    VisModel_cl::Primitive box;
    const float half = fSize / 2;
    const glm::vec3 centre(0, 0, half);
    for (const BoxFace& face : kBoxFaces) {
        const auto first = uint32_t(box.positions.size());
        for (const glm::vec2& corner : kFaceCorners) {
            // With side 100, half is 50 and the centre (0, 0, 50); the +x face's corner (-1, -1)
            // gives (50, -50, 0), on the ground plane.
            box.positions.push_back(centre + (face.normal + face.u * corner.x + face.v * corner.y) * half);
            box.normals.push_back(face.normal);
            // The second coordinate is flipped, so corner.y = 1 maps to 0 and corner.y = -1 to 1.
            box.texCoords.emplace_back((corner.x + 1) / 2, (1 - corner.y) / 2);
        }
        // Two triangles share the face's diagonal; the second face starts at vertex 4 and gives 4,
        // 5, 6 and 4, 6, 7.
        for (uint32_t corner : {0u, 1u, 2u, 0u, 2u, 3u})
            box.indices.push_back(first + corner);
    }
    return box;
}

// Gives the index of the first item whose name matches without regard to case, or -1 for no match
// or a null name.
template <class T> int FindByName(const std::vector<T>& items, const char* szName)
{
    if (!szName)
        return -1;
    const auto it = std::find_if(items.begin(), items.end(), [szName](const T& item) {
        return VStringUtil::EqualsNoCase(item.name, szName);
    });
    return it == items.end() ? -1 : int(it - items.begin());
}

} // namespace

VisModel_cl* VisModel_cl::LoadModelFile(const char* szFile)
{
    // A null name is treated as the empty one, so it shares that cache entry.
    const char* szName = szFile ? szFile : "";
    for (const VSmartPtr<VisModel_cl>& pModel : Cache())
        if (VStringUtil::EqualsNoCase(pModel->GetFileName(), szName))
            return pModel.GetPtr();
    VisModel_cl* pModel = new VisModel_cl(szName);
    // The model is cached whether or not its file loads, so a bad file is read and warned about
    // once, and later calls get the same placeholder until it is purged.
    Cache().emplace_back(pModel);
    pModel->Load();
    return pModel;
}

void VisModel_cl::PurgeUnusedModels()
{
    // A count of one is the cache's own reference, so a model someone else still holds by smart
    // pointer stays. A bare pointer from LoadModelFile does not keep its model alive here.
    std::erase_if(Cache(), [](const VSmartPtr<VisModel_cl>& pModel) { return pModel->GetRefCount() == 1; });
}

int VisModel_cl::GetLoadedModelCount()
{
    return int(Cache().size());
}

bool VisModel_cl::IsModelData(std::string_view contents)
{
    if (VisModelLoader_cl::IsBinary(contents))
        return true;
    // Text counts as a model when its first character after blanks is an opening brace; this is
    // only a quick test, and the JSON is not parsed.
    const size_t first = contents.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && contents[first] == '{';
}

int VisModel_cl::FindNode(const char* szName) const
{
    return FindByName(m_nodes, szName);
}

int VisModel_cl::FindSurface(const char* szName) const
{
    return FindByName(m_surfaces, szName);
}

const VisAnimSequence_cl* VisModel_cl::GetSequence(const char* szName) const
{
    if (!szName)
        return nullptr;
    // The result points into m_sequences, so it holds only while that vector is unchanged.
    const auto it =
        std::find_if(m_sequences.begin(), m_sequences.end(), [szName](const VisAnimSequence_cl& s) {
            return VStringUtil::EqualsNoCase(s.GetName(), szName);
        });
    return it == m_sequences.end() ? nullptr : &*it;
}

void VisModel_cl::GetRestPose(std::vector<VisAnimSequence_cl::NodePose>& poses) const
{
    poses.resize(m_nodes.size());
    for (size_t i = 0; i < m_nodes.size(); ++i)
        poses[i] = m_nodes[i].rest;
}

int VisModel_cl::GetRootNode() const
{
    const auto it =
        std::find_if(m_nodes.begin(), m_nodes.end(), [](const Node& node) { return node.parent < 0; });
    return it == m_nodes.end() ? -1 : int(it - m_nodes.begin());
}

void VisModel_cl::ComputeWorlds(const std::vector<VisAnimSequence_cl::NodePose>& poses,
                                std::vector<glm::mat4>& worlds) const
{
    worlds.resize(m_nodes.size());
    // m_nodeOrder must list a parent before its children, because each child multiplies by its
    // parent's finished entry in worlds.
    for (int i : m_nodeOrder) {
        const Node& node = m_nodes[size_t(i)];
        glm::mat4 local = node.local;
        // Nodes that are not animated, or that lie beyond the end of a shorter pose list, keep
        // their own local matrix.
        if (node.animated && size_t(i) < poses.size()) {
            const VisAnimSequence_cl::NodePose& pose = poses[size_t(i)];
            // Scale applies to a point first, then rotation, then translation.
            local =
                glm::scale(glm::translate(glm::mat4(1.0f), pose.translation) * glm::mat4_cast(pose.rotation),
                           pose.scale);
        }
        worlds[size_t(i)] = node.parent < 0 ? local : worlds[size_t(node.parent)] * local;
    }
}

void VisModel_cl::Load()
{
    VisModelLoader_cl loader(*this);
    if (!loader.Load(m_sFileName)) {
        VMessageLog::Warning("Model file '%s' could not be loaded (%s); a placeholder box stands in",
                             m_sFileName.c_str(), loader.GetError().c_str());
        MakePlaceholder();
    }
    ComputeBoundingBoxes();
}

void VisModel_cl::MakePlaceholder()
{
    m_bPlaceholder = true;
    // Every list the loader may have partly filled is replaced, so no index is left pointing into
    // discarded data.
    m_surfaces = {Surface{DEFAULT_SURFACE, glm::vec4(1.0f), "", "", {}}};
    m_meshes = {Mesh{"placeholder", {MakeBox(kPlaceholderSize)}}};
    Node node;
    node.name = "placeholder";
    node.mesh = 0;
    m_nodes = {node};
    m_nodeOrder = {0};
    m_sequences.clear();
}

void VisModel_cl::ComputeBoundingBoxes()
{
    m_iCollisionNode = FindNode(COLLISION_NODE);
    m_BoundingBox.Reset();
    m_CollisionBoundingBox.Reset();
    for (int i = 0; i < int(m_nodes.size()); ++i) {
        Node& node = m_nodes[size_t(i)];
        // Without a collision node the index is -1, so every node counts as drawn.
        node.drawn = i != m_iCollisionNode;
        ExpandByNode(node.drawn ? m_BoundingBox : m_CollisionBoundingBox, node);
    }
    // With no collision node, or one without any vertices, collisions use the box of the drawn
    // nodes.
    if (!m_CollisionBoundingBox.IsValid())
        m_CollisionBoundingBox = m_BoundingBox;
}

void VisModel_cl::ExpandByNode(VisBoundingBox& box, const Node& node) const
{
    if (node.mesh < 0)
        return;
    for (const Primitive& primitive : m_meshes[size_t(node.mesh)].primitives)
        for (const glm::vec3& position : primitive.positions) {
            // Each vertex is transformed before the box grows, which fits a rotated node more
            // tightly than transforming a finished box would.
            const glm::vec3 point(node.world * glm::vec4(position, 1.0f));
            box.Expand(glm::value_ptr(point));
        }
}
