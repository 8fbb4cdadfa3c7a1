/*
 * Turns a glTF 2 file, text or binary, into the surfaces, meshes, nodes and animation sequences of
 * a model. Load lets tinygltf parse the bytes, then runs the readers in a fixed order, as later
 * ones check their indices against what earlier ones stored in m_model. Accessor data is reached
 * through LocateElements, which checks its bounds before ReadFloats or ReadIndices copy it out.
 * Geometry, node transforms and animation keys are turned into the model frame on the way. Broken
 * geometry or nodes end the load through Fail; a bad animation, effect or user data entry is left
 * out with a warning.
 */
#include "engine/core/VisModelLoader_cl.h"

#include "engine/base/VFileManager.h"
#include "engine/base/VMessageLog.h"
#include "engine/base/VUnits.h"

// Pictures are the texture manager's: the model keeps their paths and never decodes them.
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <numeric>
#include <type_traits>

namespace {

constexpr std::string_view kBinaryMagic = "glTF";
// A material's extras: its static meshes' shader effect and that effect's parameters; every other
// text entry is the surface's user data.
constexpr const char* EXTRAS_EFFECT = "effect";
constexpr const char* EXTRAS_PARAMETERS = "parameters";

// Where glTF's x, y and z axes go in the model frame: x to y (the asset's left stays left), y to
// z (up), z to x (the asset's front faces forward). A rotation, so winding and handedness stay.
const glm::mat3 kAxes(glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), glm::vec3(1, 0, 0));

// A node transform in the model frame: the axes turned on both sides, the offset in world units.
glm::mat4 ToModelFrame(const glm::mat4& m)
{
    // The transpose of a rotation is its inverse, so this takes a point back to glTF's axes,
    // applies m and turns the result again. Only the offset is scaled: the vertices are already in
    // world units, and scaling the axes too would enlarge them twice. An offset of (1, 2, 3)
    // becomes (3, 1, 2) times the unit factor.
    glm::mat4 result = glm::mat4(kAxes) * m * glm::mat4(glm::transpose(kAxes));
    result[3] = glm::vec4(glm::vec3(result[3]) * VUnits::CENTIMETRES_PER_METRE, result[3].w);
    return result;
}

// Positions are turned and scaled, normals only turned, so that they keep their length. It must
// run once per primitive, as a second call would turn and scale again.
void ConvertToModelFrame(VisModel_cl::Primitive& primitive)
{
    for (glm::vec3& position : primitive.positions)
        position = kAxes * position * VUnits::CENTIMETRES_PER_METRE;
    for (glm::vec3& normal : primitive.normals)
        normal = kAxes * normal;
}

glm::vec3 FaceNormal(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c)
{
    // The normal points to the side from which a, b, c run counter-clockwise. A triangle without
    // area has no such side and gets the up axis, which avoids a division by 0.
    const glm::vec3 normal = glm::cross(b - a, c - a);
    const float length = glm::length(normal);
    return length > 0 ? normal / length : glm::vec3(0, 0, 1);
}

// Without normals in the file every triangle gets three vertices of its own, facing its way.
void MakeFlat(VisModel_cl::Primitive& primitive)
{
    // Needs the indices checked against the vertex count and one texture coordinate per position,
    // because it looks up both by corner. A square of 4 vertices and 6 indices comes out with 6
    // vertices and the indices 0 to 5.
    VisModel_cl::Primitive flat;
    flat.surface = primitive.surface;
    // A reference into the primitive, so the primitive may only be overwritten after the loop.
    const std::vector<uint32_t>& corners = primitive.indices;
    for (size_t i = 0; i + 2 < corners.size(); i += 3) {
        const glm::vec3 normal =
            FaceNormal(primitive.positions[corners[i]], primitive.positions[corners[i + 1]],
                       primitive.positions[corners[i + 2]]);
        for (size_t k = i; k < i + 3; ++k) {
            flat.positions.push_back(primitive.positions[corners[k]]);
            flat.texCoords.push_back(primitive.texCoords[corners[k]]);
            flat.normals.push_back(normal);
            flat.indices.push_back(uint32_t(k));
        }
    }
    primitive = std::move(flat);
}

