// The scene tests of the elements that are not entities: the prefab fixtures as a data
// directory (effect files, meshes, shader libraries), and no cached file or loaded library left
// behind for the next test.
#pragma once

#include "support/SceneTestSupport.h"

#include "engine/base/VFileManager.h"
#include "engine/core/VShaderLibraryManager.h"
#include "engine/core/VisStaticMesh_cl.h"
#include "engine/effects/VisParticleGroupManager_cl.h"

class SceneElementFixture : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        VFileManager::Instance().AddDataDirectory(SOLVARA_FIXTURES "/prefabs");
    }
    void TearDown() override
    {
        SceneTest::TearDown();
        VisStaticMesh_cl::PurgeUnusedMeshes();
        VisParticleGroupManager_cl::GlobalManager().PurgeUnusedFiles();
        VShaderLibraryManager::Instance().UnloadAllLibraries();
    }
};
