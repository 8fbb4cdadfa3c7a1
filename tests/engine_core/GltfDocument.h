// A small glTF document for the model tests, built in memory: meshes, nodes, accessors over one
// embedded buffer, written as JSON text or as a binary container.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

using nlohmann::json;

// These are glTF's componentType codes; the C++ type handed to AddAccessor has to agree with the
// code passed beside it.
constexpr int kFloat = 5126, kUnsignedShort = 5123;

// Packs three bytes into 24 bits and writes them as four digits of 6 bits, with '=' for digits
// that have no input byte. The single byte "M" (0x4D) gives n = 0x4D0000, digits 19 and 16, and so
// "TQ==".
inline std::string Base64(const std::string& bytes)
{
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // The cast through uint8_t matters where char is signed: a byte such as 0xFF would
        // otherwise widen to a negative number and set bits that belong to other digits.
        uint32_t n = uint32_t(uint8_t(bytes[i])) << 16;
        if (i + 1 < bytes.size())
            n |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        if (i + 2 < bytes.size())
            n |= uint8_t(bytes[i + 2]);
        text += kDigits[(n >> 18) & 63];
        text += kDigits[(n >> 12) & 63];
        text += i + 1 < bytes.size() ? kDigits[(n >> 6) & 63] : '=';
        text += i + 2 < bytes.size() ? kDigits[n & 63] : '=';
    }
    return text;
}

// Copies the values in the host's byte order, which must be little-endian for glTF, then pads with
// zeros to a multiple of four so that the next block starts aligned. Three 16-bit indices take 6
// bytes and are padded to 8.
template <class T> void Append(std::string& bytes, const std::vector<T>& values)
{
    bytes.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T));
    bytes.resize((bytes.size() + 3) / 4 * 4, '\0');
}

// Geometry for a test model, in glTF's frame (y up, metres).
struct MeshData
{
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<uint16_t> indices;
    // A negative value leaves the material out of the primitive.
    int material = -1;
    // 4 is glTF's mode for a triangle list.
    int mode = 4;
};

// The eight corners of the box from lo to hi and its twelve triangles.
inline MeshData Box(glm::vec3 lo, glm::vec3 hi, int material = -1)
{
    // Bits 0, 1 and 2 of the corner number choose hi over lo for x, y and z: corner 5 is (hi.x,
    // lo.y, hi.z).
    MeshData mesh;
    for (int i = 0; i < 8; ++i)
        mesh.positions.emplace_back(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
    // Each six indices make one face, in the order z low, z high, y low, y high, x low, x high,
    // wound so that the normals point outwards when lo is below hi.
    mesh.indices = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                    2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    mesh.material = material;
    return mesh;
}

// A small glTF document with one buffer that every mesh appends to, written as JSON text with
// the buffer embedded or as a binary container.
class GltfDocument
{
public:
    GltfDocument() : m_doc{{"asset", {{"version", "2.0"}}}} {}

    // Accessors are added in the order positions, normals, texture coordinates, indices, with
    // absent ones skipped. A first mesh made by Box therefore owns accessors 0 (positions) and 1
    // (indices), numbers that the tests use to change a document.
    int AddMesh(const MeshData& mesh)
    {
        json primitive = {{"attributes", {{"POSITION", AddAccessor(mesh.positions, kFloat, "VEC3")}}},
                          {"mode", mesh.mode}};
        if (!mesh.normals.empty())
            primitive["attributes"]["NORMAL"] = AddAccessor(mesh.normals, kFloat, "VEC3");
        if (!mesh.uvs.empty())
            primitive["attributes"]["TEXCOORD_0"] = AddAccessor(mesh.uvs, kFloat, "VEC2");
        if (!mesh.indices.empty())
            primitive["indices"] = AddAccessor(mesh.indices, kUnsignedShort, "SCALAR");
        if (mesh.material >= 0)
            primitive["material"] = mesh.material;
        return Add("meshes", {{"primitives", {primitive}}});
    }
    // The list is created by its first item. The result is the item's index, which is how other
    // parts of the document refer to it.
    int Add(const char* szList, json item)
    {
        m_doc[szList].push_back(std::move(item));
        return int(m_doc[szList].size()) - 1;
    }
    json& operator[](const char* szKey) { return m_doc[szKey]; }

    // The buffer goes into a copy, so the document itself can still be changed and written again
    // in either form.
    std::string Json() const
    {
        json doc = m_doc;
        doc["buffers"] = {{{"byteLength", m_buffer.size()},
                           {"uri", "data:application/octet-stream;base64," + Base64(m_buffer)}}};
        return doc.dump();
    }
    std::string Binary() const
    {
        json doc = m_doc;
        doc["buffers"] = {{{"byteLength", m_buffer.size()}}};
        std::string text = doc.dump();
        // Padding with spaces keeps the chunk valid JSON. It must come before the total length is
        // written, because that counts the padded text; the buffer is already padded by Append.
        text.resize((text.size() + 3) / 4 * 4, ' ');
        std::string glb = "glTF";
        AppendWord(glb, 2);
        // The total is the 12-byte file header, an 8-byte header for each of the two chunks, and
        // their data.
        AppendWord(glb, uint32_t(12 + 8 + text.size() + 8 + m_buffer.size()));
        // Written low byte first, the two type words read "JSON" and "BIN" followed by a zero
        // byte.
        AppendChunk(glb, 0x4E4F534Au, text);
        AppendChunk(glb, 0x004E4942u, m_buffer);
        return glb;
    }

    // The offset is taken before the values are appended, and byteLength leaves out the padding.
    // The accessor names the buffer view added just before it, so the two calls must stay in this
    // order.
    template <class T> int AddAccessor(const std::vector<T>& values, int componentType, const char* szType)
    {
        const size_t offset = m_buffer.size();
        Append(m_buffer, values);
        Add("bufferViews",
            {{"buffer", 0}, {"byteOffset", offset}, {"byteLength", values.size() * sizeof(T)}});
        return Add("accessors", {{"bufferView", int(m_doc["bufferViews"].size()) - 1},
                                 {"componentType", componentType},
                                 {"count", values.size()},
                                 {"type", szType}});
    }

private:
    static void AppendWord(std::string& bytes, uint32_t word) { Append(bytes, std::vector<uint32_t>{word}); }
    static void AppendChunk(std::string& bytes, uint32_t type, const std::string& data)
    {
        AppendWord(bytes, uint32_t(data.size()));
        AppendWord(bytes, type);
        bytes += data;
    }

    json m_doc;
    std::string m_buffer;
};