// Copies the bytes instead of casting the pointer, because a value in a buffer may lie at an
// address that is not aligned for T.
template <class T> T ValueAt(const unsigned char* p)
{
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

// A normalized integer is divided by the largest value of its type: 255 as an unsigned byte gives
// 1. Signed types reach one step further down, so -128 would give -1.008 and is raised to -1. For
// floats the flag has no effect.
template <class T> float FloatAt(const unsigned char* p, bool bNormalized)
{
    const T value = ValueAt<T>(p);
    if constexpr (std::is_integral_v<T>)
        if (bNormalized)
            return std::max(float(value) / float(std::numeric_limits<T>::max()), -1.0f);
    return float(value);
}

using FloatReader = float (*)(const unsigned char*, bool);

// Picks the reader once per accessor, so the component type is not tested again for each value.
// Null means a type that is not read as float, unsigned int among them, and ReadFloats turns that
// into a failure.
FloatReader FloatReaderFor(int iComponentType)
{
    switch (iComponentType) {
    case TINYGLTF_COMPONENT_TYPE_FLOAT:
        return &FloatAt<float>;
    case TINYGLTF_COMPONENT_TYPE_BYTE:
        return &FloatAt<int8_t>;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return &FloatAt<uint8_t>;
    case TINYGLTF_COMPONENT_TYPE_SHORT:
        return &FloatAt<int16_t>;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
        return &FloatAt<uint16_t>;
    default:
        return nullptr;
    }
}

bool IsIndexType(int iComponentType)
{
    return iComponentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ||
           iComponentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ||
           iComponentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
}

// The default reads four bytes, so the type must have passed IsIndexType before; ReadIndices sees
// to that.
uint32_t IndexAt(const unsigned char* p, int iComponentType)
{
    switch (iComponentType) {
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return ValueAt<uint8_t>(p);
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
        return ValueAt<uint16_t>(p);
    default:
        return ValueAt<uint32_t>(p);
    }
}

// True when count elements of the size, stride bytes apart from the offset, end within length.
bool FitsIn(size_t offset, size_t count, size_t stride, size_t elementSize, size_t length)
{
    // Written with subtractions, since sums and products of sizes from a file could overflow and
    // seem to fit. The count must be at least 1, or count - 1 wraps round. The last element needs
    // only its own size, not a full stride: 3 elements of 12 bytes, 16 apart, fit in 44 bytes, as
    // (44 - 12) / 16 = 2.
    return offset <= length && elementSize <= length - offset &&
           count - 1 <= (length - offset - elementSize) / stride;
}

// An empty list stands for a part the node does not give. With any other length than the expected
// one, glm's make functions would read past the end or miss numbers.
bool HasLengthOrNone(const std::vector<double>& values, size_t length)
{
    return values.empty() || values.size() == length;
}

std::string Name(const char* szWhat, int iIndex)
{
    return std::string(szWhat) + " " + std::to_string(iIndex);
}

// tinygltf's texts end in line breaks and may hold several lines; a warning is one line.
std::string OneLine(const std::string& text)
{
    // A line break becomes "; " unless the line is empty or already ends in a space, so a run of
    // breaks gives one separator. The separator left at the end is cut off: "a\n\nb\n" gives "a;
    // b".
    std::string line;
    for (char c : text)
        if (c != '\n')
            line += c;
        else if (!line.empty() && line.back() != ' ')
            line += "; ";
    while (!line.empty() && (line.back() == ' ' || line.back() == ';'))
        line.pop_back();
    return line;
}

// Reports success although nothing is decoded, so that a picture does not make tinygltf fail the
// whole file.
bool IgnorePicture(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*,
                   int, void*)
{
    return true;
}

// External buffers are data files like the model itself; the paths come already resolved.
bool DataFileExists(const std::string& sPath, void*)
{
    return !sPath.empty() && VFileManager::Instance().DataFileExists(sPath);
}

// The reason for a failure goes into tinygltf's error text, from which Parse builds its own
// message.
bool ReadDataFile(std::vector<unsigned char>* pData, std::string* pError, const std::string& sPath, void*)
{
    std::string contents;
    std::string why;
    if (!VFileManager::Instance().ReadDataFile(sPath, contents, VFileManager::MAX_MODEL_BYTES, &why)) {
        if (pError)
            *pError = "cannot read " + sPath + (why.empty() ? "" : ": " + why);
        return false;
    }
    pData->assign(contents.begin(), contents.end());
    return true;
}

// Completes the set of file callbacks; loading a model writes no file.
bool WriteNothing(std::string*, const std::string&, const std::vector<unsigned char>&, void*)
{
    return false;
}

// Accepts both separators and leaves the last one out: "a/b\\c.gltf" gives "a/b". A bare file name
// gives an empty folder.
std::string FolderOf(const std::string& sFile)
{
    const size_t slash = sFile.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : sFile.substr(0, slash);
}

// Decodes "%20" to a space. A percent sign without two hex digits after it is kept as plain text,
// so "50%" and "%zz" come out unchanged.
std::string PercentDecoded(std::string_view uri)
{
    std::string text;
    for (size_t i = 0; i < uri.size(); ++i) {
        unsigned char byte = 0;
        // The end pointer must lie behind both digits, because from_chars also succeeds after one:
        // "%2g" would otherwise lose its g.
        if (uri[i] == '%' && i + 2 < uri.size() &&
            std::from_chars(uri.data() + i + 1, uri.data() + i + 3, byte, 16).ptr == uri.data() + i + 3) {
            text += char(byte);
            i += 2;
        } else
            text += uri[i];
    }
    return text;
}

// "/x", "\\x", "C:x" and "file:x" name places of their own, not files beside the model.
bool IsRooted(std::string_view path)
{
    // Without a separator the whole path is searched for a colon. A colon after the first
    // separator is part of a name: "a/b:c" is not rooted.
    const size_t first = path.find_first_of("/\\");
    return first == 0 || path.substr(0, first).find(':') != std::string_view::npos;
}

// Adds the parts of a path, "." and ".." folded away. A ".." that finds nothing to fold is kept
// when bMayClimb, else the path is refused.
bool AddPathParts(std::vector<std::string>& parts, std::string_view path, bool bMayClimb)
{
    std::string part;
    // The added separator flushes the last part, so it needs no code of its own after the loop.
    // Empty parts are dropped, so doubled separators do no harm.
    for (const char c : std::string(path) + "/") {
        if (c != '/' && c != '\\') {
            part += c;
            continue;
        }
        // A ".." that was kept cannot be folded by the next one: "../.." has to stay two steps up.
        const bool bFolds = !parts.empty() && parts.back() != "..";
        if (part == ".." && bFolds)
            parts.pop_back();
        else if (part == ".." && !bMayClimb)
            return false;
        else if (!part.empty() && part != ".")
            parts.push_back(part);
        part.clear();
    }
    return true;
}

// A data path for a file the model refers to: the path taken from the model's folder, with '\\'
// between the parts as in every other data path. False for a rooted path or one whose ".." would
// climb above the model's own path, out of the data directories.
bool ResolveDataPath(const std::string& sFolder, std::string_view path, std::string& sResolved)
{
    std::vector<std::string> parts;
    // Only the folder may climb; the path then folds into the folder's parts but never past them.
    // From the folder "models/car", "../tex/a.png" gives "models\\tex\\a.png", while
    // "../../../a.png" is refused. sResolved is left alone on refusal.
    if (IsRooted(path) || !AddPathParts(parts, sFolder, true) || !AddPathParts(parts, path, false))
        return false;
    sResolved.clear();
    for (const std::string& name : parts)
        sResolved += (sResolved.empty() ? "" : "\\") + name;
    return true;
}

// The model's folder, for its buffers, and the first buffer path that was refused.
struct BufferScope
{
    std::string m_sFolder;
    std::string m_sRefused;
};

// tinygltf tries a buffer's URI as it is and again after "./"; both mean the model's folder. A
// refused path becomes none, which no data directory holds.
std::string ExpandBufferPath(const std::string& sPath, void* pScope)
{
    // The user pointer is the scope that Parse registers with the callbacks. It lives on Parse's
    // stack, which suffices because the parser is local there too.
    auto& scope = *static_cast<BufferScope*>(pScope);
    const std::string_view uri = std::string_view(sPath).substr(sPath.starts_with("./") ? 2 : 0);
    std::string resolved;
    if (ResolveDataPath(scope.m_sFolder, uri, resolved))
        return resolved;
    // Only the first refusal is kept, so the second try for the same buffer does not replace it.
    // Parse looks at it after the parser has returned.
    if (scope.m_sRefused.empty())
        scope.m_sRefused = uri;
    return {};
}

// Arrays and objects nest this deep in JSON text, counted without parsing it.
int NestingDepth(std::string_view text)
{
    // Brackets inside strings do not count, and a backslash skips the character after it, so an
    // escaped quote does not end the string. The text {"a":["[["]} has depth 2. The text need not
    // be valid JSON, since this runs before the parser has seen it.
    int depth = 0, deepest = 0;
    bool bInString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (bInString && c == '\\')
            ++i;
        else if (c == '"')
            bInString = !bInString;
        else if (!bInString && (c == '[' || c == '{'))
            deepest = std::max(deepest, ++depth);
        else if (!bInString && (c == ']' || c == '}'))
            --depth;
    }
    return deepest;
}

