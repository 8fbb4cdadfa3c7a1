// The user's game, graphics and audio settings: the values of Settings.xml, held by the
// application and copied as one block by the settings menus.
#pragma once

class TiXmlElement;

struct GameSettings
{
    int FileVersion = 0;
    int CarDensity = 0;
    int TruckDensity = 0;
    int PedestrianDensity = 0;
    int PassengerDensity = 0;
    bool ShowMinimap = false;
    bool SelectionInfo = false;
    bool HeadBobbing = false;
    bool ArmatureDesc = false;
    int Difficulty = 0;
    int ScreenWidth = 0;
    int ScreenHeight = 0;
    bool Fullscreen = false;
    bool VSync = false;
    float FOV = 0.0f;
    float Anisotropy = 0.0f;
    bool ContrastAndBrightness = false;
    float Brightness = 0.0f;
    float Contrast = 0.0f;
    bool MotionBlur = false;
    int TextureDetail = 0;
    int ShadowMapDetail = 0;
    int StencilShadowDetail = 0;
    bool EnhanchedShadows = false;
    bool Glow = false;
    bool RimLight = false;
    int ViewDistance = 0;
    bool DepthOfField = false;
    float TerrainDetail = 0.0f;
    float ParticleDetail = 0.0f;
    int CubeMap = 0;
    bool RaycastZoneHandling = false;
    bool Mirrors = false;
    int AmbientVolume = 0;
    int EffectsVolume = 0;
    int MusicVolume = 0;
    int VoiceVolume = 0;

    // Reads the sections found under the root; true when keys added since older files were
    // missing and the file should be written back.
    bool Read(const TiXmlElement* pRoot);
    // Writes every key into its section, creating what is missing; an existing FOV is kept.
    void Write(TiXmlElement* pRoot) const;

    bool operator==(const GameSettings&) const = default;
};
