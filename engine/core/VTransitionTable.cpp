/*
 * Reads blend times from an XML file into a default and a list of pairs. Trouble with the file as
 * a whole leaves the list empty and the default at 0.2 s, while a bad entry is dropped alone and
 * reading goes on. Either way the trouble becomes a warning and LoadFile still returns a table.
 */
#include "engine/core/VTransitionTable.h"

#include "engine/base/VFileManager.h"
#include "engine/base/VMessageLog.h"
#include "engine/base/XMLHelper.h"

#include <tinyxml.h>

#include <cmath>

VTransitionTable* VTransitionTable::LoadFile(const char* szFile)
{
    auto* pTable = new VTransitionTable(szFile);
    pTable->Load();
    return pTable;
}

void VTransitionTable::Load()
{
    if (!VFileManager::Instance().DataFileExists(m_sFileName)) {
        VMessageLog::Warning(
            "Transition table '%s' could not be opened; every change of animation blends in %g s",
            m_sFileName.c_str(), double(m_fDefaultBlendTime));
        return;
    }
    TiXmlDocument doc;
    std::string why;
    if (!XMLHelper::LoadDataDocument(doc, m_sFileName, &why)) {
        VMessageLog::Warning(
            "Transition table '%s' could not be read (%s); every change of animation blends in %g s",
            m_sFileName.c_str(), why.c_str(), double(m_fDefaultBlendTime));
        return;
    }
    TiXmlElement* pRoot = doc.RootElement();
    if (pRoot->ValueStr() != ROOT_ELEMENT) {
        VMessageLog::Warning("Transition table '%s': the root element is '%s', not '%s'; every change of "
                             "animation blends in %g s",
                             m_sFileName.c_str(), pRoot->Value(), ROOT_ELEMENT, double(m_fDefaultBlendTime));
        return;
    }
    // The attribute is looked for first because it is optional on the root, and ReadBlendTime
    // would warn about its absence.
    if (pRoot->Attribute("blendTime") && !ReadBlendTime(pRoot, m_fDefaultBlendTime, pRoot->Row()))
        m_fDefaultBlendTime = DEFAULT_BLEND_TIME;
    for (TiXmlElement* p = pRoot->FirstChildElement("transition"); p; p = p->NextSiblingElement("transition"))
        ReadTransition(p, p->Row());
}

void VTransitionTable::ReadTransition(TiXmlElement* pElement, int iLine)
{
    Transition transition;
    XMLHelper::Exchange_VString(pElement, "from", transition.from, false);
    XMLHelper::Exchange_VString(pElement, "to", transition.to, false);
    if (transition.from.empty() && transition.to.empty()) {
        VMessageLog::Warning("Transition table '%s', line %d: a transition names neither 'from' nor 'to'; "
                             "it is left out",
                             m_sFileName.c_str(), iLine);
        return;
    }
    // Here the time is required: a pair without one is dropped, not given the 0.2 s that the
    // struct starts with.
    if (!ReadBlendTime(pElement, transition.blendTime, iLine))
        return;
    m_transitions.push_back(std::move(transition));
}

bool VTransitionTable::ReadBlendTime(TiXmlElement* pElement, float& fTime, int iLine) const
{
    // Starts outside the accepted range, so a value that was not written cannot pass. Infinities
    // and NaN are refused too; 0 and 10 are accepted, 10.5 is not. The caller's value changes only
    // on success.
    float fRead = -1.0f;
    if (XMLHelper::Exchange_Float(pElement, "blendTime", fRead, false) && std::isfinite(fRead) &&
        fRead >= 0.0f && fRead <= MAX_BLEND_TIME) {
        fTime = fRead;
        return true;
    }
    VMessageLog::Warning(
        "Transition table '%s', line %d: 'blendTime' is not a number of seconds from 0 to %g; "
        "it is left out",
        m_sFileName.c_str(), iLine, double(MAX_BLEND_TIME));
    return false;
}
