/*
 * Turns particles into world-space triangle corners and keeps a list of the groups alive, which
 * the constructor joins and the destructor leaves. A build picks the valid particles within the
 * draw count, sorts them if they blend by alpha, and appends two triangles for each. Nothing is
 * kept between builds, so a change to a particle shows in the next one.
 */
#include "engine/core/VisParticleGroup_cl.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace {

// Shorter streaks than this are drawn as plain quads: their direction means nothing.
constexpr float MIN_STREAK = 1e-4f;

// Made on first use, so a group constructed during static initialisation finds the list ready, and
// the list outlives that group.
std::vector<VisParticleGroup_cl*>& LiveGroups()
{
    static std::vector<VisParticleGroup_cl*> groups;
    return groups;
}

glm::vec3 Vec(const float v[3])
{
    return {v[0], v[1], v[2]};
}

void Corner(std::vector<VisParticleVertex_t>& out, const glm::vec3& p, float u, float v,
            const uint8_t colour[4])
{
    out.push_back({{p.x, p.y, p.z}, {u, v}, {colour[0], colour[1], colour[2], colour[3]}});
}

// The quad's four corners: tail left, tail right, head right, head left.
void Quad(std::vector<VisParticleVertex_t>& out, const glm::vec3& tail, const glm::vec3& head,
          const glm::vec3& side, const uint8_t colour[4])
{
    // The side vector is half the width, so the quad reaches that far to either side of the line
    // from tail to head.
    const glm::vec3 corners[4] = {tail - side, tail + side, head + side, head - side};
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Both triangles share the diagonal from tail left to head right.
    for (int k : {0, 1, 2, 0, 2, 3})
        Corner(out, corners[k], uv[k][0], uv[k][1], colour);
}

} // namespace

// A negative capacity becomes zero here; cast directly to size_t it would ask for an enormous
// array.
VisParticleGroup_cl::VisParticleGroup_cl(int iCapacity)
    : m_particles(static_cast<size_t>(std::max(iCapacity, 0)))
{
    LiveGroups().push_back(this);
}

VisParticleGroup_cl::~VisParticleGroup_cl()
{
    std::erase(LiveGroups(), this);
}

const std::vector<VisParticleGroup_cl*>& VisParticleGroup_cl::GetLiveGroups()
{
    return LiveGroups();
}

std::vector<const VisParticle_t*> VisParticleGroup_cl::Drawn() const
{
    // The count limits the slots looked at, not the particles found: with a count of 3 and slots
    // valid, invalid, valid, valid, two are drawn. Any negative count means all.
    const size_t count = m_iDrawCount < 0 ? m_particles.size()
                                          : std::min(m_particles.size(), static_cast<size_t>(m_iDrawCount));
    std::vector<const VisParticle_t*> drawn;
    for (size_t i = 0; i < count; ++i)
        if (m_particles[i].m_bValid)
            drawn.push_back(&m_particles[i]);
    return drawn;
}

int VisParticleGroup_cl::CountDrawn() const
{
    return static_cast<int>(Drawn().size());
}

void VisParticleGroup_cl::BuildQuads(const glm::vec3& camera, const glm::vec3& right, const glm::vec3& up,
                                     std::vector<VisParticleVertex_t>& vertices) const
{
    std::vector<const VisParticle_t*> drawn = Drawn();
    // Farthest first, so that nearer particles blend over those behind them; adding gives the same
    // sum in any order and skips the sort.
    if (m_eBlendMode == BlendMode::Alpha) {
        auto distance = [&camera](const VisParticle_t* p) {
            return glm::distance(Vec(p->m_vPosition), camera);
        };
        std::sort(drawn.begin(), drawn.end(), [&distance](const VisParticle_t* a, const VisParticle_t* b) {
            return distance(a) > distance(b);
        });
    }
    vertices.reserve(vertices.size() + drawn.size() * 6);
    for (const VisParticle_t* p : drawn) {
        const glm::vec3 centre = Vec(p->m_vPosition);
        const float half = 0.5f * p->m_fSize;
        const glm::vec3 streak = Vec(p->m_vStretch);
        if (m_bStretched && glm::length(streak) > MIN_STREAK) {
            // Widened across the streak as the camera sees it, so it never shows edge-on.
            glm::vec3 side = glm::cross(streak, centre - camera);
            // The cross product vanishes when the streak points along the line of sight, and
            // normalising it would then divide by zero, so the camera's right axis stands in.
            side = glm::length(side) > MIN_STREAK ? glm::normalize(side) : right;
            // A streak ends at the particle's position, whereas a plain quad is centred on it.
            Quad(vertices, centre - streak, centre, side * half, p->m_Colour);
        } else {
            Quad(vertices, centre - up * half, centre + up * half, right * half, p->m_Colour);
        }
    }
}
