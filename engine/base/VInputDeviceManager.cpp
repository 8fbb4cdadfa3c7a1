/*
 * Passes each update and reset on to the keyboard, mouse and pad of one shared manager, built on
 * first use.
 */
#include "engine/base/VInputDeviceManager.h"

VInputDeviceManager& VInputDeviceManager::Instance()
{
    static VInputDeviceManager manager;
    return manager;
}

void VInputDeviceManager::UpdateDevices()
{
    m_keyboard.Update();
    m_mouse.Update();
    m_pad.Update();
}

void VInputDeviceManager::ResetDevices()
{
    m_keyboard.Reset();
    m_mouse.Reset();
    m_pad.Reset();
}
