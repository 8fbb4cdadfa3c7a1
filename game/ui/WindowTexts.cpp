/*
 * Fetches texts from the string table by a key built from a number and writes texts into dialog
 * controls. No state is kept here, so each lookup loads the string file into its own document.
 */
#include "game/ui/WindowTexts.h"

#include "engine/base/VStringUtil.h"
#include "engine/gui/VDialog.h"
#include "engine/gui/VDlgControlBase.h"
#include "game/core/StringTable.h"

#include <tinyxml.h>

std::string WindowTexts::GameText(const char* szFormat, int iNumber)
{
    TiXmlDocument strings;
    StringTable::Load("Strings\\GameStrings.xml", strings);
    return StringTable::GetString(strings, VStringUtil::Format(szFormat, iNumber).c_str());
}

void WindowTexts::SetControlText(VDialog& dialog, const char* szName, const std::string& text)
{
    if (VDlgControlBase* pControl = dialog.FindControl(szName))
        pControl->SetText(text.c_str());
}
