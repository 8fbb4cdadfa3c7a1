// A model file (".model", glTF 2.0): its node tree, triangle meshes and surfaces in the model's
// own frame (z up, x forward, world units), loaded once per name and shared by every entity and
// static mesh that names it. A file that does not load gives the placeholder box instead, so a
// caller always has something to draw and a box to cull and collide with.
#pragma once

#include "engine/base/VRefCounter.h"
#include "engine/core/VisAnimSequence_cl.h"
#include "engine/core/VisBoundingBox.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class VisModel_cl : public VRefCounter
{
public:
    // Primitives without a material draw with this surface; a node of this name is not drawn and
    // gives the collision box.
    static constexpr const char* DEFAULT_SURFACE = "default";
    static constexpr const char* COLLISION_NODE = "collision";
    // A surface's user-data text longer than this is left out.
    static constexpr size_t MAX_USER_DATA_LENGTH = 255;

    struct Node
    {
        std::string name;
        int parent = -1;                   // -1 for a root
        glm::mat4 local{1.0f};             // relative to the parent (column-major)
        glm::mat4 world{1.0f};             // relative to the model's origin
        int mesh = -1;                     // -1: no mesh
        bool drawn = true;                 // false for the collision node
        bool animated = false;             // some sequence moves it
        VisAnimSequence_cl::NodePose rest; // local, split for the sequences to move
    };
    // One triangle list drawn with one surface; every vertex array has one entry per vertex.
    struct Primitive
    {
        std::vector<glm::vec3> positions;
        std::vector<glm::vec3> normals;
        std::vector<glm::vec2> texCoords; // as in the file: (0, 0) is the picture's top left
        std::vector<uint32_t> indices;    // three per triangle, counter-clockwise seen from the front
        int surface = 0;
    };
    struct Mesh
    {
        std::string name;
        std::vector<Primitive> primitives;
    };
    struct Surface
    {
        std::string name;
        glm::vec4 baseColor{1.0f};
        std::string baseTexture; // a data path ("Models\\Bus\\Paint.png"); "" when none
        // The shader effect its static meshes draw it with ("" for none) and that effect's
        // parameters as name and text ("4, 0, 0, 0"), from the material's extras.
        std::string effect;
        std::vector<std::pair<std::string, std::string>> parameters;
        // The material's emissive factor: light of its own, drawn whatever lights the surface (a
        // lamp that is on).
        glm::vec3 emissive{0.0f};
        // The material's other text extras as key and text, for whoever reads the surface (the
        // game's ground materials); the engine gives them no meaning.
        std::vector<std::pair<std::string, std::string>> userData = {};
    };

    // The resource manager's find-or-load: the cached model of that name (ignoring case), else the
    // file loaded now. Never null: a file that does not load is reported once and gives the
    // placeholder.
    static VisModel_cl* LoadModelFile(const char* szFile);
    // Forgets the models nobody holds any more.
    static void PurgeUnusedModels();
    static int GetLoadedModelCount();
    // True when the bytes look like a model file (binary glTF, or a JSON object), so callers that
    // also accept stand-in files can tell the two apart before loading.
    static bool IsModelData(std::string_view contents);

    const std::string& GetFileName() const { return m_sFileName; }
    bool IsPlaceholder() const { return m_bPlaceholder; }

    const std::vector<Node>& GetNodes() const { return m_nodes; }
    const std::vector<Mesh>& GetMeshes() const { return m_meshes; }
    const std::vector<Surface>& GetSurfaces() const { return m_surfaces; }
    // Indices ignoring case; -1 when absent.
    int FindNode(const char* szName) const;
    int FindSurface(const char* szName) const;
    // The node named "collision", which is not drawn; -1 when the model has none.
    int GetCollisionNode() const { return m_iCollisionNode; }

    // Sequences by name ignoring case; null when absent.
    const std::vector<VisAnimSequence_cl>& GetSequences() const { return m_sequences; }
    const VisAnimSequence_cl* GetSequence(const char* szName) const;
    // Each node's rest transform, split, for sequences to apply over (in place, so a pose made
    // every frame reuses its memory).
    void GetRestPose(std::vector<VisAnimSequence_cl::NodePose>& poses) const;
    // The first node without a parent, whose movement in a sequence is the entity's motion; -1
    // for a model without nodes.
    int GetRootNode() const;
    // Every node's model transform (as Node::world) with the animated nodes at the poses.
    void ComputeWorlds(const std::vector<VisAnimSequence_cl::NodePose>& poses,
                       std::vector<glm::mat4>& worlds) const;

    // Every drawn vertex through its node's model transform.
    const VisBoundingBox& GetBoundingBox() const { return m_BoundingBox; }
    // The collision node's mesh when there is one, else the bounding box.
    const VisBoundingBox& GetCollisionBoundingBox() const { return m_CollisionBoundingBox; }

protected:
    ~VisModel_cl() override = default;

private:
    friend class VisModelLoader_cl;

    explicit VisModel_cl(const char* szFile) : m_sFileName(szFile) {}
    void Load();
    void MakePlaceholder();
    void ComputeBoundingBoxes();
    void ExpandByNode(VisBoundingBox& box, const Node& node) const;

    std::string m_sFileName;
    bool m_bPlaceholder = false;
    std::vector<Node> m_nodes;
    std::vector<Mesh> m_meshes;
    std::vector<Surface> m_surfaces;
    std::vector<VisAnimSequence_cl> m_sequences;
    std::vector<int> m_nodeOrder; // parents before their children
    int m_iCollisionNode = -1;
    VisBoundingBox m_BoundingBox;
    VisBoundingBox m_CollisionBoundingBox;
};
