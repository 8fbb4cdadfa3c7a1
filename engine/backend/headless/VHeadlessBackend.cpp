/*
 * Stands in for a display by keeping records instead of drawing. BeginFrame empties the record
 * list and updates input; scene, clear, entity, geometry and overlay calls then append to that one
 * list in the order they are made. Present counts the frame, and the count ends the run once a
 * limit is reached. Screenshots do not use the records: they are painted afresh from the visible
 * screen masks.
 */
#include "engine/backend/headless/VHeadlessBackend.h"

#include "engine/backend/VInputEvents.h"
#include "engine/base/VInputDeviceManager.h"
#include "engine/core/VVideo.h"
#include "engine/core/VWindSway.h"
#include "engine/core/VisParticleGroup_cl.h"
#include "engine/core/VisRenderContext_cl.h"
#include "engine/core/VisSceneElementManager.h"
#include "engine/core/VisScreenMask_cl.h"
#include "engine/core/VisStaticGeometryInstanceCollection_cl.h"
#include "engine/core/VisStaticMeshInstance_cl.h"
#include "engine/core/VisStaticSubmeshInstance_cl.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include <algorithm>
#include <vector>

bool VHeadlessBackend::Init(const VVideoConfig& config)
{
    // Raised to at least 1, because a width of zero marks a back-end that is not running.
    m_iWidth = std::max(config.m_iXRes, 1);
    m_iHeight = std::max(config.m_iYRes, 1);
    m_iRenderedFrames = 0;
    m_iMaxFrames = MaxFramesFromEnvironment();
    // Without a window there is no focus to hold a real controller; tests script one.
    VInputDeviceManager::Instance().GetJoystick().SetSystemSource({});
    return true;
}

void VHeadlessBackend::DeInit()
{
    // With the size at zero, ChangeVideoMode and SaveScreenshot return false until the next Init.
    m_iWidth = m_iHeight = 0;
}

bool VHeadlessBackend::ChangeVideoMode(const VVideoConfig& config)
{
    const std::vector<VVideoMode> modes = VVideo::GetAdapterModes(0, 32);
    const bool listed = std::any_of(modes.begin(), modes.end(), [&config](const VVideoMode& mode) {
        return mode.m_iXRes == config.m_iXRes && mode.m_iYRes == config.m_iYRes;
    });
    // A refusal leaves the old size in place. An unlisted 1234 x 567 is accepted in a window but
    // not in full screen.
    if (!m_iWidth || (config.m_bFullScreen && !listed))
        return false;
    m_iWidth = std::max(config.m_iXRes, 1);
    m_iHeight = std::max(config.m_iYRes, 1);
    return true;
}

void VHeadlessBackend::BeginFrame()
{
    // Cleared here rather than in Present, so a finished frame's records can still be read until
    // the next one begins.
    m_records.clear();
    VInputDeviceManager::Instance().UpdateDevices();
    VInputEvents::RaiseFrameEvents();
}

IVRender2DInterface* VHeadlessBackend::BeginOverlay(VisRenderContext_cl& target)
{
    // The recorder appends to m_records itself, so overlay records follow the scene's in call
    // order.
    m_recorder.SetTarget(&target);
    return &m_recorder;
}

void VHeadlessBackend::RenderScene()
{
    RecordParticleGroups();
    RecordSwayingSurfaces();
}

void VHeadlessBackend::RecordParticleGroups()
{
    for (const VisParticleGroup_cl* pGroup : VisParticleGroup_cl::GetLiveGroups()) {
        const int iDrawn = pGroup->CountDrawn();
        if (iDrawn == 0)
            continue;
        // The reference holds only until the next emplace_back, which may move the records, so the
        // record is filled in at once.
        VDrawRecord& record = m_records.emplace_back();
        record.m_eKind = VDrawRecord::Kind::ParticleGroup;
        record.m_pTarget = &VisRenderContext_cl::GetMainRenderContext();
        record.m_iCount = iDrawn;
        record.m_pTexture = pGroup->GetTexture();
        // Blend modes other than additive are recorded as alpha.
        const bool bAdditive = pGroup->GetBlendMode() == VisParticleGroup_cl::BlendMode::Additive;
        record.m_state.m_eTransparency =
            bAdditive ? VIS_TransparencyType::Additive : VIS_TransparencyType::Alpha;
    }
}

