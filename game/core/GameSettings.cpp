/*
 * Moves the settings between GameSettings and XML by way of one table. Each row of kKeys ties a
 * section and an attribute name to a member pointer. Read and Write both walk the rows and pass
 * them to Exchange, which chooses the XMLHelper function by the member's type, so a setting is
 * read and written under the same name.
 */
#include "game/core/GameSettings.h"

#include "engine/base/XMLHelper.h"

#include <tinyxml.h>

#include <variant>

namespace {

// A plain enum, so that its values convert to the int in SettingsKey and can be tested with &.
enum KeyFlags
{
    NONE = 0,
    READ_ONLY = 1, // the game never overwrites it in the file
};

struct SettingsKey
{
    const char* section;
    const char* name;
    // The alternative held here decides how the value is exchanged. A member of a further type
    // needs its own alternative here and its own branch in Exchange, where the last else treats
    // everything that is neither int nor bool as a float.
    std::variant<int GameSettings::*, bool GameSettings::*, float GameSettings::*> member;
    int flags = NONE;
};

// In the order they are written; new attributes are appended in this order.
const SettingsKey kKeys[] = {
    {"General", "FileVersion", &GameSettings::FileVersion},
    {"Game", "CarDensity", &GameSettings::CarDensity},
    {"Game", "TruckDensity", &GameSettings::TruckDensity},
    {"Game", "PedestrianDensity", &GameSettings::PedestrianDensity},
    {"Game", "PassengerDensity", &GameSettings::PassengerDensity},
    {"Game", "ShowMinimap", &GameSettings::ShowMinimap},
    {"Game", "SelectionInfo", &GameSettings::SelectionInfo},
    {"Game", "HeadBobbing", &GameSettings::HeadBobbing},
    {"Game", "ArmatureDesc", &GameSettings::ArmatureDesc},
    {"Game", "Difficulty", &GameSettings::Difficulty},
    {"Graphics", "ScreenWidth", &GameSettings::ScreenWidth},
    {"Graphics", "ScreenHeight", &GameSettings::ScreenHeight},
    {"Graphics", "Fullscreen", &GameSettings::Fullscreen},
    {"Graphics", "VSync", &GameSettings::VSync},
    {"Graphics", "FOV", &GameSettings::FOV, READ_ONLY},
    {"Graphics", "ContrastAndBrightness", &GameSettings::ContrastAndBrightness},
    {"Graphics", "Brightness", &GameSettings::Brightness},
    {"Graphics", "Contrast", &GameSettings::Contrast},
    {"Graphics", "MotionBlur", &GameSettings::MotionBlur},
    {"Graphics", "Anisotropy", &GameSettings::Anisotropy},
    {"Graphics", "TextureDetail", &GameSettings::TextureDetail},
    {"Graphics", "ShadowMapDetail", &GameSettings::ShadowMapDetail},
    {"Graphics", "StencilShadowDetail", &GameSettings::StencilShadowDetail},
    {"Graphics", "EnhanchedShadows", &GameSettings::EnhanchedShadows},
    {"Graphics", "Glow", &GameSettings::Glow},
    {"Graphics", "RimLight", &GameSettings::RimLight},
    {"Graphics", "ViewDistance", &GameSettings::ViewDistance},
    {"Graphics", "DepthOfField", &GameSettings::DepthOfField},
    {"Graphics", "TerrainDetail", &GameSettings::TerrainDetail},
    {"Graphics", "ParticleDetail", &GameSettings::ParticleDetail},
    {"Graphics", "CubeMap", &GameSettings::CubeMap},
    {"Graphics", "RaycastZoneHandling", &GameSettings::RaycastZoneHandling},
    {"Graphics", "Mirrors", &GameSettings::Mirrors},
    {"Audio", "AmbientVolume", &GameSettings::AmbientVolume},
    {"Audio", "EffectsVolume", &GameSettings::EffectsVolume},
    {"Audio", "MusicVolume", &GameSettings::MusicVolume},
    {"Audio", "VoiceVolume", &GameSettings::VoiceVolume},
};

bool Exchange(TiXmlElement* e, const SettingsKey& key, GameSettings& s, bool bWrite)
{
    // The lambda is compiled once for each member type, and if constexpr drops the calls that do
    // not fit it. CarDensity, an int member, therefore ends in Exchange_Int.
    return std::visit(
        [&](auto member) {
            // A reference into the settings, so a read stores its result straight in the member.
            auto& value = s.*member;
            using T = std::remove_reference_t<decltype(value)>;
            if constexpr (std::is_same_v<T, int>)
                return XMLHelper::Exchange_Int(e, key.name, value, bWrite);
            else if constexpr (std::is_same_v<T, bool>)
                return XMLHelper::Exchange_Bool(e, key.name, value, bWrite);
            else
                return XMLHelper::Exchange_Float(e, key.name, value, bWrite);
        },
        key.member);
}

// Returns the first child of that name or adds an empty one. InsertEndChild stores a copy of the
// temporary element, so the pointer returned is to the copy, which the root owns.
TiXmlElement* Section(TiXmlElement* pRoot, const char* name)
{
    TiXmlElement* section = pRoot->FirstChildElement(name);
    if (!section)
        section = pRoot->InsertEndChild(TiXmlElement(name))->ToElement();
    return section;
}

} // namespace

bool GameSettings::Read(const TiXmlElement* pRoot)
{
    bool bNeedsSave = false;
    // A key that fails does not stop the loop; the rows after it are still read.
    for (const SettingsKey& key : kKeys) {
        // Reading leaves the element untouched; the exchange functions are shared with writing.
        auto* section = pRoot ? const_cast<TiXmlElement*>(pRoot->FirstChildElement(key.section)) : nullptr;
        // For FOV the reason for the failure matters: an attribute that is there but does not
        // parse asks for no save, while a missing attribute or a missing Graphics section does.
        if (Exchange(section, key, *this, false))
            continue;
        // A save would leave a read-only key that is there as it is.
        if (!(key.flags & READ_ONLY) || !section || !section->Attribute(key.name))
            bNeedsSave = true;
    }
    return bNeedsSave;
}

void GameSettings::Write(TiXmlElement* pRoot) const
{
    // Exchange takes the settings by non-const reference because it also reads into them, so this
    // const method passes a copy.
    GameSettings copy = *this;
    // Sections are created when their first row comes up, so an empty root receives General, Game,
    // Graphics and Audio in that order.
    for (const SettingsKey& key : kKeys) {
        TiXmlElement* section = Section(pRoot, key.section);
        // The section has to exist before its attribute can be tested. In a file without FOV the
        // current value is written once, and later writes skip it.
        if ((key.flags & READ_ONLY) && section->Attribute(key.name))
            continue;
        Exchange(section, key, copy, true);
    }
}