// The JSON of a binary container is its first chunk, after the file and chunk headers.
std::string_view JsonText(std::string_view contents)
{
    constexpr size_t kFileHeader = 12, kChunkHeader = 8;
    if (!VisModelLoader_cl::IsBinary(contents))
        return contents;
    // Too short for both headers: the empty text has depth 0, and refusing the file is left to the
    // parser.
    if (contents.size() < kFileHeader + kChunkHeader)
        return {};
    // The chunk header begins with the chunk's length. A length past the end of the file does no
    // harm, as substr stops at the end.
    const auto length =
        ValueAt<uint32_t>(reinterpret_cast<const unsigned char*>(contents.data()) + kFileHeader);
    return contents.substr(kFileHeader + kChunkHeader, length);
}

} // namespace

// Contents shorter than the magic give a shorter piece, which compares unequal.
bool VisModelLoader_cl::IsBinary(std::string_view contents)
{
    return contents.substr(0, kBinaryMagic.size()) == kBinaryMagic;
}

bool VisModelLoader_cl::Load(const std::string& sFile)
{
    // Stored first, because the warnings, the error texts and the paths of buffers and pictures
    // are all built from it.
    m_sFile = sFile;
    tinygltf::Model gltf;
    if (!Parse(gltf))
        return false;
    m_pGltf = &gltf;
    // The order matters. Surfaces come first so that their numbers equal the material numbers,
    // before ReadMeshes may append the default surface. Nodes check their mesh numbers against the
    // meshes read before. The first failure stops the chain and leaves m_model partly filled, so
    // the model is of use only when Load returns true.
    const bool bRead = ReadSurfaces() && ReadMeshes() && ReadNodes() && HasDrawableNode();
    if (bRead) {
        // Both steps need the finished nodes. ReadAnimations returns nothing: a bad animation does
        // not make the load fail.
        SplitRestTransforms();
        ReadAnimations();
    }
    // The parsed file is a local of this call, so the pointer must not outlive it.
    m_pGltf = nullptr;
    return bRead;
}

