// Names that data files give (a model's picture, a vehicle's sound, a scene's model or zone, a zone's
// prefab, a prefab's particle effect, a menu's layout, a vehicle's trailer or wire network, a
// network's point file) are found inside the data folders or not at all: every reader, every way of
// leaving.
#include "engine/base/VFileManager.h"
#include "engine/core/VTextureManager.h"
#include "engine/core/VTextureObject.h"
#include "engine/core/VisModel_cl.h"
#include "engine/core/VisZoneResource_cl.h"
#include "engine/effects/VisParticleEffectFile_cl.h"
#include "engine/gui/VDialog.h"
#include "engine/gui/VDialogLayoutReader.h"
#include "engine/gui/VGUIResources.h"
#include "engine/sound/VSoundResource.h"
#include "engine_base/ScopedDataDirectories.h"
#include "engine_base/TempFolder.h"
#include "game/core/prefab/PrefabLoader.h"
#include "game/vehicles/data/VehicleData.h"
#include "game/vehicles/route/RouteSystem.h"
#include "game/vehicles/route/RouteTrack.h"
#include "support/MessageCapture.h"
#include "support/WavWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// One way of loading a file by name. The callback turns each loader's own sign of failure (null, a
// placeholder, a zero width, missing content) into a plain false, so one test can treat them all
// alike.
struct Reader
{
    const char* szName;
    const char* szFile; // what the reader is given, in every folder
    std::function<bool(const std::string&)> reads;
    const char* szText = nullptr; // the file's text; without it, a file of its extension's kind
};

// A file at the top of the (only) data folder, as a data file that names another one.
void WriteDataFile(const std::string& name, const std::string& text)
{
    // Throws std::out_of_range through at() if no data directory has been added yet.
    std::ofstream(VFileManager::Instance().GetDataDirectories().at(0) + "/" + name) << text;
}

bool RouteReads(const std::string& name)
{
    // A network whose tracks have no points counts as unread, which is how a refused point file
    // shows. The answer is taken before DeleteAll, which ends the system's life and makes the next
    // call load from disk again.
    const RouteSystem* pSystem = RouteSystem::GetOrLoad(name.c_str());
    const bool bRead = pSystem->GetTrackCount() > 0 && pSystem->GetTrack(1)->HasPoints();
    RouteSystem::DeleteAll();
    return bRead;
}

