// Small model files for the physics tests: glTF text with the buffer inline, one node per mesh,
// written from positions in the model's own frame (centimetres, z up, x forward).
#pragma once

#include "engine/base/VFileManager.h"
#include "engine_base/ScopedDataDirectories.h"
#include "support/TempDir.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

// Turns lists of positions and triangle indices into a glTF file that the engine can load, so a
// test can build its geometry in code. A caller fills a TestMesh or takes one from BoxMesh;
// WriteModel packs positions and indices into one byte buffer, describes them in JSON and embeds
// the buffer in the same text through Base64. ModelFolder is the place to write to when the model
// is then loaded by the engine.
struct TestMesh
{
    std::string name;
    std::vector<glm::vec3> positions;
    std::vector<uint32_t> indices;
};

// A closed box, its triangles wound outwards.
inline TestMesh BoxMesh(const std::string& name, const glm::vec3& lo, const glm::vec3& hi)
{
    TestMesh mesh{name, {}, {}};
    // The bits of i pick the corner: bit 0 the high x, bit 1 the high y, bit 2 the high z. Corner
    // 5 (binary 101) is (hi.x, lo.y, hi.z), and the index list below depends on this numbering.
    for (int i = 0; i < 8; ++i)
        mesh.positions.push_back({i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z});
    mesh.indices = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                    2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    return mesh;
}

inline std::string Base64(const std::string& bytes)
{
    static const char* kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // The cast through uint8_t keeps bytes above 127 from being sign-extended over the other
        // bits of n.
        uint32_t n = uint32_t(uint8_t(bytes[i])) << 16;
        if (i + 1 < bytes.size())
            n |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        if (i + 2 < bytes.size())
            n |= uint32_t(uint8_t(bytes[i + 2]));
        out += kDigits[(n >> 18) & 63];
        out += kDigits[(n >> 12) & 63];
        // A short last group is padded to four characters: the single byte "M" gives "TQ==".
        out += i + 1 < bytes.size() ? kDigits[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kDigits[n & 63] : '=';
    }
    return out;
}

// A temporary folder that is the only data folder while it lives: models are names from data
// files, read from the data folders only.
class ModelFolder : public TempDir
{
public:
    ModelFolder() { VFileManager::Instance().AddDataDirectory(Path()); }

private:
    // Built before the constructor's body adds the folder and destroyed before the TempDir base,
    // so the data folders are put back while the folder still exists.
    ScopedDataDirectories m_directories;
};

// The model file's path; a mesh without positions gives a node without a mesh.
inline std::string WriteModel(const TempDir& dir, const std::string& file,
                              const std::vector<TestMesh>& meshes)
{
    std::string buffer, nodes, gltfMeshes, views, accessors;
    int iMesh = 0, iAccessor = 0;
    for (size_t n = 0; n < meshes.size(); ++n) {
        const TestMesh& m = meshes[n];
        // The name goes into the JSON as it is, so it must not hold quotes or backslashes.
        nodes += std::string(n ? "," : "") + "{\"name\":\"" + m.name + "\"";
        if (!m.positions.empty()) {
            const size_t positionsAt = buffer.size();
            for (const glm::vec3& p : m.positions) {
                // The axes are only cycled, which keeps the triangles' winding: (100, 0, 50)
                // becomes (0, 0.5, 1).
                const float gltf[3] = {p.y / 100.0f, p.z / 100.0f, p.x / 100.0f}; // glTF's axes, metres
                buffer.append(reinterpret_cast<const char*>(gltf), sizeof gltf);
            }
            const size_t indicesAt = buffer.size();
            buffer.append(reinterpret_cast<const char*>(m.indices.data()), m.indices.size() * 4);
            // The separator follows the meshes written, not the nodes, since a node without a mesh
            // may come first.
            const std::string sep = iMesh ? "," : "";
            // Each mesh adds two views and two accessors in the same order, so an accessor and its
            // view share one number: iAccessor for the positions, iAccessor + 1 for the indices.
            views += sep + "{\"buffer\":0,\"byteOffset\":" + std::to_string(positionsAt) +
                     ",\"byteLength\":" + std::to_string(indicesAt - positionsAt) +
                     "},{\"buffer\":0,\"byteOffset\":" + std::to_string(indicesAt) +
                     ",\"byteLength\":" + std::to_string(m.indices.size() * 4) + "}";
            accessors +=
                sep + "{\"bufferView\":" + std::to_string(iAccessor) +
                ",\"componentType\":5126,\"type\":\"VEC3\",\"count\":" + std::to_string(m.positions.size()) +
                "},{\"bufferView\":" + std::to_string(iAccessor + 1) +
                ",\"componentType\":5125,\"type\":\"SCALAR\",\"count\":" + std::to_string(m.indices.size()) +
                "}";
            gltfMeshes += sep +
                          "{\"primitives\":[{\"attributes\":{\"POSITION\":" + std::to_string(iAccessor) +
                          "},\"indices\":" + std::to_string(iAccessor + 1) + "}]}";
            nodes += ",\"mesh\":" + std::to_string(iMesh);
            ++iMesh;
            iAccessor += 2;
        }
        nodes += "}";
    }
    std::string roots;
    for (size_t n = 0; n < meshes.size(); ++n)
        roots += std::string(n ? "," : "") + std::to_string(n);
    std::string json = "{\"asset\":{\"version\":\"2.0\"},\"scene\":0,\"scenes\":[{\"nodes\":[" + roots +
                       "]}],\"nodes\":[" + nodes + "]";
    // glTF allows no empty arrays, so with no mesh at all these properties are left out.
    if (iMesh) {
        json += ",\"meshes\":[" + gltfMeshes + "],\"accessors\":[" + accessors + "],\"bufferViews\":[" +
                views + "],\"buffers\":[{\"byteLength\":" + std::to_string(buffer.size()) +
                ",\"uri\":\"data:application/octet-stream;base64," + Base64(buffer) + "\"}]";
    }
    json += "}";
    const std::string path = dir / file;
    // The stream is a temporary: it is flushed and closed at the end of this statement, before a
    // caller can open the path.
    std::ofstream(path) << json;
    return path;
}