// Reads the file, measures its nesting, parses it and checks its version, in that order, so the
// parser never sees text that is nested too deep. The size limit is applied by the read itself.
bool VisModelLoader_cl::Parse(tinygltf::Model& gltf)
{
    std::string contents;
    std::string why;
    if (!VFileManager::Instance().ReadDataFile(m_sFile, contents, VFileManager::MAX_MODEL_BYTES, &why))
        return Fail(why.empty() ? "the file is missing or cannot be read" : why);
    // The parser recurses into nested JSON: a deep enough file would overflow the stack.
    if (NestingDepth(JsonText(contents)) > MAX_JSON_DEPTH)
        return Fail("its JSON is nested deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels");
    tinygltf::TinyGLTF parser;
    parser.SetImageLoader(&IgnorePicture, nullptr);
    BufferScope scope{FolderOf(m_sFile), {}};
    parser.SetFsCallbacks({&DataFileExists, &ExpandBufferPath, &ReadDataFile, &WriteNothing, &scope});
    const std::string noBaseFolder; // the scope resolves buffer paths against the model's folder
    const auto length = unsigned(contents.size());
    std::string error, warning;
    bool bParsed = false;
    // An exception from the parser ends as an ordinary failure with its text as the reason, since
    // the callers of Load get a bool.
    try {
        bParsed =
            IsBinary(contents)
                ? parser.LoadBinaryFromMemory(&gltf, &error, &warning,
                                              reinterpret_cast<const unsigned char*>(contents.data()), length,
                                              noBaseFolder)
                : parser.LoadASCIIFromString(&gltf, &error, &warning, contents.data(), length, noBaseFolder);
    } catch (const std::exception& e) {
        error = e.what();
    }
    // Asked before bParsed: a refused buffer also makes the parse fail, but tinygltf's text would
    // only say that a file was not found.
    if (!scope.m_sRefused.empty())
        return Fail("buffer '" + scope.m_sRefused + "' lies outside the data directories");
    if (!bParsed)
        return Fail(error.empty() ? "not glTF" : OneLine(error));
    // The parse succeeded, so what the parser still had to say is a warning and the load goes on.
    if (!error.empty() || !warning.empty())
        VMessageLog::Warning("Model file '%s': %s", m_sFile.c_str(), OneLine(error + warning).c_str());
    // Any 2.x version passes. The dot belongs to the test, so that "20.0" does not.
    if (gltf.asset.version.rfind("2.", 0) != 0)
        return Fail("glTF version '" + gltf.asset.version + "' is not read");
    return true;
}

// Adds exactly one surface per material, in order, which lets ReadSurfaceIndex use a material
// number as a surface number. The colour lengths are checked first because make_vec4 and make_vec3
// read four and three numbers without looking at the size.
bool VisModelLoader_cl::ReadSurfaces()
{
    for (int i = 0; i < int(m_pGltf->materials.size()); ++i) {
        const tinygltf::Material& material = m_pGltf->materials[size_t(i)];
        const std::vector<double>& color = material.pbrMetallicRoughness.baseColorFactor;
        if (color.size() != 4)
            return Fail(Name("material", i) + " has a base colour that is not four numbers");
        const std::vector<double>& emissive = material.emissiveFactor;
        if (emissive.size() != 3)
            return Fail(Name("material", i) + " has an emissive colour that is not three numbers");
        VisModel_cl::Surface surface{material.name, glm::vec4(glm::make_vec4(color.data())), "", "", {}};
        surface.emissive = glm::make_vec3(emissive.data());
        if (!ReadBaseTexture(material.pbrMetallicRoughness.baseColorTexture.index, surface.baseTexture))
            return false;
        ReadEffect(material, surface);
        ReadUserData(material, surface);
        m_model.m_surfaces.push_back(std::move(surface));
    }
    return true;
}

// The effect is taken whole or not at all. The parameters are gathered in a local list, and the
// surface is changed only when the name and all parameters proved to be texts. A material without
// an effect is normal and gives no warning.
void VisModelLoader_cl::ReadEffect(const tinygltf::Material& material, VisModel_cl::Surface& surface) const
{
    const tinygltf::Value& extras = material.extras;
    if (!extras.IsObject() || !extras.Has(EXTRAS_EFFECT))
        return;
    const tinygltf::Value& effect = extras.Get(EXTRAS_EFFECT);
    // Without the key, tinygltf returns an empty value, which is neither an object nor a string.
    // Missing parameters are therefore allowed, while parameters of another kind are not.
    const tinygltf::Value& parameters = extras.Get(EXTRAS_PARAMETERS);
    bool bRead = effect.IsString() && (!extras.Has(EXTRAS_PARAMETERS) || parameters.IsObject());
    std::vector<std::pair<std::string, std::string>> texts;
    if (bRead && parameters.IsObject())
        for (const std::string& key : parameters.Keys()) {
            // Once one parameter is not a text, bRead stays false and the rest are passed over.
            bRead = bRead && parameters.Get(key).IsString();
            if (bRead)
                texts.emplace_back(key, parameters.Get(key).Get<std::string>());
        }
    if (!bRead) {
        VMessageLog::Warning("Model file '%s': surface '%s' has an effect that is not a name with "
                             "parameter texts; drawn without it",
                             m_sFile.c_str(), surface.name.c_str());
        return;
    }
    surface.effect = effect.Get<std::string>();
    surface.parameters = std::move(texts);
}

// Unlike the effect's parameters, the entries stand alone: a bad one is left out with a warning
// and the others are kept. A text of exactly MAX_USER_DATA_LENGTH is still taken.
void VisModelLoader_cl::ReadUserData(const tinygltf::Material& material, VisModel_cl::Surface& surface) const
{
    const tinygltf::Value& extras = material.extras;
    if (!extras.IsObject())
        return;
    for (const std::string& key : extras.Keys()) {
        if (key == EXTRAS_EFFECT || key == EXTRAS_PARAMETERS)
            continue;
        const tinygltf::Value& value = extras.Get(key);
        const bool bText = value.IsString();
        if (!bText || value.Get<std::string>().size() > VisModel_cl::MAX_USER_DATA_LENGTH) {
            const std::string fault =
                bText ? "is longer than " + std::to_string(VisModel_cl::MAX_USER_DATA_LENGTH) + " characters"
                      : "is not a text";
            VMessageLog::Warning("Model file '%s': user data '%s' of surface '%s' %s; left out",
                                 m_sFile.c_str(), key.c_str(), surface.name.c_str(), fault.c_str());
            continue;
        }
        surface.userData.emplace_back(key, value.Get<std::string>());
    }
}

