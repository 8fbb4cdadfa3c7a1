// A road vehicle for the component kinds' tests, made as a spawn makes it and set up by its first
// think: its pressure variable, which the test sets; cockpit lamps with the identifications the
// test asks for; effect-sound files, and the frames the components step through.
#pragma once

#include "VehicleEntityTestSupport.h"

#include "engine/base/VTimer.h"
#include "engine/sound/VSoundManager.h"
#include "engine/sound/VSoundObject.h"
#include "game/gameplay/Variable.h"
#include "game/vehicles/VehicleControlEntity.h"
#include "support/TempDir.h"
#include "support/WavWriter.h"

#include <initializer_list>
#include <string>
#include <vector>

class VehicleComponentScene : public VehicleEntityScene
{
public:
    static constexpr float FRAME_TIME = 0.1f;

    VehicleComponentScene()
    {
        for (const char* szFile : {"Down.wav", "Up.wav", "Opening.wav", "Closing.wav", "Pushing.wav"})
            WriteTestWav(m_sounds / szFile, 0.5f);
        VFileManager::Instance().AddDataDirectory(m_sounds.Path());
        m_pressure.m_value = 10.0f;
        VTimer::Instance().Reset();
        VTimer::Instance().SetFixedStep(FRAME_TIME);
    }
    ~VehicleComponentScene()
    {
        VSoundManager::Instance().DisposeAllInstances();
        VTimer::Instance().Reset();
    }

    // The bus, set up, with its pressure variable and a lamp of two states for each identification.
    VehicleEntity& MakeBus(std::initializer_list<int> lamps, bool bPlayerOwned = true)
    {
        VehicleEntity* pBus = Spawn(bPlayerOwned);
        pBus->ThinkFunction();
        pBus->m_pPressureVar = &m_pressure;
        for (int iID : lamps)
            AddLamp(*pBus, iID);
        return *pBus;
    }

    // Advances the engine timer one frame; the components read it as their dt.
    static void NextFrame() { VTimer::Instance().Update(); }

    // The effect sounds playing now, by file name, and then none.
    static std::vector<std::string> TakeSounds()
    {
        std::vector<std::string> names;
        VSoundManager& sounds = VSoundManager::Instance();
        for (int i = 0; i < sounds.GetInstanceCount(); ++i)
            names.push_back(sounds.GetInstance(i)->GetFileName());
        sounds.DisposeAllInstances();
        return names;
    }

    FloatVariable m_pressure{"V_Pressure"};

private:
    static void AddLamp(VehicleEntity& bus, int iID)
    {
        auto* pLamp = static_cast<VehicleControlEntity*>(
            VisEntityManager::Instance().CreateEntity("VehicleControlEntity", bus.GetPosition()));
        pLamp->m_eIdentification = static_cast<VehicleControlEntity::Identification>(iID);
        pLamp->AttachToParent(&bus);
        for (const char* szState : {"0", "1"}) {
            auto* pState = VisEntityManager::Instance().CreateEntity("VisBaseEntity_cl", bus.GetPosition());
            pState->SetObjectKey(szState);
            pState->AttachToParent(pLamp);
        }
        pLamp->Initialize();
    }

    TempDir m_sounds;
};
