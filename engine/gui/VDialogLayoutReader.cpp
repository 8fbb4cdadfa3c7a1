/*
 * Turns a dialog layout in XML into a dialog object with its controls. Read loads the document,
 * ReadDialog creates and fills the dialog, and ReadControls adds one control for each <control>
 * child. A control passes through ReadWindow, ReadText and ReadTypeSpecific in that order, and the
 * later steps rely on the name, look and text set by the earlier ones. Faults go through Fail into
 * m_sFault, which Read puts in its warning. Until a step succeeds, Owned holds the new object, so
 * an early return drops it.
 */
#include "engine/gui/VDialogLayoutReader.h"

#include "engine/base/VMessageLog.h"
#include "engine/base/XMLHelper.h"
#include "engine/core/VTextureManager.h"
#include "engine/gui/VCheckBox.h"
#include "engine/gui/VDialog.h"
#include "engine/gui/VEditControl.h"
#include "engine/gui/VGUIAttributeReader.h"
#include "engine/gui/VGUIManager.h"
#include "engine/gui/VGUIResources.h"
#include "engine/gui/VListControl.h"
#include "engine/gui/VSliderControl.h"

#include <tinyxml.h>
#include <utility>

namespace {

// Owns an object made by name until the reader hands it on.
template <class T> struct Owned
{
    // The object has no reference yet while it sits here, so nothing else would free it on an
    // early return.
    T* m_p = nullptr;
    ~Owned()
    {
        if (m_p) {
            // Taking one reference and dropping it at the end of the block frees an object whose
            // count is still 0.
            VSmartPtr<T> spDrop = m_p;
        }
    }
    // Empties the holder so that its destructor does nothing. The count is not raised, so the
    // caller must take a reference or pass the object on.
    T* Release() { return std::exchange(m_p, nullptr); }
};

// The object of a class name, when the class is base or derives from it; null otherwise,
// with the fault said.
VTypedObject* CreateByName(const char* szClass, const VType& base, const char* szWhat, std::string& fault)
{
    const std::string name = szClass ? szClass : "";
    if (name.empty()) {
        fault = std::string("the ") + szWhat + " names no class";
        return nullptr;
    }
    // The checks run from the name to the type to its create function, and the first that fails
    // words the fault. Callers cast the result with static_cast, which is valid only because of
    // the IsDerivedFrom test.
    const VType* pType = VTypeManager::Instance().FindType(name.c_str());
    if (!pType)
        fault = std::string("unknown ") + szWhat + " class '" + name + "'";
    else if (!VTypeManager::Instance().IsDerivedFrom(pType, &base))
        fault = std::string(szWhat) + " class '" + name + "' is no " + base.m_szName;
    else if (!pType->m_pfnCreate)
        fault = std::string(szWhat) + " class '" + name + "' cannot be created";
    else
        return pType->m_pfnCreate();
    return nullptr;
}

bool ReadAlignment(const TiXmlElement& element, int& iAlignment)
{
    // A missing attribute is no fault: iAlignment keeps the value the caller put in. The
    // comparison is exact, so "Left" is refused.
    const char* szAlign = element.Attribute("align");
    if (!szAlign)
        return true;
    static constexpr const char* kNames[] = {"left", "centre", "right"};
    for (int i = 0; i < 3; ++i)
        if (std::string(szAlign) == kNames[i]) {
            // The index in kNames is the alignment value, so the order of the names matters:
            // "centre" matches at i = 1 and gives 1.
            iAlignment = i;
            return true;
        }
    return false;
}

} // namespace

VDialog* VDialogLayoutReader::Read(const char* szFile)
{
    const std::string file = szFile ? szFile : "";
    // Fail keeps the first fault it gets, so one left from an earlier Read would hide the fault of
    // this file.
    m_sFault.clear();
    TiXmlDocument doc;
    std::string why;
    VDialog* pDialog = nullptr;
    if (!XMLHelper::LoadDataDocument(doc, file, &why))
        Fail("it does not load: " + why);
    else
        pDialog = ReadDialog(*doc.RootElement());
    if (!pDialog) {
        VMessageLog::Warning("Dialog layout '%s' is not used: %s", file.c_str(), m_sFault.c_str());
        return nullptr;
    }
    pDialog->SetFileName(file.c_str());
    return pDialog;
}

bool VDialogLayoutReader::Fail(const std::string& fault)
{
    // The first fault is the one nearest the cause; callers further up may call Fail again without
    // replacing it. The result is false so that a bool reader can write "return Fail(...)".
    if (m_sFault.empty())
        m_sFault = fault;
    return false;
}

