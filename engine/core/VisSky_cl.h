// A layered sky: each layer is a cube map of five or six face textures blended with its own
// weight, so that day, dusk, night and their rainy versions can fade into one another. The
// world draws its active sky; headless the layers and weights are the state a renderer reads.
#pragma once

#include "engine/base/VRefCounter.h"

#include <string>
#include <vector>

class VisSky_cl : public VRefCounter
{
public:
    static constexpr int FACE_RIGHT = 0, FACE_LEFT = 1, FACE_FRONT = 2, FACE_BACK = 3, FACE_TOP = 4,
                         FACE_BOTTOM = 5, FACE_COUNT = 6;
    static constexpr int MAPPING_CUBEMAP = 1;

    struct Layer
    {
        int m_iMappingMode = MAPPING_CUBEMAP;
        float m_fFactor = 1.0f;
        float m_fWeight = 1.0f;                  // a new layer shows fully until it is given a weight
        std::string m_Faces[FACE_COUNT];         // the names as given; "" for a face left out
        std::string m_ResolvedFaces[FACE_COUNT]; // the files found for them; "" when missing
    };

    explicit VisSky_cl(int iLayerCount = 1);

    // Layers beyond the new count go; new ones start as default layers.
    void SetLayerCount(int iCount);
    int GetLayerCount() const { return static_cast<int>(m_layers.size()); }
    // Null outside 0..count-1.
    Layer* GetLayer(int iIndex);
    const Layer* GetLayer(int iIndex) const;

    // The calls below do nothing for a layer index outside the sky.
    void SetLayerMapping(int iLayer, int iMappingMode, float fFactor);
    // A null bottom (or any null face) leaves that face out; the sky below the horizon is not seen.
    void SetLayerCubeMap(int iLayer, const char* szRight, const char* szLeft, const char* szFront,
                         const char* szBack, const char* szTop, const char* szBottom = nullptr);
    // Weights are kept in [0, 1]; a value that is not a number leaves the weight as it was.
    void SetLayerWeight(int iLayer, float fWeight);
    float GetLayerWeight(int iLayer) const;

    // The sky the world draws; a new one replaces the old, which goes when nobody else holds it.
    static void SetActiveSky(VisSky_cl* pSky);
    static VisSky_cl* GetActiveSky();

protected:
    ~VisSky_cl() override;

private:
    std::vector<Layer> m_layers;
};