// Tells a broken file from a missing picture. A number that points at no texture or image fails
// the load; a material without a texture, an embedded picture or a path outside the data
// directories leaves sPath empty and returns true.
bool VisModelLoader_cl::ReadBaseTexture(int iTexture, std::string& sPath)
{
    if (iTexture < 0)
        return true;
    if (size_t(iTexture) >= m_pGltf->textures.size())
        return Fail(Name("texture", iTexture) + " does not exist");
    const int iImage = m_pGltf->textures[size_t(iTexture)].source;
    if (iImage < 0)
        return true; // the picture comes from an extension, which is not read
    if (size_t(iImage) >= m_pGltf->images.size())
        return Fail(Name("image", iImage) + " does not exist");
    // Pictures embedded in the file have no URI; the texture manager cannot load them.
    const std::string& uri = m_pGltf->images[size_t(iImage)].uri;
    if (uri.empty() || tinygltf::IsDataURI(uri))
        return true;
    // The path is decoded before it is resolved, so an encoded "%2e%2e" is treated as ".." too.
    if (!ResolveDataPath(FolderOf(m_sFile), PercentDecoded(uri), sPath)) {
        VMessageLog::Warning("Model file '%s': picture '%s' lies outside the data directories; left out",
                             m_sFile.c_str(), uri.c_str());
        sPath.clear();
    }
    return true;
}

bool VisModelLoader_cl::ReadMeshes()
{
    for (size_t iMesh = 0; iMesh < m_pGltf->meshes.size(); ++iMesh) {
        const tinygltf::Mesh& source = m_pGltf->meshes[iMesh];
        // Added even if all its primitives are skipped later, since the nodes refer to meshes by
        // their position in the file.
        VisModel_cl::Mesh& mesh = m_model.m_meshes.emplace_back();
        mesh.name = source.name;
        for (size_t i = 0; i < source.primitives.size(); ++i) {
            if (source.primitives[i].mode != TINYGLTF_MODE_TRIANGLES) {
                VMessageLog::Warning(
                    "Model file '%s': primitive %zu of mesh %zu is not a triangle list; skipped",
                    m_sFile.c_str(), i, iMesh);
                continue;
            }
            if (!ReadPrimitive(source.primitives[i], mesh.primitives.emplace_back()))
                return false;
        }
    }
    return true;
}

// Positions are read first, because their count is what the other attributes and the indices are
// checked against. An attribute that is absent stays empty and is filled in at the end.
bool VisModelLoader_cl::ReadPrimitive(const tinygltf::Primitive& source, VisModel_cl::Primitive& primitive)
{
    const auto position = source.attributes.find("POSITION");
    if (position == source.attributes.end())
        return Fail("a primitive has no positions");
    if (!ReadVectors(position->second, primitive.positions))
        return false;
    const size_t vertices = primitive.positions.size();
    if (!ReadAttribute(source, "NORMAL", primitive.normals, vertices) ||
        !ReadAttribute(source, "TEXCOORD_0", primitive.texCoords, vertices) ||
        !ReadTriangles(source.indices, primitive) || !ReadSurfaceIndex(source.material, primitive.surface))
        return false;
    // Must come before MakeFlat, which computes its normals from the positions as they are then
    // and would otherwise deliver them in glTF's axes. The texture coordinates are filled in
    // before it for a like reason: it looks one up for every corner.
    ConvertToModelFrame(primitive);
    if (primitive.texCoords.empty())
        primitive.texCoords.assign(vertices, glm::vec2(0.0f));
    if (primitive.normals.empty())
        MakeFlat(primitive);
    return true;
}

// An absent attribute succeeds and leaves the values empty; ReadPrimitive decides what stands in
// for it. A present one must have as many elements as there are positions, since one vertex number
// indexes all the lists.
template <glm::length_t N>
bool VisModelLoader_cl::ReadAttribute(const tinygltf::Primitive& source, const char* szName,
                                      std::vector<glm::vec<N, float>>& values, size_t vertices)
{
    const auto attribute = source.attributes.find(szName);
    if (attribute == source.attributes.end())
        return true;
    if (!ReadVectors(attribute->second, values))
        return false;
    return values.size() == vertices || Fail(std::string(szName) + " has not one element per position");
}

template <glm::length_t N>
bool VisModelLoader_cl::ReadVectors(int iAccessor, std::vector<glm::vec<N, float>>& values)
{
    // The two assertions carry the method: the first lets N be passed as the accessor type, the
    // second lets the floats be copied into the vectors in one block.
    static_assert(TINYGLTF_TYPE_VEC2 == 2 && TINYGLTF_TYPE_VEC3 == 3, "glTF's vector types are their sizes");
    static_assert(sizeof(glm::vec<N, float>) == N * sizeof(float));
    std::vector<float> floats;
    if (!ReadFloats(iAccessor, int(N), floats))
        return false;
    values.resize(floats.size() / N);
    if (!floats.empty()) // no elements: both may be null, which memcpy must not get
        std::memcpy(values.data(), floats.data(), floats.size() * sizeof(float));
    return true;
}

// Without an index accessor the vertices are used in file order: 0, 1, 2 form the first triangle.
bool VisModelLoader_cl::ReadTriangles(int iAccessor, VisModel_cl::Primitive& primitive)
{
    const size_t vertices = primitive.positions.size();
    std::vector<uint32_t>& indices = primitive.indices;
    if (iAccessor < 0) {
        indices.resize(vertices);
        std::iota(indices.begin(), indices.end(), 0u);
    } else if (!ReadIndices(iAccessor, indices))
        return false;
    if (indices.size() % 3 != 0)
        return Fail("a triangle list has " + std::to_string(indices.size()) + " corners");
    // MakeFlat looks up vertices by these indices without a check of its own, so an index past the
    // end has to stop here.
    if (std::any_of(indices.begin(), indices.end(), [vertices](uint32_t i) { return i >= vertices; }))
        return Fail(Name("accessor", iAccessor) + " has an index past the last vertex");
    return true;
}