VDialog* VDialogLayoutReader::ReadDialog(const TiXmlElement& root)
{
    if (root.ValueStr() != "dialog") {
        Fail("the root element is <" + root.ValueStr() + ">, not <dialog>");
        return nullptr;
    }
    Owned<VDialog> dialog;
    std::string fault;
    dialog.m_p =
        static_cast<VDialog*>(CreateByName(root.Attribute("class"), VDialog::s_Type, "dialog", fault));
    if (!dialog.m_p) {
        Fail(fault);
        return nullptr;
    }
    std::string font;
    int iFlags = 0;
    int iResult = 0;
    VGUIAttributeReader attributes(root);
    // Flags and result are read into locals here and set on the dialog further down, after the
    // font has been found.
    attributes.Text("font", font).Int("flags", iFlags).Int("result", iResult);
    if (!attributes.IsGood() || !ReadWindow(root, *dialog.m_p)) {
        // Serves both halves of the condition. When ReadWindow failed it has already recorded its
        // own fault, and this call changes nothing.
        Fail(attributes.GetFault());
        return nullptr;
    }
    if (!font.empty()) {
        dialog.m_p->SetFont(m_resources.ResolveFont(font.c_str()));
        // A font that is named but not found fails the whole layout; a dialog that names none
        // keeps its font unset.
        if (!dialog.m_p->GetDialogFont()) {
            Fail("unknown font '" + font + "'");
            return nullptr;
        }
    }
    dialog.m_p->SetDialogFlags(iFlags);
    dialog.m_p->SetDialogResult(iResult);
    // ReadControls has recorded the fault already. Returning here drops the dialog, and with it
    // the references to the controls added so far.
    if (!ReadControls(root, *dialog.m_p))
        return nullptr;
    return dialog.Release();
}

bool VDialogLayoutReader::ReadControls(const TiXmlElement& root, VDialog& dialog)
{
    for (const TiXmlElement* e = root.FirstChildElement(); e; e = e->NextSiblingElement()) {
        // The <state> children belong to the dialog's look, which ReadWindow has read by now, so
        // they are passed over and not refused as unknown.
        if (e->ValueStr() == "state")
            continue;
        if (e->ValueStr() != "control")
            return Fail("unknown element <" + e->ValueStr() + "> in the dialog");
        VDlgControlBase* pControl = ReadControl(*e);
        if (!pControl)
            return false;
        // ReadControl hands over an object without a reference. This one frees the control if the
        // name check below fails, and after AddControl the dialog's own reference keeps it alive.
        const VSmartPtr<VDlgControlBase> spControl = pControl;
        // Must come before AddControl, or the control would find itself. Controls with ID 0 skip
        // the check, so several of them can share a dialog.
        if (pControl->GetID() != 0 && dialog.FindControl(pControl->GetID()))
            return Fail("two controls are named '" + pControl->GetName() + "'");
        dialog.AddControl(pControl);
    }
    return true;
}

VDlgControlBase* VDialogLayoutReader::ReadControl(const TiXmlElement& element)
{
    Owned<VDlgControlBase> control;
    std::string fault;
    control.m_p = static_cast<VDlgControlBase*>(
        CreateByName(element.Attribute("type"), VDlgControlBase::s_Type, "control", fault));
    if (!control.m_p) {
        Fail(fault);
        return nullptr;
    }
    // The order counts: ReadText uses the name and look that ReadWindow sets, and ReadEditControl
    // works on the text that ReadText sets. The first failure stops the chain, and Owned frees the
    // control.
    if (!ReadWindow(element, *control.m_p) || !ReadText(element, *control.m_p) ||
        !ReadTypeSpecific(element, *control.m_p))
        return nullptr;
    return control.Release();
}

bool VDialogLayoutReader::ReadWindow(const TiXmlElement& element, VWindowBase& window)
{
    std::string name;
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
    bool bVisible = true, bEnabled = true, bSelected = false;
    VGUIAttributeReader attributes(element);
    attributes.Text("name", name)
        .Pair("pos", x, y)
        .Pair("size", w, h)
        .Bool("visible", bVisible)
        .Bool("enabled", bEnabled)
        .Bool("selected", bSelected);
    if (!attributes.IsGood())
        return Fail(attributes.GetFault());
    // The window has no name yet at this point, so the message uses the local one. A size of 0 is
    // accepted.
    if (w < 0.0f || h < 0.0f)
        return Fail("<" + element.ValueStr() + "> '" + name + "' has a negative size");
    window.SetName(name.c_str());
    window.SetLayoutRect(x, y, w, h);
    window.SetVisible(bVisible);
    window.SetEnabled(bEnabled);
    window.SetSelected(bSelected);
    std::string fault;
    // The look is filled in place. For a control, ReadText then puts its own font and texture on
    // top of it.
    if (!m_resources.ReadLook(element, window.GetLook(), fault))
        return Fail("<" + element.ValueStr() + "> '" + name + "': " + fault);
    return true;
}