std::string FixtureText(const char* szFixture)
{
    std::ifstream in(std::string(SOLVARA_FIXTURES) + "/" + szFixture);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The fixture network with its point file under the given name.
std::string RouteNaming(const std::string& points)
{
    // The fixture must mention Small.points: otherwise find gives npos and replace throws
    // std::out_of_range.
    std::string text = FixtureText("routes/Small.xml");
    const std::string fixturePoints = "Small.points";
    return text.replace(text.find(fixturePoints), fixturePoints.size(), points);
}

const Reader kReaders[] = {
    {"picture", "Red.png",
     [](const std::string& name) {
         return VTextureManager::Instance().Load2DTextureFromFile(name.c_str())->GetWidth() > 0;
     }},
    {"sound", "Beep.wav",
     [](const std::string& name) {
         VSoundResource* pSound = VSoundResource::LoadFromFile(name.c_str());
         if (pSound) {
             // Takes a reference and gives it back. That may have been the last one, so afterwards
             // the pointer is only compared with null.
             pSound->AddRef();
             pSound->Release();
         }
         return pSound != nullptr;
     }},
    {"model", "Box.model",
     [](const std::string& name) { return !VisModel_cl::LoadModelFile(name.c_str())->IsPlaceholder(); }},
    {"prefab", "Empty.prefab", [](const std::string& name) { return PrefabLoader().Load(name.c_str()); }},
    {"layout", "Dialog.xml",
     [](const std::string& name) {
         const VGUIResources resources;
         VSmartPtr<VDialog> spDialog = VDialogLayoutReader(resources).Read(name.c_str());
         return spDialog != nullptr;
     }},
    {"particle effect", "Smoke.xml",
     [](const std::string& name) {
         VSmartPtr<VisParticleEffectFile_cl> spFile = VisParticleEffectFile_cl::ReadFile(name.c_str());
         return spFile != nullptr;
     },
     "<particleeffect><layer name=\"smoke\" count=\"4\" /></particleeffect>"},
    {"vehicle definition", "Trailer.xml",
     [](const std::string& name) {
         VehicleData data(name);
         data.Load();
         // The 1500 comes from the text below, so it shows that the file's content arrived and not
         // merely that Load returned.
         return data.mass == 1500.0f;
     },
     "<vehicle><mass mass=\"1500\" /></vehicle>"},
    {"route network", "Route.xml", &RouteReads},
    {"route point file", "Small.points",
     [](const std::string& name) {
         // The network itself sits at the top of the data folder and is found each time, so
         // success or a warning depends on the point file's name alone.
         WriteDataFile("Naming.xml", RouteNaming(name));
         return RouteReads("Naming.xml");
     }},
    {"zone", "Block.vzone",
     [](const std::string& name) {
         const float vMin[3] = {0, 0, 0}, vMax[3] = {1000, 1000, 1000};
         VSmartPtr<VisZoneResource_cl> spZone =
             new VisZoneResource_cl(name.c_str(), VisBoundingBox(vMin, vMax));
         // The one entity is the single shape of the text below. The zone is unloaded before its
         // last reference goes, so its entity does not stay for the next reading.
         const bool bRead = spZone->EnsureLoaded() && spZone->GetEntities().size() == 1;
         spZone->EnsureUnloaded();
         return bRead;
     },
     "<zone><shape class=\"VisBaseEntity_cl\" /></zone>"},
};

// Spells a path the way the game's data does: /tmp/a becomes \tmp\a.
std::string Windows(std::string path)
{
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

// The game's folder in a fresh temporary one: Game/Data is the data directory, Game/System the
// current folder as when the game runs, and Outside a folder of the same files beside the game.
class DataFileNameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_temp.IsValid());
        // The same readable files lie in all three places. A name that slipped out would therefore
        // load successfully, so a false result means it was refused and not just that nothing was
        // there.
        for (const char* szFolder : {"Game/Data/Inside", "Game/System", "Outside"})
            for (const Reader& reader : kReaders)
                WriteFile(std::string(szFolder) + "/" + reader.szFile, reader.szText);
        ASSERT_TRUE(VFileManager::Instance().AddDataDirectory(m_temp.Abs("Game/Data")));
        // From Game/System as well as from Game/Data, ..\..\Outside leads to the real Outside
        // folder, so the climbing names have an existing target from either starting point.
        ASSERT_EQ(::chdir(m_temp.Abs("Game/System").c_str()), 0);
    }

    void TearDown() override
    {
        // These caches outlive the test, so what was loaded from the temporary folder is dropped
        // before another test can be handed it.
        RouteSystem::DeleteAll();
        VTextureManager::Instance().PurgeUnusedTextures();
        VisModel_cl::PurgeUnusedModels();
    }

    void WriteFile(const std::string& relative, const char* szText) const
    {
        m_temp.MakeFolder(fs::path(relative).parent_path().string());
        const std::string path = m_temp.Abs(relative);
        // Given text wins over the extension. Route.xml has to be tested before the general .xml
        // branch, which would otherwise write a dialog into it; what matches no branch becomes an
        // empty prefab.
        if (szText)
            std::ofstream(path) << szText;
        else if (relative.ends_with("Route.xml"))
            std::ofstream(path) << RouteNaming("Inside\\Small.points");
        else if (relative.ends_with(".points"))
            fs::copy_file(SOLVARA_FIXTURES "/routes/Small.points", path);
        else if (relative.ends_with(".wav"))
            WriteTestWav(path, 0.1f);
        else if (relative.ends_with(".png"))
            fs::copy_file(SOLVARA_FIXTURES "/pictures/Red2x2.png", path);
        else if (relative.ends_with(".model"))
            fs::copy_file(SOLVARA_DATA_DIR "/Models/Box.model", path);
        else if (relative.ends_with(".xml"))
            std::ofstream(path) << "<dialog class=\"VDialog\" pos=\"0,0\" size=\"10,10\" />";
        else
            std::ofstream(path) << "<prefab/>";
    }

    TempFolder m_temp;
    // Declared after m_temp and so destroyed before it, while the folder still exists.
    ScopedDataDirectories m_directories;
};

