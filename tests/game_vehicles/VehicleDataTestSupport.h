// Definition files for the reader tests: a data folder of their own that the test writes files
// into, and the comparisons of whole records (fields, cameras, components, trailers).
#pragma once

#include "engine_base/ScopedDataDirectories.h"
#include "support/TempDir.h"

#include "engine/base/VStringUtil.h"
#include "game/vehicles/data/CableCarData.h"
#include "game/vehicles/data/StreetCarData.h"
#include "game/vehicles/data/VehicleCameraSettings.h"
#include "game/vehicles/data/VehicleData.h"
#include "game/vehicles/data/VehicleDoorData.h"
#include "game/vehicles/data/VehicleTrailerData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

class DefinitionFolder
{
public:
    DefinitionFolder() { VFileManager::Instance().AddDataDirectory(m_dir.Path()); }

    // Writes the text as the data-relative file name (folders allowed) and returns the name.
    std::string Write(const std::string& name, const std::string& text) const
    {
        const std::filesystem::path file = m_dir / VFileManager::ToNativePath(name);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        return name;
    }

private:
    ScopedDataDirectories m_scope;
    TempDir m_dir;
};

// The reader's data read from the text, as the file "Test.xml".
template <class Data> void LoadText(Data& data, const DefinitionFolder& folder, const std::string& text)
{
    folder.Write(data.GetPath(), text);
    data.Load();
}

inline bool SameComponent(const VehicleComponentData& a, const VehicleComponentData& b)
{
    if (a.tag != b.tag || typeid(a) != typeid(b))
        return false;
    const auto* doorA = dynamic_cast<const VehicleDoorData*>(&a);
    return !doorA || static_cast<const VehicleDoorFields&>(*doorA) ==
                         static_cast<const VehicleDoorFields&>(dynamic_cast<const VehicleDoorData&>(b));
}

inline void ExpectSameBase(const VehicleBaseData& a, const VehicleBaseData& b)
{
    EXPECT_TRUE(static_cast<const VehicleBaseFields&>(a) == static_cast<const VehicleBaseFields&>(b));
    ASSERT_EQ(a.cameraSettings == nullptr, b.cameraSettings == nullptr);
    if (a.cameraSettings) {
        EXPECT_TRUE(*a.cameraSettings == *b.cameraSettings);
    }
    ASSERT_EQ(a.components.size(), b.components.size());
    for (size_t i = 0; i < a.components.size(); ++i)
        EXPECT_TRUE(SameComponent(*a.components[i], *b.components[i])) << "component " << i;
}

inline void ExpectSameRoadVehicle(const VehicleData& a, const VehicleData& b)
{
    ExpectSameBase(a, b);
    EXPECT_TRUE(static_cast<const VehicleDataFields&>(a) == static_cast<const VehicleDataFields&>(b));
    ASSERT_EQ(a.trailerData == nullptr, b.trailerData == nullptr);
    if (a.trailerData) {
        EXPECT_TRUE(*a.trailerData == *b.trailerData);
    }
    ASSERT_EQ(a.trailer == nullptr, b.trailer == nullptr);
    if (a.trailer) {
        ExpectSameRoadVehicle(*a.trailer, *b.trailer);
    }
}

inline void ExpectSameRecord(const VehicleData& a, const VehicleData& b)
{
    ExpectSameRoadVehicle(a, b);
}

inline void ExpectSameRecord(const StreetCarData& a, const StreetCarData& b)
{
    ExpectSameBase(a, b);
    EXPECT_TRUE(static_cast<const StreetCarDataFields&>(a) == static_cast<const StreetCarDataFields&>(b));
}

inline void ExpectSameRecord(const CableCarData& a, const CableCarData& b)
{
    ExpectSameBase(a, b);
    EXPECT_TRUE(static_cast<const CableCarDataFields&>(a) == static_cast<const CableCarDataFields&>(b));
}

// Loaded, then unloaded and loaded again `reloads` times: the same as one fresh load.
template <class Data> void ExpectReloadReadsAsFresh(const std::string& path, int reloads = 1)
{
    Data reloaded(path);
    reloaded.Load();
    for (int i = 0; i < reloads; ++i) {
        reloaded.Unload();
        reloaded.Load();
    }
    Data fresh(path);
    fresh.Load();
    SCOPED_TRACE(path);
    ExpectSameRecord(reloaded, fresh);
}

// Loaded and unloaded: the same as a record just constructed.
template <class Data> void ExpectUnloadGivesConstructionValues(const std::string& path)
{
    Data data(path);
    data.Load();
    data.Unload();
    SCOPED_TRACE(path);
    ExpectSameRecord(data, Data(path));
}