bool VisModelLoader_cl::ReadSurfaceIndex(int iMaterial, int& iSurface)
{
    if (iMaterial >= int(m_pGltf->materials.size()))
        return Fail(Name("material", iMaterial) + " does not exist");
    // Surfaces are the materials in order; a primitive without one draws white.
    iSurface = iMaterial >= 0 ? iMaterial : m_model.FindSurface(VisModel_cl::DEFAULT_SURFACE);
    // The first primitive without a material adds the default surface; later ones find it by name.
    // It goes to the end, so the numbers of the material surfaces do not move.
    if (iSurface < 0) {
        iSurface = int(m_model.m_surfaces.size());
        m_model.m_surfaces.push_back({VisModel_cl::DEFAULT_SURFACE, glm::vec4(1.0f), "", "", {}});
    }
    return true;
}

bool VisModelLoader_cl::ReadNodes()
{
    const std::vector<tinygltf::Node>& sources = m_pGltf->nodes;
    m_model.m_nodes.resize(sources.size());
    for (int i = 0; i < int(sources.size()); ++i) {
        VisModel_cl::Node& node = m_model.m_nodes[size_t(i)];
        node.name = sources[size_t(i)].name;
        // Any negative number becomes -1, the one value that means no mesh.
        node.mesh = std::max(sources[size_t(i)].mesh, -1);
        if (node.mesh >= int(m_model.m_meshes.size()))
            return Fail(Name("node", i) + " uses a mesh that does not exist");
        if (!ReadLocalTransform(i, node.local))
            return false;
    }
    return ReadHierarchy();
}

// Builds translation * rotation * scale, so the scale acts on a point first and the translation
// last. Parts that are absent leave the matrix unchanged, and a node with none of them gets the
// identity.
bool VisModelLoader_cl::ReadLocalTransform(int iNode, glm::mat4& local)
{
    const tinygltf::Node& node = m_pGltf->nodes[size_t(iNode)];
    if (!HasLengthOrNone(node.matrix, 16) || !HasLengthOrNone(node.translation, 3) ||
        !HasLengthOrNone(node.rotation, 4) || !HasLengthOrNone(node.scale, 3))
        return Fail(Name("node", iNode) + " has a transform with the wrong count of numbers");
    glm::mat4 m(1.0f);
    if (!node.matrix.empty())
        m = glm::mat4(glm::make_mat4(node.matrix.data()));
    if (!node.translation.empty())
        m = glm::translate(m, glm::vec3(glm::make_vec3(node.translation.data())));
    if (!node.rotation.empty()) {
        const std::vector<double>& q = node.rotation; // x, y, z, w
        // The file stores w last, while glm's constructor takes it first.
        m *= glm::mat4_cast(glm::normalize(glm::quat(float(q[3]), float(q[0]), float(q[1]), float(q[2]))));
    }
    if (!node.scale.empty())
        m = glm::scale(m, glm::vec3(glm::make_vec3(node.scale.data())));
    local = ToModelFrame(m);
    return true;
}

bool VisModelLoader_cl::ReadHierarchy()
{
    std::vector<VisModel_cl::Node>& nodes = m_model.m_nodes;
    const std::vector<tinygltf::Node>& sources = m_pGltf->nodes;
    for (size_t i = 0; i < sources.size(); ++i)
        for (int child : sources[i].children) {
            if (child < 0 || size_t(child) >= nodes.size())
                return Fail(Name("node", int(i)) + " has a child that does not exist");
            // With at most one parent per node, the walk below meets a node at most once and must
            // end.
            if (nodes[size_t(child)].parent != -1)
                return Fail(Name("node", child) + " has two parents");
            nodes[size_t(child)].parent = int(i);
        }
    // Roots first, then every node after its parent; a node never reached is part of a loop.
    std::vector<int> order;
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].parent < 0)
            order.push_back(int(i));
    // The list grows while it is walked, hence the index instead of an iterator. A parent stands
    // before its children, so its world transform is ready when theirs is computed.
    for (size_t k = 0; k < order.size(); ++k) {
        const auto i = size_t(order[k]);
        VisModel_cl::Node& node = nodes[i];
        node.world = node.parent < 0 ? node.local : nodes[size_t(node.parent)].world * node.local;
        order.insert(order.end(), sources[i].children.begin(), sources[i].children.end());
    }
    m_model.m_nodeOrder = order;
    // Nodes in a loop all have parents, so none of them gets into the list. With a root 2 and the
    // nodes 0 and 1 as each other's children, the order holds 1 of 3 nodes.
    return order.size() == nodes.size() || Fail("the nodes form a loop");
}

bool VisModelLoader_cl::HasDrawableNode()
{
    const std::vector<VisModel_cl::Node>& nodes = m_model.m_nodes;
    return std::any_of(nodes.begin(), nodes.end(),
                       [](const VisModel_cl::Node& node) { return node.mesh >= 0; }) ||
           Fail("no node has a mesh");
}

