// Reads a dialog layout file (docs/formats.md, "Dialog layouts"): creates the dialog's class
// by the name the file gives, its controls by their type names, and sets what the attributes
// say. Any fault in the file gives null and one warning naming the file and the fault.
#pragma once

#include <string>

class TiXmlElement;
class VDialog;
class VDlgControlBase;
class VEditControl;
class VListControl;
class VSliderControl;
class VGUIResources;
class VWindowBase;

class VDialogLayoutReader
{
public:
    explicit VDialogLayoutReader(const VGUIResources& resources) : m_resources(resources) {}

    // The dialog with reference count 0, not yet initialised (OnInitDialog) nor in a context.
    VDialog* Read(const char* szFile);

private:
    VDialog* ReadDialog(const TiXmlElement& root);
    bool ReadControls(const TiXmlElement& root, VDialog& dialog);
    VDlgControlBase* ReadControl(const TiXmlElement& element);
    // What dialogs and controls share: name, place, size, status, look.
    bool ReadWindow(const TiXmlElement& element, VWindowBase& window);
    bool ReadText(const TiXmlElement& element, VDlgControlBase& control);
    bool ReadTypeSpecific(const TiXmlElement& element, VDlgControlBase& control);
    bool ReadSlider(const TiXmlElement& element, VSliderControl& slider);
    bool ReadEditControl(const TiXmlElement& element, VEditControl& edit);
    bool ReadList(const TiXmlElement& element, VListControl& list);
    bool Fail(const std::string& fault);

    const VGUIResources& m_resources;
    std::string m_sFault;
};
