// The user's game, graphics and audio settings: the values of Settings.xml, held by the
// application and copied as one block by the settings menus.
#pragma once

class TiXmlElement;

// Every member starts with the value of the shipped default file (Data\Config\Settings.xml), which is
// what a key that cannot be read takes.
struct GameSettings
{
    int FileVersion = 1;
    int CarDensity = 50;
    int TruckDensity = 20;
    int PedestrianDensity = 50;
    int PassengerDensity = 50;
    bool ShowMinimap = true;
    bool SelectionInfo = true;
    bool HeadBobbing = true;
    bool ArmatureDesc = true;
    int Difficulty = 1;
    int ScreenWidth = 1280;
    int ScreenHeight = 720;
    bool Fullscreen = false;
    bool VSync = true;
    float FOV = 90.0f;
    float Anisotropy = 4.0f;
    bool ContrastAndBrightness = false;
    float Brightness = 0.0f;
    float Contrast = 1.0f;
    bool MotionBlur = true;
    int TextureDetail = 2;
    int ShadowMapDetail = 2;
    int StencilShadowDetail = 0;
    bool EnhanchedShadows = false;
    bool Glow = true;
    bool RimLight = false;
    int ViewDistance = 2;
    bool DepthOfField = true;
    float TerrainDetail = 1.0f;
    float ParticleDetail = 1.0f;
    int CubeMap = 0;
    bool RaycastZoneHandling = false;
    bool Mirrors = true;
    int AmbientVolume = 80;
    int EffectsVolume = 80;
    int MusicVolume = 60;
    int VoiceVolume = 80;

    // Reads the sections found under the root (none for a null root); a key that is missing or does
    // not read keeps its value. True when the file should be written back to hold every key.
    bool Read(const TiXmlElement* pRoot);
    // Writes every key into its section, creating what is missing; an existing FOV is kept.
    void Write(TiXmlElement* pRoot) const;

    bool operator==(const GameSettings&) const = default;
};