// Splits each local matrix into offset, rotation and scale, the same three parts that animation
// channels move one by one.
void VisModelLoader_cl::SplitRestTransforms()
{
    for (VisModel_cl::Node& node : m_model.m_nodes) {
        glm::mat3 axes(node.local);
        glm::vec3 scale(glm::length(axes[0]), glm::length(axes[1]), glm::length(axes[2]));
        // A quaternion cannot hold a mirroring, so the sign goes into the x scale. A scale of (1,
        // -1, 1) comes out as (-1, 1, 1) with a half turn about z, which is the same matrix.
        if (glm::determinant(axes) < 0)
            scale.x = -scale.x;
        // A scale of 0 on one axis would make the division below produce values that are not
        // numbers.
        const bool bFlat = scale.x == 0.0f || scale.y == 0.0f || scale.z == 0.0f;
        for (int c = 0; c < 3 && !bFlat; ++c)
            axes[c] /= scale[c];
        // A node scaled flat has no rotation to find; it keeps none.
        const glm::quat rotation =
            bFlat ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f) : glm::normalize(glm::quat_cast(axes));
        node.rest = {glm::vec3(node.local[3]), rotation, scale};
    }
}

void VisModelLoader_cl::ReadAnimations()
{
    for (const tinygltf::Animation& source : m_pGltf->animations) {
        std::vector<VisAnimSequence_cl::Channel> channels;
        if (!ReadAnimation(source, channels)) {
            VMessageLog::Warning("Model file '%s': animation '%s' is left out (%s)", m_sFile.c_str(),
                                 source.name.c_str(), m_sError.c_str());
            // Fail keeps the first reason it is given, so without this the next bad animation
            // would be reported with this one's reason, and a successful load would leave an error
            // behind.
            m_sError.clear();
            continue;
        }
        // Nodes are marked only once the whole animation has been read, so one that is left out
        // marks none.
        for (const VisAnimSequence_cl::Channel& channel : channels)
            m_model.m_nodes[size_t(channel.node)].animated = true;
        m_model.m_sequences.emplace_back(source.name, std::move(channels));
    }
}

bool VisModelLoader_cl::ReadAnimation(const tinygltf::Animation& source,
                                      std::vector<VisAnimSequence_cl::Channel>& channels)
{
    for (const tinygltf::AnimationChannel& target : source.channels) {
        VisAnimSequence_cl::Channel channel;
        if (!ReadChannel(source, target, channel))
            return false;
        // A channel for morph weights succeeds without key times and is dropped here.
        if (!channel.times.empty())
            channels.push_back(std::move(channel));
    }
    return true;
}

bool VisModelLoader_cl::ReadChannel(const tinygltf::Animation& source,
                                    const tinygltf::AnimationChannel& target,
                                    VisAnimSequence_cl::Channel& channel)
{
    using Path = VisAnimSequence_cl::Path;
    if (target.target_node < 0 || size_t(target.target_node) >= m_model.m_nodes.size())
        return Fail("a channel moves a node that does not exist");
    if (target.target_path == "weights")
        return true; // morph targets are not read
    if (target.target_path == "translation")
        channel.path = Path::Translation;
    else if (target.target_path == "rotation")
        channel.path = Path::Rotation;
    else if (target.target_path == "scale")
        channel.path = Path::Scale;
    else
        return Fail("a channel moves '" + target.target_path + "', which is not read");
    if (target.sampler < 0 || size_t(target.sampler) >= source.samplers.size())
        return Fail("a channel uses a sampler that does not exist");
    const tinygltf::AnimationSampler& sampler = source.samplers[size_t(target.sampler)];
    // A sampler that names no interpolation keeps the channel's default, just as "LINEAR" does.
    if (sampler.interpolation == "STEP")
        channel.interpolation = VisAnimSequence_cl::Interpolation::Step;
    else if (!sampler.interpolation.empty() && sampler.interpolation != "LINEAR")
        return Fail("interpolation '" + sampler.interpolation + "' is not read");
    channel.node = target.target_node;
    return ReadKeys(sampler.input, sampler.output, channel);
}

// Checks the keys before converting them: one value per key time, times from 0 on that never fall,
// and finite numbers throughout. Two equal times are allowed.
bool VisModelLoader_cl::ReadKeys(int iInput, int iOutput, VisAnimSequence_cl::Channel& channel)
{
    using Path = VisAnimSequence_cl::Path;
    const bool bRotation = channel.path == Path::Rotation;
    std::vector<float> times, values;
    if (!ReadFloats(iInput, TINYGLTF_TYPE_SCALAR, times) ||
        !ReadFloats(iOutput, bRotation ? TINYGLTF_TYPE_VEC4 : TINYGLTF_TYPE_VEC3, values))
        return false;
    const size_t width = bRotation ? 4 : 3;
    if (times.empty() || values.size() != times.size() * width)
        return Fail("a channel has not one value for each of its key times");
    for (size_t i = 0; i < times.size(); ++i)
        if (!std::isfinite(times[i]) || times[i] < 0.0f || (i > 0 && times[i] < times[i - 1]))
            return Fail("a channel's key times are not finite, positive and in order");
    if (!std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); }))
        return Fail("a channel has values that are not finite");
    const glm::quat axes = glm::quat_cast(kAxes);
    for (size_t i = 0; i < times.size(); ++i) {
        const float* v = &values[i * width];
        glm::vec4 value(0.0f);
        if (channel.path == Path::Translation) {
            value = glm::vec4(kAxes * glm::make_vec3(v) * VUnits::CENTIMETRES_PER_METRE, 0.0f);
        } else if (channel.path == Path::Scale) {
            // Turning a scale like a vector works because kAxes only reorders components and
            // changes no sign: (1, 2, 3) becomes (3, 1, 2).
            value = glm::vec4(kAxes * glm::make_vec3(v), 0.0f);
        } else {
            const glm::quat q(v[3], v[0], v[1], v[2]);
            if (glm::length(q) == 0.0f)
                return Fail("a channel has a rotation of length 0");
            // The same change of frame that ToModelFrame makes on matrices: back to glTF's axes,
            // the rotation, and forward again.
            const glm::quat turned = axes * glm::normalize(q) * glm::inverse(axes);
            value = glm::vec4(turned.x, turned.y, turned.z, turned.w);
        }
        channel.values.push_back(value);
    }
    channel.times = std::move(times);
    return true;
}

