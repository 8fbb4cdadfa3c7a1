// A named animation of a model: channels that move its nodes over time (translation, rotation or
// scale of one node each, keyed at times in seconds, linear or stepped), in the model frame. Its
// length is the last key time of any channel. The model owns its sequences.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <string>
#include <vector>

class VisAnimSequence_cl
{
public:
    enum class Path
    {
        Translation,
        Rotation,
        Scale
    };
    enum class Interpolation
    {
        Linear,
        Step
    };
    // Keys in time order (never decreasing), one value per key: a translation or scale in xyz, a
    // rotation as a unit quaternion (x, y, z, w).
    struct Channel
    {
        int node = -1;
        Path path = Path::Translation;
        Interpolation interpolation = Interpolation::Linear;
        std::vector<float> times;
        std::vector<glm::vec4> values;
    };
    // A node's own transform, split as the channels move it.
    struct NodePose
    {
        glm::vec3 translation{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
    };

    VisAnimSequence_cl(std::string sName, std::vector<Channel> channels);

    const std::string& GetName() const { return m_sName; }
    float GetLength() const { return m_fLength; }
    const std::vector<Channel>& GetChannels() const { return m_channels; }

    // The channels' values at the time (held at the first and last keys) mixed into the poses,
    // which are indexed by node; channels of nodes beyond them are left out. The weights (per
    // node: translation, rotation, scale) sum what was mixed in so far, so that each channel moves
    // its part by this weight's share of the sum and the poses end as the weighted mean. The
    // motion node keeps the ground-plane (x, y) part of its first translation key: that movement
    // goes to the entity as its motion instead.
    void Apply(float fTime, float fWeight, int iMotionNode, std::vector<NodePose>& poses,
               std::vector<glm::vec3>& weights) const;
    // The node's translation channel at the time; false when no channel moves it.
    bool GetTranslation(int iNode, float fTime, glm::vec3& translation) const;

private:
    static glm::vec4 Sample(const Channel& channel, float fTime);

    std::string m_sName;
    std::vector<Channel> m_channels;
    float m_fLength = 0.0f;
};
