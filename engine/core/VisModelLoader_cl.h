// Reads a glTF 2.0 model file through the file manager into a VisModel_cl, turning glTF's axes
// (y up, metres, front towards +z) into the model frame (z up, world units, front towards +x).
// VisModel_cl's find-or-load is its only user; anything it cannot read fails the whole file.
// Buffers and pictures come only from inside the data directories, relative to the model.
#pragma once

#include "engine/core/VisModel_cl.h"

#include <string>
#include <string_view>
#include <vector>

namespace tinygltf {
struct Animation;
struct AnimationChannel;
struct Material;
class Model;
struct Primitive;
} // namespace tinygltf

class VisModelLoader_cl
{
public:
    // Bounds on what a file can make the loader do: JSON nested deeper is refused before it is
    // parsed, and an accessor without a buffer view gives at most this many elements of zeros.
    static constexpr int MAX_JSON_DEPTH = 256;
    static constexpr size_t MAX_ZERO_ELEMENTS = size_t(1) << 24;

    explicit VisModelLoader_cl(VisModel_cl& model) : m_model(model) {}

    // False, with the reason in GetError(), when the file is missing, unreadable or not a model
    // that can be drawn; the model may then hold part of the file and is to be replaced.
    bool Load(const std::string& sFile);
    const std::string& GetError() const { return m_sError; }

    // The binary container's magic at the start.
    static bool IsBinary(std::string_view contents);

private:
    bool Parse(tinygltf::Model& gltf);
    bool ReadSurfaces();
    bool ReadBaseTexture(int iTexture, std::string& sPath);
    // The material's extras "effect" and "parameters"; a surface whose extras do not read keeps
    // none, with a warning.
    void ReadEffect(const tinygltf::Material& material, VisModel_cl::Surface& surface) const;
    void ReadUserData(const tinygltf::Material& material, VisModel_cl::Surface& surface) const;
    bool ReadMeshes();
    bool ReadPrimitive(const tinygltf::Primitive& source, VisModel_cl::Primitive& primitive);
    // An optional vertex attribute; when present it has one element per position.
    template <glm::length_t N>
    bool ReadAttribute(const tinygltf::Primitive& source, const char* szName,
                       std::vector<glm::vec<N, float>>& values, size_t vertices);
    template <glm::length_t N> bool ReadVectors(int iAccessor, std::vector<glm::vec<N, float>>& values);
    bool ReadTriangles(int iAccessor, VisModel_cl::Primitive& primitive);
    bool ReadSurfaceIndex(int iMaterial, int& iSurface);
    bool ReadNodes();
    bool ReadLocalTransform(int iNode, glm::mat4& local);
    bool ReadHierarchy();
    bool HasDrawableNode();
    void SplitRestTransforms();
    // Named animations become the model's sequences; one that does not read is left out with a
    // warning and the model loads without it.
    void ReadAnimations();
    bool ReadAnimation(const tinygltf::Animation& source, std::vector<VisAnimSequence_cl::Channel>& channels);
    // False for a channel that does not read; true, and no keys, for one this engine does not play.
    bool ReadChannel(const tinygltf::Animation& source, const tinygltf::AnimationChannel& target,
                     VisAnimSequence_cl::Channel& channel);
    bool ReadKeys(int iInput, int iOutput, VisAnimSequence_cl::Channel& channel);

    // The accessor's elements as floats, checked against its type and buffer; integers are
    // scaled to 0..1 (or -1..1) when the accessor says they are normalised.
    bool ReadFloats(int iAccessor, int iType, std::vector<float>& values);
    bool ReadIndices(int iAccessor, std::vector<uint32_t>& indices);
    // Checks that the accessor's elements lie inside its buffer; answers where they start and
    // how far apart they are. No start (null) and success: the elements are zeros.
    bool LocateElements(int iAccessor, int iType, const unsigned char*& pFirst, size_t& stride);
    bool Fail(const std::string& sReason);

    VisModel_cl& m_model;
    const tinygltf::Model* m_pGltf = nullptr;
    std::string m_sFile;
    std::string m_sError;
};