void VHeadlessBackend::RecordSwayingSurfaces()
{
    VisSceneElementManager::Instance().ForEachElementOfType<VisStaticMeshInstance_cl>(
        [this](VisStaticMeshInstance_cl* pMesh) {
            for (int i = 0; i < pMesh->GetSubmeshInstanceCount(); ++i) {
                const VisSurface_cl* pSurface = pMesh->GetSubmeshInstance(i)->GetSurface();
                const float fWind = VWindSway::StrengthOf(pSurface);
                // The test is made per submesh: a mesh with three submeshes, two of them with
                // wind, gives two records.
                if (fWind == 0.0f)
                    continue;
                VDrawRecord& record = m_records.emplace_back();
                record.m_eKind = VDrawRecord::Kind::SwayingSurface;
                record.m_pTarget = &VisRenderContext_cl::GetMainRenderContext();
                record.m_pStaticMesh = pMesh;
                record.m_pSurface = pSurface;
                record.m_fWind = fWind;
            }
        });
}

// The depth and stencil values stay unnamed because a record has no field for them.
void VHeadlessBackend::ClearTarget(VisRenderContext_cl& target, VColorRef color, float, int)
{
    VDrawRecord& record = m_records.emplace_back();
    record.m_eKind = VDrawRecord::Kind::Clear;
    record.m_pTarget = &target;
    record.m_color = color;
}

void VHeadlessBackend::DrawEntitySurfaces(VisRenderContext_cl& target, VisBaseEntity_cl& entity, int iCount,
                                          VisSurface_cl* const* pSurfaces,
                                          VCompiledShaderPass* const* pPasses)
{
    // Surface i is paired with pass i, so both arrays need at least iCount entries; a count of
    // zero records nothing.
    for (int i = 0; i < iCount; ++i) {
        VDrawRecord& record = m_records.emplace_back();
        record.m_eKind = VDrawRecord::Kind::EntitySurfaces;
        record.m_pTarget = &target;
        record.m_pEntity = &entity;
        record.m_pSurface = pSurfaces[i];
        record.m_pPass = pPasses[i];
    }
}

void VHeadlessBackend::DrawStaticGeometry(VisRenderContext_cl& target,
                                          const VisStaticGeometryInstanceCollection_cl& geometry,
                                          VCompiledShaderPass& pass)
{
    VDrawRecord& record = m_records.emplace_back();
    record.m_eKind = VDrawRecord::Kind::StaticGeometry;
    record.m_pTarget = &target;
    record.m_pPass = &pass;
    record.m_iCount = geometry.GetNumEntries();
}

bool VHeadlessBackend::IsQuitRequested() const
{
    // A limit of zero or less means no limit. With a limit of 3 this turns true once Present has
    // run three times.
    return m_iMaxFrames > 0 && m_iRenderedFrames >= m_iMaxFrames;
}

namespace {

// Blends the mask into the picture as a rectangle of one colour: black for the plain black texture
// name, otherwise the mask's own colour. The texture's pixels are not read.
void BlendMask(std::vector<unsigned char>& rgb, int width, int height, const VisScreenMask_cl& mask)
{
    const VColorRef c = mask.GetColor();
    const bool black = mask.GetTextureFile() == VisScreenMask_cl::PLAIN_BLACK;
    // The colour's alpha counts only for alpha transparency; other types cover what lies below
    // completely.
    const float alpha = mask.GetTransparency() == VIS_TransparencyType::Alpha ? c.a / 255.0f : 1.0f;
    // Clamping keeps the writes inside the buffer. A mask 50 wide at x = -10 covers columns 0 to
    // 39, and one wholly outside gives an empty range.
    const int x0 = std::clamp(int(mask.GetPosX()), 0, width),
              x1 = std::clamp(int(mask.GetPosX() + mask.GetWidth()), 0, width);
    const int y0 = std::clamp(int(mask.GetPosY()), 0, height),
              y1 = std::clamp(int(mask.GetPosY() + mask.GetHeight()), 0, height);
    const unsigned char src[3] = {black ? uint8_t(0) : c.r, black ? uint8_t(0) : c.g,
                                  black ? uint8_t(0) : c.b};
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            for (int k = 0; k < 3; ++k) {
                unsigned char& dst = rgb[(size_t(y) * width + x) * 3 + k];
                // Moves the old value towards the mask's by alpha. Old 200, mask 0 and alpha
                // 128/255 give about 99.6, stored as 99.
                dst = static_cast<unsigned char>(dst + (src[k] - dst) * alpha);
            }
}

} // namespace

bool VHeadlessBackend::SaveScreenshot(const std::string& path, int iJpegQuality)
{
    if (m_iWidth <= 0 || m_iHeight <= 0)
        return false;
    std::vector<unsigned char> rgb(size_t(m_iWidth) * m_iHeight * 3, 0);
    // The order matters because each mask blends over the result of those behind it; where no mask
    // lies, the picture stays black.
    for (const VisScreenMask_cl* mask : VisScreenMask_cl::GetMasksBackToFront())
        if (mask->IsVisible())
            BlendMask(rgb, m_iWidth, m_iHeight, *mask);
    return stbi_write_jpg(path.c_str(), m_iWidth, m_iHeight, 3, rgb.data(), iJpegQuality) != 0;
}
