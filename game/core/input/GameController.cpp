/*
 * Keeps one control for each object the joystick reports and feeds it the device's buffered
 * changes. Open enumerates the objects, then lays the controls out in a data block whose offsets
 * serve as binding codes. Each Poll first clears the single-hit controls, then routes the buffered
 * events by object number to the controls' Update. CaptureControl reads one event instead and
 * reports the offset of the control that changed. The controls vector owns the objects, while the
 * two lookup tables hold plain pointers to them.
 */
#include "game/core/input/GameController.h"

#include "engine/base/VInputDeviceManager.h"
#include "game/core/input/ButtonControl.h"
#include "game/core/input/DirectionalControl.h"
#include "game/core/input/InputAction.h"
#include "game/core/input/InputManager.h"
#include "game/core/input/RotationAxisControl.h"
#include "game/core/input/SliderControl.h"

namespace {

// A button takes one byte of the device data, every other control four, aligned.
constexpr int kWideControlSize = 4;
// The device's own dead zone is in 1/10000 of the range, measured from the centre: half of it
// is a fraction of the whole range.
constexpr float kDeviceDeadZoneToFraction = 0.00005f;

// Rounds up to a multiple of 4: 5 becomes 8 / 4 * 4 = 8, and 8 becomes 11 / 4 * 4 = 8, so an
// aligned offset stays.
int AlignWide(int iOffset)
{
    return (iOffset + kWideControlSize - 1) / kWideControlSize * kWideControlSize;
}

// Where a control placed at or after the offset starts, and the offset after it.
int StartOf(int iOffset, bool bButton)
{
    return bButton ? iOffset : AlignWide(iOffset);
}

int EndOf(int iStart, bool bButton)
{
    return iStart + (bButton ? 1 : kWideControlSize);
}

struct AxisKind
{
    VJoystickObjectType type;
    bool rotation;
    uint32_t axisId;
};

constexpr AxisKind kAxisKinds[] = {
    {VJoystickObjectType::AxisX, false, LinearAxisControl::AXIS_X},
    {VJoystickObjectType::AxisY, false, LinearAxisControl::AXIS_Y},
    {VJoystickObjectType::AxisZ, false, LinearAxisControl::AXIS_Z},
    {VJoystickObjectType::RotationX, true, LinearAxisControl::AXIS_X},
    {VJoystickObjectType::RotationY, true, LinearAxisControl::AXIS_Y},
    {VJoystickObjectType::RotationZ, true, LinearAxisControl::AXIS_Z},
};

// A type that is neither in the axis table nor a slider or hat becomes a button control.
std::unique_ptr<JoystickControl> MakeControl(VJoystickObjectType type)
{
    for (const AxisKind& axis : kAxisKinds) {
        if (axis.type != type)
            continue;
        if (axis.rotation)
            return std::make_unique<RotationAxisControl>(axis.axisId);
        return std::make_unique<LinearAxisControl>(axis.axisId);
    }
    if (type == VJoystickObjectType::Slider)
        return std::make_unique<SliderControl>();
    if (type == VJoystickObjectType::Hat)
        return std::make_unique<DirectionalControl>();
    return std::make_unique<ButtonControl>();
}

bool IsLost(VJoystick::Result result)
{
    return result == VJoystick::Result::InputLost || result == VJoystick::Result::NotAcquired;
}

// An overflow still delivers events, so it counts as a successful read.
bool HasEvents(VJoystick::Result result)
{
    return result == VJoystick::Result::Ok || result == VJoystick::Result::BufferOverflow;
}

} // namespace

GameController::GameController() = default;

GameController::~GameController()
{
    Close();
}

// On false m_pDevice stays set, so that the caller's Close still reaches the device.
bool GameController::Open()
{
    Close();
    m_pDevice = &VInputDeviceManager::Instance().GetJoystick();
    if (!m_pDevice->Open())
        return false;
    const std::vector<VJoystickObjectInfo>& objects = m_pDevice->GetObjects();
    // Sized before the loop, because EnumObjectCallback writes its entry by object number.
    m_objectControls.assign(objects.size(), nullptr);
    for (size_t i = 0; i < objects.size(); ++i)
        EnumObjectCallback(static_cast<int>(i), objects[i]);
    return SetDataFormat();
}

// Destroys the controls, so pointers from the Find methods and the actions' boundControl must not
// be used afterwards. A second call finds nothing left to close.
void GameController::Close()
{
    if (m_pDevice)
        m_pDevice->Close();
    m_pDevice = nullptr;
    controls.clear();
    m_controlTable.clear();
    m_objectControls.clear();
    m_iDataSize = 0;
}

void GameController::Acquire()
{
    if (!m_pDevice)
        return;
    m_pDevice->Acquire();
    m_pDevice->Flush();
}

void GameController::Unacquire()
{
    if (m_pDevice)
        m_pDevice->Unacquire();
}

// Grows m_iDataSize by the placement rule that SetDataFormat applies later, so the table sized
// from it has room for every control.
void GameController::EnumObjectCallback(int iObject, const VJoystickObjectInfo& info)
{
    std::unique_ptr<JoystickControl> control = MakeControl(info.type);
    control->objectType = info.type;
    control->objectIndex = iObject;
    control->name = info.name;
    const bool bButton = info.type == VJoystickObjectType::Button;
    m_iDataSize = EndOf(StartOf(m_iDataSize, bButton), bButton);
    // Needs objectIndex, set above, to ask the device for this control's range.
    ConfigureRange(*control);
    // Taken before the move below, which leaves the local pointer empty.
    m_objectControls[static_cast<size_t>(iObject)] = control.get();
    controls.push_back(std::move(control));
}

