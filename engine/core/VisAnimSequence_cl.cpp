/*
 * Samples keyed channels and folds them into a pose shared by several sequences. The caller starts
 * with rest poses and zeroed weights, then calls Apply once per playing sequence; the running sums
 * in the weights make the outcome a weighted mean. GetTranslation reads the same keys through
 * Sample but without the motion node's hold, which is how the movement left out of the pose can be
 * measured.
 */
#include "engine/core/VisAnimSequence_cl.h"

#include <algorithm>

namespace {

// The keys store w last, while this glm constructor takes it first.
glm::quat AsQuat(const glm::vec4& v)
{
    return glm::quat(v.w, v.x, v.y, v.z);
}

} // namespace

VisAnimSequence_cl::VisAnimSequence_cl(std::string sName, std::vector<Channel> channels)
    : m_sName(std::move(sName)), m_channels(std::move(channels))
{
    // Reads the member, as the parameter has been moved from. Without any keys the length stays 0.
    for (const Channel& channel : m_channels)
        if (!channel.times.empty())
            m_fLength = std::max(m_fLength, channel.times.back());
}

void VisAnimSequence_cl::Apply(float fTime, float fWeight, int iMotionNode, std::vector<NodePose>& poses,
                               std::vector<glm::vec3>& weights) const
{
    for (const Channel& channel : m_channels) {
        if (channel.node < 0 || size_t(channel.node) >= poses.size() ||
            size_t(channel.node) >= weights.size() || channel.times.empty())
            continue;
        glm::vec4 value = Sample(channel, fTime);
        NodePose& pose = poses[size_t(channel.node)];
        // The path's enum value picks x, y or z of the weights, so the order of Path must stay
        // translation, rotation, scale.
        float& fSum = weights[size_t(channel.node)][int(channel.path)];
        fSum += fWeight;
        // The first channel gets share 1 and replaces the rest value; later ones pull the mean
        // towards themselves. Weights 0.2 and then 0.6 give shares 1 and 0.75. The weight must be
        // above 0.
        const float fShare = fWeight / fSum;
        switch (channel.path) {
        case Path::Translation:
            if (channel.node == iMotionNode) {
                value.x = channel.values.front().x;
                value.y = channel.values.front().y;
            }
            pose.translation = glm::mix(pose.translation, glm::vec3(value), fShare);
            break;
        case Path::Rotation:
            pose.rotation = glm::slerp(pose.rotation, AsQuat(value), fShare);
            break;
        case Path::Scale:
            pose.scale = glm::mix(pose.scale, glm::vec3(value), fShare);
            break;
        }
    }
}

bool VisAnimSequence_cl::GetTranslation(int iNode, float fTime, glm::vec3& translation) const
{
    const auto it = std::find_if(m_channels.begin(), m_channels.end(), [iNode](const Channel& c) {
        return c.node == iNode && c.path == Path::Translation && !c.times.empty();
    });
    if (it == m_channels.end())
        return false;
    translation = glm::vec3(Sample(*it, fTime));
    return true;
}

glm::vec4 VisAnimSequence_cl::Sample(const Channel& channel, float fTime)
{
    const std::vector<float>& times = channel.times;
    // Finds the first key later than the time, so a time exactly on a key starts from that key,
    // and of several keys at one time the last counts.
    const auto next = std::upper_bound(times.begin(), times.end(), fTime);
    if (next == times.begin())
        return channel.values.front();
    if (next == times.end())
        return channel.values.back();
    const auto i = size_t(next - times.begin()) - 1;
    const glm::vec4& a = channel.values[i];
    const glm::vec4& b = channel.values[i + 1];
    const float span = times[i + 1] - times[i];
    if (channel.interpolation == Interpolation::Step || span <= 0.0f)
        return a;
    // Between keys at 1 and 3 seconds, a time of 1.5 gives 0.25.
    const float f = (fTime - times[i]) / span;
    if (channel.path != Path::Rotation)
        return glm::mix(a, b, f);
    // Rotations need slerp, since a plain mix of components would not keep unit length.
    const glm::quat q = glm::slerp(AsQuat(a), AsQuat(b), f);
    return glm::vec4(q.x, q.y, q.z, q.w);
}