bool VDialogLayoutReader::ReadText(const TiXmlElement& element, VDlgControlBase& control)
{
    std::string text, font, texture;
    int iResult = 0;
    bool bSizeToText = false;
    // Starts from the control's present alignment, so a layout without "align" leaves the one its
    // class chose.
    int iAlignment = control.GetTextAlignment();
    VGUIAttributeReader attributes(element);
    attributes.Text("text", text)
        .Text("font", font)
        .Text("texture", texture)
        .Int("result", iResult)
        .Bool("sizeToText", bSizeToText);
    if (!attributes.IsGood())
        return Fail(attributes.GetFault());
    if (!ReadAlignment(element, iAlignment))
        return Fail("control '" + control.GetName() + "' has an unknown alignment");
    if (!font.empty()) {
        VisFont_cl* pFont = m_resources.ResolveFont(font.c_str());
        if (!pFont)
            return Fail("control '" + control.GetName() + "' names an unknown font '" + font + "'");
        control.GetLook().SetFont(pFont);
    }
    if (!texture.empty())
        control.GetLook().SetTexture(VTextureManager::Instance().Load2DTextureFromFile(texture.c_str()));
    control.SetText(text.c_str());
    control.SetTextAlignment(iAlignment);
    control.SetDialogResult(iResult);
    // Comes last because measuring needs the text and the font. It replaces the size that
    // ReadWindow took from the "size" attribute.
    if (bSizeToText)
        control.SizeToText();
    return true;
}

bool VDialogLayoutReader::ReadTypeSpecific(const TiXmlElement& element, VDlgControlBase& control)
{
    // The first matching type decides which attributes are read. A control of another type has
    // nothing more to read and passes.
    if (control.IsOfType(&VSliderControl::s_Type))
        return ReadSlider(element, static_cast<VSliderControl&>(control));
    if (control.IsOfType(&VEditControl::s_Type))
        return ReadEditControl(element, static_cast<VEditControl&>(control));
    if (control.IsOfType(&VListControl::s_Type))
        return ReadList(element, static_cast<VListControl&>(control));
    if (control.IsOfType(&VCheckBox::s_Type)) {
        bool bChecked = false;
        VGUIAttributeReader attributes(element);
        attributes.Bool("checked", bChecked);
        // Set before the attribute is checked, which does no harm: on a fault the caller drops the
        // control.
        static_cast<VCheckBox&>(control).SetChecked(bChecked);
        return attributes.IsGood() || Fail(attributes.GetFault());
    }
    return true;
}

bool VDialogLayoutReader::ReadSlider(const TiXmlElement& element, VSliderControl& slider)
{
    // The slider's own values are the starting point, so whatever the attributes do not change is
    // set back as it was.
    float fMin = slider.GetRangeMin(), fMax = slider.GetRangeMax(), fValue = slider.GetValue();
    float fKnobX = slider.GetKnobSizeX(), fKnobY = slider.GetKnobSizeY();
    int iSteps = 0;
    std::string knob;
    VGUIAttributeReader attributes(element);
    attributes.Pair("range", fMin, fMax)
        .Int("steps", iSteps)
        .Float("value", fValue)
        .Pair("knobSize", fKnobX, fKnobY)
        .Text("knob", knob);
    if (!attributes.IsGood())
        return Fail(attributes.GetFault());
    // Equal ends are accepted, as are 0 steps; a range of "5 2" is refused because 5 > 2.
    if (fMin > fMax || iSteps < 0)
        return Fail("slider '" + slider.GetName() + "' has a range or steps that cannot be");
    // The range goes in first, so the value is set on a slider that already has the layout's range
    // and steps.
    slider.SetRange(fMin, fMax, iSteps);
    slider.SetValue(fValue, false);
    slider.SetKnobSize(fKnobX, fKnobY);
    if (!knob.empty())
        slider.SetKnobTexture(VTextureManager::Instance().Load2DTextureFromFile(knob.c_str()));
    return true;
}

bool VDialogLayoutReader::ReadEditControl(const TiXmlElement& element, VEditControl& edit)
{
    int iMaxLength = 0;
    std::string allowed;
    VGUIAttributeReader attributes(element);
    attributes.Int("maxLength", iMaxLength).Text("allowed", allowed);
    if (!attributes.IsGood())
        return Fail(attributes.GetFault());
    if (iMaxLength < 0)
        return Fail("edit control '" + edit.GetName() + "' has a negative maximum length");
    edit.SetMaxLength(iMaxLength);
    edit.SetAllowedCharacters(allowed.c_str());
    // ReadText stored the text without moving the caret; this puts the caret at its end. With the
    // text "hello" and a maxLength of 3, the field holds "hel" and the caret is 3.
    edit.SetEditText(edit.GetText().c_str());
    return true;
}

bool VDialogLayoutReader::ReadList(const TiXmlElement& element, VListControl& list)
{
    float fItemHeight = 0.0f;
    VGUIAttributeReader attributes(element);
    attributes.Float("itemHeight", fItemHeight);
    if (!attributes.IsGood())
        return Fail(attributes.GetFault());
    list.SetItemHeight(fItemHeight);
    // Asking for "item" by name passes over other children, such as <state>. The items are added
    // in file order, and a fault in one of them fails the whole layout.
    for (const TiXmlElement* e = element.FirstChildElement("item"); e; e = e->NextSiblingElement("item")) {
        bool bEnabled = true;
        std::string text;
        VGUIAttributeReader item(*e);
        item.Text("text", text).Bool("enabled", bEnabled);
        if (!item.IsGood())
            return Fail(item.GetFault());
        list.AddItem(text.c_str())->SetEnabled(bEnabled);
    }
    return true;
}