void GameController::ConfigureRange(JoystickControl& control) const
{
    int minimum = 0;
    int maximum = 0;
    const bool bHasRange = m_pDevice->GetRange(control.objectIndex, minimum, maximum);
    if (control.IsAxis()) {
        // Without a range the axis stays empty and reads 0.
        static_cast<LinearAxisControl&>(control).Configure(minimum, maximum,
                                                           DeadFraction(control.objectIndex));
    } else if (control.typeTag == JoystickControl::TYPE_SLIDER && bHasRange) {
        static_cast<SliderControl&>(control).Configure(minimum, maximum);
    }
}

// The larger of the configured threshold and the device's own dead zone wins: a device value of
// 2000 gives 0.1, which beats a threshold of 0.05.
float GameController::DeadFraction(int iObject) const
{
    float fraction = InputManager::Instance().wheelThreshold;
    int deadZone = 0;
    if (m_pDevice->GetDeadZone(iObject, deadZone) && deadZone * kDeviceDeadZoneToFraction > fraction)
        fraction = deadZone * kDeviceDeadZoneToFraction;
    return fraction;
}

// Hands out offsets in enumeration order: an axis, a button and another axis start at 0, 4 and 8,
// in a block of 12 bytes. Saved bindings refer to these offsets, so a change to the placement rule
// would make them point at other controls.
bool GameController::SetDataFormat()
{
    m_iDataSize = AlignWide(m_iDataSize);
    m_controlTable.assign(static_cast<size_t>(m_iDataSize), nullptr);
    int offset = 0;
    for (const std::unique_ptr<JoystickControl>& control : controls) {
        const bool bButton = control->typeTag == JoystickControl::TYPE_BUTTON;
        control->dataOffset = StartOf(offset, bButton);
        m_controlTable[static_cast<size_t>(control->dataOffset)] = control.get();
        offset = EndOf(control->dataOffset, bButton);
    }
    return true;
}

void GameController::Poll()
{
    if (!m_pDevice)
        return;
    // A held button bound to a single-hit action counts in the frame of its press only.
    ResetControls(true);
    VJoystick::Result result = m_pDevice->Poll();
    if (result == VJoystick::Result::Ok)
        result = ReadBufferedEvents();
    RecoverIfLost(result, true);
}

// The device holds at most one read's worth and drops its oldest changes when full, so one read
// always ends at the latest state, overflow or not.
VJoystick::Result GameController::ReadBufferedEvents()
{
    std::vector<VJoystickEvent> events;
    const VJoystick::Result result = m_pDevice->ReadEvents(events, VJoystick::BUFFER_SIZE);
    // Applied in order, so a press and its release within one read leave the button at 0.
    for (const VJoystickEvent& event : events) {
        if (JoystickControl* pControl = ControlOfObject(event.object))
            pControl->Update(event.value);
    }
    return HasEvents(result) ? VJoystick::Result::Ok : result;
}

// Any change counts, a release as well as a press. The callback runs before the mode returns to
// game input, so a mode set by the callback is overwritten.
bool GameController::CaptureControl()
{
    if (!m_pDevice)
        return false;
    std::vector<VJoystickEvent> events;
    VJoystick::Result result = m_pDevice->Poll();
    if (result == VJoystick::Result::Ok)
        result = m_pDevice->ReadEvents(events, 1);
    const JoystickControl* pControl =
        HasEvents(result) && !events.empty() ? ControlOfObject(events[0].object) : nullptr;
    if (pControl) {
        InputManager::Instance().ReportCapture(InputAction::DEVICE_GAME_CONTROLLER, pControl->dataOffset);
        InputManager::Instance().inputMode = InputManager::INPUT_MODE_GAME;
        return true;
    }
    RecoverIfLost(result, false);
    return false;
}

// Takes the device back after a loss. Poll also resets the controls, since a release missed in the
// meantime would leave a button held; capture leaves the values alone.
void GameController::RecoverIfLost(VJoystick::Result result, bool bResetControls)
{
    if (!IsLost(result))
        return;
    m_pDevice->Acquire();
    if (bResetControls)
        ResetControls(false);
}

JoystickControl* GameController::FindControlByName(const char* szName) const
{
    if (!szName)
        return nullptr;
    for (const std::unique_ptr<JoystickControl>& control : controls) {
        if (control->name == szName)
            return control.get();
    }
    return nullptr;
}

// Only the offset where a control starts finds it: for an axis at 0, offsets 1 to 3 give null.
JoystickControl* GameController::FindControlByOffset(int iOffset) const
{
    if (iOffset < 0 || iOffset >= static_cast<int>(m_controlTable.size()))
        return nullptr;
    return m_controlTable[static_cast<size_t>(iOffset)];
}

JoystickControl* GameController::ControlOfObject(int iObject) const
{
    if (iObject < 0 || iObject >= static_cast<int>(m_objectControls.size()))
        return nullptr;
    return m_objectControls[static_cast<size_t>(iObject)];
}

// Passes a changed wheelThreshold on to the axes of an open controller; the other controls take no
// dead zone here.
void GameController::UpdateDeadZones()
{
    if (!m_pDevice)
        return;
    for (const std::unique_ptr<JoystickControl>& control : controls) {
        if (control->IsAxis())
            ConfigureRange(*control);
    }
}

// With bSingleHitOnly, controls without a bound action keep their values.
void GameController::ResetControls(bool bSingleHitOnly)
{
    for (const std::unique_ptr<JoystickControl>& control : controls) {
        if (!bSingleHitOnly || (control->boundAction && control->boundAction->singleHit))
            control->Reset();
    }
}
