// A walker for the animation tests: a root ("Bip01", 90 up) and a hand ("Bip01 R Hand", 30 to the
// left and 50 above the root), with sequences that walk the root 100 forward a second ("Walk"),
// hold still ("Idle", 2 s), lift the hand by 100 ("Reach") and turn it a quarter to the left
// ("Wave"), both in a second.
#pragma once

#include "GltfDocument.h"

#include <glm/vec4.hpp>

#include <cmath>
#include <string>
#include <vector>

constexpr int WALKER_ROOT = 0;
constexpr int WALKER_HAND = 1;

inline void AddWalkerAnimation(GltfDocument& doc, const char* szName, int iNode, const char* szPath,
                               const std::vector<float>& times, const std::vector<glm::vec4>& values)
{
    const int input = doc.AddAccessor(times, kFloat, "SCALAR");
    int output;
    if (std::string(szPath) == "rotation") {
        output = doc.AddAccessor(values, kFloat, "VEC4");
    } else {
        std::vector<glm::vec3> points;
        for (const glm::vec4& v : values)
            points.emplace_back(v);
        output = doc.AddAccessor(points, kFloat, "VEC3");
    }
    doc.Add("animations",
            {{"name", szName},
             {"samplers", {{{"input", input}, {"output", output}}}},
             {"channels", {{{"sampler", 0}, {"target", {{"node", iNode}, {"path", szPath}}}}}}});
}

// File coordinates: y up, z forward, metres.
inline GltfDocument WalkerModel()
{
    GltfDocument doc;
    const int box = doc.AddMesh(Box({-0.1f, -0.1f, -0.1f}, {0.1f, 0.1f, 0.1f}));
    doc.Add("nodes", {{"name", "Bip01"}, {"mesh", box}, {"translation", {0, 0.9, 0}}, {"children", {1}}});
    doc.Add("nodes", {{"name", "Bip01 R Hand"}, {"mesh", box}, {"translation", {0.3, 0.5, 0}}});
    AddWalkerAnimation(doc, "Walk", WALKER_ROOT, "translation", {0, 0.5f, 1},
                       {{0, 0.9f, 0, 0}, {0, 1.0f, 0.5f, 0}, {0, 0.9f, 1, 0}});
    AddWalkerAnimation(doc, "Idle", WALKER_HAND, "translation", {0, 2},
                       {{0.3f, 0.5f, 0, 0}, {0.3f, 0.5f, 0, 0}});
    AddWalkerAnimation(doc, "Reach", WALKER_HAND, "translation", {0, 1},
                       {{0.3f, 0.5f, 0, 0}, {0.3f, 1.5f, 0, 0}});
    const float s = std::sqrt(0.5f);
    AddWalkerAnimation(doc, "Wave", WALKER_HAND, "rotation", {0, 1}, {{0, 0, 0, 1}, {0, s, 0, s}});
    return doc;
}