TEST_F(DataFileNameTest, ANameThatWouldLeaveTheDataFoldersIsRefusedWithOneWarning)
{
    // Each entry turns a bare file name into a path to a real file outside the data folder. The
    // last leaves the name bare: the file exists in the current folder, Game/System, but not at
    // the top of Game/Data.
    const struct
    {
        const char* szSpelling;
        std::function<std::string(const std::string& file)> name;
    } spellings[] = {
        {"an absolute path", [&](const std::string& file) { return m_temp.Abs("Outside/" + file); }},
        {"an absolute path in the game's form",
         [&](const std::string& file) { return Windows(m_temp.Abs("Outside/" + file)); }},
        {"climbing out", [](const std::string& file) { return "..\\..\\Outside\\" + file; }},
        {"climbing out from the top", [](const std::string& file) { return "\\..\\..\\Outside\\" + file; }},
        {"climbing out on the way",
         [](const std::string& file) { return "Inside\\..\\..\\..\\Outside\\" + file; }},
        {"from the game's folder", [](const std::string& file) { return file; }},
    };
    for (const Reader& reader : kReaders) {
        SCOPED_TRACE(reader.szName);
        MessageCapture log;
        // Proves first that the reader works on a proper name; without that, the refusals below
        // would prove nothing. The second name has a leading backslash and a step up that stays
        // inside, and both are allowed without a warning.
        EXPECT_TRUE(reader.reads(std::string("Inside\\") + reader.szFile));
        EXPECT_TRUE(reader.reads(std::string("\\Inside\\..\\Inside\\") + reader.szFile));
        EXPECT_EQ(log.Count(VMessageLevel::Warning), 0);
        for (const auto& spelling : spellings) {
            const std::string name = spelling.name(reader.szFile);
            // The parentheses make a std::string first, since two C strings cannot be added.
            SCOPED_TRACE(spelling.szSpelling + (": " + name));
            log.Clear();
            EXPECT_FALSE(reader.reads(name));
            EXPECT_EQ(log.Count(VMessageLevel::Warning), 1);
            // The failed expectation above does not stop the test, so this keeps All()[0] from
            // reading an empty list.
            if (log.All().empty())
                continue;
            const std::string& warning = log.All()[0].text;
            // The warning must quote the name exactly as the data file spelled it, not a resolved
            // path.
            EXPECT_NE(warning.find("'" + name + "'"), std::string::npos) << warning;
            EXPECT_NE(warning.find("it leads out of the data folders"), std::string::npos) << warning;
        }
    }
}

// The game's own files are not names from data files: they keep being read where they are.
TEST_F(DataFileNameTest, TheGamesOwnPathsStillReadOutsideTheDataFolders)
{
    std::string contents;
    // An absolute path, one that climbs out of Game/System, and a bare name in the current folder:
    // read directly through the file manager, all three succeed.
    for (const std::string& path :
         {m_temp.Abs("Outside/Empty.prefab"), std::string("..\\..\\Outside\\Empty.prefab"),
          std::string("Empty.prefab")}) {
        EXPECT_TRUE(VFileManager::Instance().ReadFile(path, contents)) << path;
        EXPECT_EQ(contents, "<prefab/>");
    }
}

} // namespace
