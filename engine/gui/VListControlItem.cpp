/*
 * Builds a list entry, storing a null text as an empty one.
 */
#include "engine/gui/VListControlItem.h"

VListControlItem::VListControlItem(const char* szText, void* pUserData)
    : m_sText(szText ? szText : ""), m_pUserData(pUserData)
{
}