bool VisModelLoader_cl::ReadFloats(int iAccessor, int iType, std::vector<float>& values)
{
    const unsigned char* pFirst = nullptr;
    size_t stride = 0;
    if (!LocateElements(iAccessor, iType, pFirst, stride))
        return false;
    const tinygltf::Accessor& accessor = m_pGltf->accessors[size_t(iAccessor)];
    const FloatReader read = FloatReaderFor(accessor.componentType);
    if (!read)
        return Fail(Name("accessor", iAccessor) + " has components that are not read");
    const auto components = size_t(tinygltf::GetNumComponentsInType(uint32_t(iType)));
    const auto size = size_t(tinygltf::GetComponentSizeInBytes(uint32_t(accessor.componentType)));
    // The zeros are already the answer when LocateElements gives no address, which happens for no
    // elements or no buffer view.
    values.assign(accessor.count * components, 0.0f);
    if (!pFirst)
        return true;
    for (size_t i = 0; i < accessor.count; ++i)
        for (size_t c = 0; c < components; ++c)
            values[i * components + c] = read(pFirst + i * stride + c * size, accessor.normalized);
    return true;
}

bool VisModelLoader_cl::ReadIndices(int iAccessor, std::vector<uint32_t>& indices)
{
    const unsigned char* pFirst = nullptr;
    size_t stride = 0;
    if (!LocateElements(iAccessor, TINYGLTF_TYPE_SCALAR, pFirst, stride))
        return false;
    const tinygltf::Accessor& accessor = m_pGltf->accessors[size_t(iAccessor)];
    if (!IsIndexType(accessor.componentType))
        return Fail(Name("accessor", iAccessor) + " has indices that are not unsigned integers");
    indices.assign(accessor.count, 0u);
    if (!pFirst)
        return true;
    for (size_t i = 0; i < accessor.count; ++i)
        indices[i] = IndexAt(pFirst + i * stride, accessor.componentType);
    return true;
}

// Succeeds with pFirst untouched when there is nothing to read, so callers set it to null
// beforehand and take null as zeros. Otherwise all count elements, stride bytes apart, lie inside
// the view and the view inside its buffer.
bool VisModelLoader_cl::LocateElements(int iAccessor, int iType, const unsigned char*& pFirst, size_t& stride)
{
    const tinygltf::Model& gltf = *m_pGltf;
    const std::string name = Name("accessor", iAccessor);
    if (iAccessor < 0 || size_t(iAccessor) >= gltf.accessors.size())
        return Fail(name + " does not exist");
    const tinygltf::Accessor& accessor = gltf.accessors[size_t(iAccessor)];
    if (accessor.type != iType)
        return Fail(name + " has the wrong type");
    if (accessor.sparse.isSparse)
        return Fail(name + " is sparse, which is not read");
    // No buffer's size bounds this count, so it needs a limit before the callers allocate that
    // many values.
    if (accessor.bufferView < 0) // all zeros, as many as a buffer could hold
        return accessor.count <= MAX_ZERO_ELEMENTS ||
               Fail(name + " has too many elements without a buffer view");
    if (size_t(accessor.bufferView) >= gltf.bufferViews.size())
        return Fail(name + " is in a buffer view that does not exist");
    const tinygltf::BufferView& view = gltf.bufferViews[size_t(accessor.bufferView)];
    if (view.buffer < 0 || size_t(view.buffer) >= gltf.buffers.size())
        return Fail(name + " is in a buffer that does not exist");
    const std::vector<unsigned char>& data = gltf.buffers[size_t(view.buffer)].data;
    if (view.byteOffset > data.size() || view.byteLength > data.size() - view.byteOffset)
        return Fail(name + " is in a buffer view that lies outside its buffer");
    const int componentSize = tinygltf::GetComponentSizeInBytes(uint32_t(accessor.componentType));
    if (componentSize <= 0)
        return Fail(name + " has an unknown component type");
    const size_t elementSize =
        size_t(componentSize) * size_t(tinygltf::GetNumComponentsInType(uint32_t(iType)));
    // A stride of 0 means that the elements follow one another without gaps.
    stride = view.byteStride ? view.byteStride : elementSize;
    if (stride < elementSize)
        return Fail(name + " has elements that overlap");
    // Must come before FitsIn, which subtracts 1 from the count.
    if (accessor.count == 0)
        return true;
    if (!FitsIn(accessor.byteOffset, accessor.count, stride, elementSize, view.byteLength))
        return Fail(name + " reads past the end of its buffer view");
    pFirst = data.data() + view.byteOffset + accessor.byteOffset;
    return true;
}

// Returns false in every case, so callers can write "return Fail(...)" or "condition ||
// Fail(...)". The first reason is kept, as it lies closest to the cause.
bool VisModelLoader_cl::Fail(const std::string& sReason)
{
    if (m_sError.empty())
        m_sError = sReason;
    return false;
}
