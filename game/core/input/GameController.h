// The one game controller, typically a steering wheel with pedals: one control per axis,
// slider, button and hat of the engine's joystick, each at the data offset that Input.xml's
// second bindings keep, and the per-frame turn of the device's buffered changes into control
// values. Owned by the InputManager, which polls it at every early update.
#pragma once

#include "engine/base/VJoystick.h"

#include <memory>
#include <vector>

class JoystickControl;

class GameController
{
public:
    GameController();
    ~GameController();
    GameController(const GameController&) = delete;
    GameController& operator=(const GameController&) = delete;

    // True when the controller is ready; on false the caller closes and deletes it.
    bool Open();
    void Close();
    // Takes the device and forgets what it buffered before.
    void Acquire();
    void Unacquire();

    void Poll();
    // Reports the next changed control to the capture callback; true when one was captured.
    bool CaptureControl();

    JoystickControl* FindControlByName(const char* szName) const;
    JoystickControl* FindControlByOffset(int iOffset) const;
    void UpdateDeadZones();
    int GetDataSize() const { return m_iDataSize; }

    std::vector<std::unique_ptr<JoystickControl>> controls; // in enumeration order

private:
    void EnumObjectCallback(int iObject, const VJoystickObjectInfo& info);
    void ConfigureRange(JoystickControl& control) const;
    float DeadFraction(int iObject) const;
    bool SetDataFormat();
    VJoystick::Result ReadBufferedEvents();
    JoystickControl* ControlOfObject(int iObject) const;
    void ResetControls(bool bSingleHitOnly);
    void RecoverIfLost(VJoystick::Result result, bool bResetControls);

    VJoystick* m_pDevice = nullptr;
    std::vector<JoystickControl*> m_controlTable;   // by data offset, null where no control starts
    std::vector<JoystickControl*> m_objectControls; // by the joystick's object number
    int m_iDataSize = 0;
};
