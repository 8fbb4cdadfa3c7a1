/*
 * Models a game controller that is opened, acquired, polled and then drained of buffered events.
 * Open takes either a scripted device or one from the system source. PostEvent fills the buffer
 * and ReadEvents empties it, and both work only while ReadyState is Ok. Losing focus marks an
 * acquired device as lost, and the caller must call Acquire again to go on.
 */
#include "engine/base/VJoystick.h"

#include <algorithm>

namespace {

bool HasRange(VJoystickObjectType type)
{
    return type != VJoystickObjectType::Button && type != VJoystickObjectType::Hat;
}

// A slider has a range but no dead zone, so GetRange accepts it and GetDeadZone refuses it.
bool IsAxis(VJoystickObjectType type)
{
    return HasRange(type) && type != VJoystickObjectType::Slider;
}

} // namespace

VJoystick::VJoystick() = default;

VJoystick::~VJoystick()
{
    Close();
}

bool VJoystick::Open()
{
    Close();
    // An attached script takes precedence over the system source. m_source stays null in that
    // case, which Poll and DetachScriptedDevice rely on.
    if (m_bScriptAttached) {
        OpenWith(m_scriptedName, m_scriptedObjects);
        return true;
    }
    if (!m_systemSource)
        return false;
    m_source = m_systemSource();
    if (!m_source)
        return false;
    OpenWith(m_source->GetName(), m_source->GetObjects());
    return true;
}

void VJoystick::OpenWith(const std::string& name, std::vector<VJoystickObjectInfo> objects)
{
    m_deviceName = name;
    // An object's position in this list is the number that range queries and posted events use for
    // it.
    m_objects = std::move(objects);
    m_bOpen = true;
}

void VJoystick::Close()
{
    Unacquire();
    m_source.reset();
    m_bOpen = false;
    m_deviceName.clear();
    m_objects.clear();
}

bool VJoystick::GetRange(int object, int& minimum, int& maximum) const
{
    if (object < 0 || object >= static_cast<int>(m_objects.size()))
        return false;
    const VJoystickObjectInfo& info = m_objects[static_cast<size_t>(object)];
    if (!HasRange(info.type))
        return false;
    minimum = info.minimum;
    maximum = info.maximum;
    return true;
}

bool VJoystick::GetDeadZone(int object, int& deadZone) const
{
    if (object < 0 || object >= static_cast<int>(m_objects.size()))
        return false;
    const VJoystickObjectInfo& info = m_objects[static_cast<size_t>(object)];
    if (!IsAxis(info.type) || info.deadZone < 0)
        return false;
    // A negative dead zone was refused above; a large one is capped, so 12000 reads as 10000.
    deadZone = std::min(info.deadZone, 10000);
    return true;
}

bool VJoystick::Acquire()
{
    if (!m_bOpen || !m_bFocused)
        return false;
    // Acquiring again while the device is already held skips the flush, so repeated calls do not
    // disturb waiting events.
    if (!m_bAcquired || m_bLost)
        Flush();
    m_bAcquired = true;
    m_bLost = false;
    return true;
}

void VJoystick::Unacquire()
{
    m_bAcquired = false;
    m_bLost = false;
    m_bOverflow = false;
    Flush();
}

void VJoystick::SetFocused(bool bFocused)
{
    m_bFocused = bFocused;
    if (!bFocused)
        LoseInput();
}

void VJoystick::LoseInput()
{
    if (!m_bAcquired)
        return;
    // m_bAcquired stays set, so ReadyState reports InputLost rather than NotAcquired until the
    // next Acquire or Unacquire.
    m_bLost = true;
    m_bOverflow = false;
    Flush();
}

VJoystick::Result VJoystick::ReadyState() const
{
    // The order sets which result wins: a closed or failing device reports Failed even if its
    // input was also lost.
    if (!m_bOpen || m_bScriptedFailure)
        return Result::Failed;
    if (m_bLost)
        return Result::InputLost;
    return m_bAcquired ? Result::Ok : Result::NotAcquired;
}

VJoystick::Result VJoystick::Poll()
{
    const Result state = ReadyState();
    if (state != Result::Ok)
        return state;
    // A scripted device has no source to pump, so polling it just reports its state.
    if (m_source && !m_source->Pump(*this))
        return Result::Failed;
    return Result::Ok;
}

VJoystick::Result VJoystick::ReadEvents(std::vector<VJoystickEvent>& out, int maxEvents)
{
    out.clear();
    const Result state = ReadyState();
    if (state != Result::Ok)
        return state;
    // Events leave from the front, oldest first, and the rest wait: 5 buffered with a maximum of 3
    // leaves 2. A negative maximum counts as 0.
    const size_t count = std::min(m_buffer.size(), static_cast<size_t>(std::max(maxEvents, 0)));
    out.assign(m_buffer.begin(), m_buffer.begin() + static_cast<std::ptrdiff_t>(count));
    m_buffer.erase(m_buffer.begin(), m_buffer.begin() + static_cast<std::ptrdiff_t>(count));
    const bool overflowed = m_bOverflow;
    m_bOverflow = false;
    // An overflow is reported once, and the events in out are still valid with that result.
    return overflowed ? Result::BufferOverflow : Result::Ok;
}

void VJoystick::PostEvent(int object, int value)
{
    if (ReadyState() != Result::Ok || object < 0 || object >= static_cast<int>(m_objects.size()))
        return;
    if (m_buffer.size() >= BUFFER_SIZE) {
        // A full buffer gives up its oldest event, so the latest values survive.
        m_buffer.pop_front();
        m_bOverflow = true;
    }
    m_buffer.push_back({object, value});
}

void VJoystick::AttachScriptedDevice(const std::string& name, std::vector<VJoystickObjectInfo> objects)
{
    // This takes effect at the next Open; a device already open is left as it is.
    m_bScriptAttached = true;
    m_scriptedName = name;
    m_scriptedObjects = std::move(objects);
}

void VJoystick::DetachScriptedDevice()
{
    // Open without a source means the scripted device is the one in use; an open system device is
    // left running.
    if (m_bScriptAttached && m_bOpen && !m_source)
        Close();
    m_bScriptAttached = false;
    m_scriptedName.clear();
    m_scriptedObjects.clear();
    m_bScriptedFailure = false;
}
