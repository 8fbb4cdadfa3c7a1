/*
 * Keeps an object's components and sets its variables from text. A component is in its owner's
 * list and is told its owner, and adding, moving and removing change both sides, with a local
 * reference keeping the component alive in between. Property strings go through PairReader, which
 * cuts them into views; SetParsedVariable copies each pair into strings, and SetVariable finds the
 * class's variable and calls its setter. The colour functions at the end are the text form of one
 * variable kind.
 */
#include "engine/core/VisTypedEngineObject_cl.h"

#include "engine/base/VMessageLog.h"
#include "engine/base/VStringUtil.h"
#include "engine/base/VTypeVariableText.h"
#include "engine/base/XMLHelper.h"
#include "engine/core/IVObjectComponent.h"

#include <algorithm>
#include <tinyxml.h>

V_IMPLEMENT_ABSTRACT_TYPE(VisTypedEngineObject_cl, VTypedObject)

namespace {

constexpr std::string_view kBlanks = " \t\r\n";
constexpr std::string_view kSeparators = ";,";

// The result is a view into the same characters, not a copy; text of blanks alone gives an empty
// view.
std::string_view Trimmed(std::string_view text)
{
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// Walks "name=value" pairs. A quoted value is taken whole, separators and '=' included, so a
// value can never start a second pair.
class PairReader
{
public:
    explicit PairReader(std::string_view text) : m_text(text) {}

    // After Malformed the walk can go on at the next separator; Unclosed has used up the text,
    // since no later separator can be told from quoted text.
    enum class Result
    {
        Pair,
        Malformed,
        Unclosed,
        End
    };

    Result Next(std::string_view& name, std::string_view& value)
    {
        SkipSeparators();
        if (m_pos >= m_text.size())
            return Result::End;
        const size_t end = m_text.find_first_of("=;,", m_pos);
        // A separator or the end before any '=' means a bare word: in "abc;d=1" the word abc is
        // reported, and the next call starts at the ';' and reads d=1.
        if (end == std::string_view::npos || m_text[end] != '=') {
            m_malformed = Trimmed(m_text.substr(m_pos, end - m_pos));
            m_pos = end;
            return Result::Malformed;
        }
        name = Trimmed(m_text.substr(m_pos, end - m_pos));
        m_pos = end + 1;
        const Result result = ReadValue(value);
        // The value is read first even when the name is empty, so "=5;b=1" reports 5 and goes on
        // with b=1.
        if (result == Result::Pair && name.empty()) {
            m_malformed = value;
            return Result::Malformed;
        }
        return result;
    }

    std::string_view Malformed() const { return m_malformed; }

private:
    void SkipSeparators()
    {
        while (m_pos < m_text.size() && (kSeparators.find(m_text[m_pos]) != std::string_view::npos ||
                                         kBlanks.find(m_text[m_pos]) != std::string_view::npos))
            ++m_pos;
    }

    Result ReadValue(std::string_view& value)
    {
        while (m_pos < m_text.size() && kBlanks.find(m_text[m_pos]) != std::string_view::npos)
            ++m_pos;
        if (m_pos < m_text.size() && m_text[m_pos] == '"')
            return ReadQuoted(value);
        // Only separators end an unquoted value: "a=b=c" gives a the value b=c, while
        // "colour=255,0,0" gives 255 and then two malformed words, so such lists need quotes.
        const size_t end = m_text.find_first_of(kSeparators, m_pos);
        value = Trimmed(m_text.substr(m_pos, end == std::string_view::npos ? end : end - m_pos));
        m_pos = end;
        return Result::Pair;
    }

    Result ReadQuoted(std::string_view& value)
    {
        const size_t close = m_text.find('"', m_pos + 1);
        if (close == std::string_view::npos) {
            m_malformed = m_text.substr(m_pos);
            m_pos = m_text.size();
            return Result::Unclosed;
        }
        value = m_text.substr(m_pos + 1, close - m_pos - 1);
        // Only blanks may stand between the closing quote and the next separator: in a="x" b=2 the
        // rest is b=2, so the whole stretch is refused.
        const size_t next = m_text.find_first_of(kSeparators, close + 1);
        const std::string_view rest =
            m_text.substr(close + 1, next == std::string_view::npos ? next : next - close - 1);
        m_pos = next;
        if (!Trimmed(rest).empty()) {
            m_malformed = rest;
            return Result::Malformed;
        }
        return Result::Pair;
    }

    // A view of the caller's text, which must outlive the reader and the names and values it
    // gives.
    std::string_view m_text;
    size_t m_pos = 0;
    std::string_view m_malformed;
};

} // namespace

VisTypedEngineObject_cl::VisTypedEngineObject_cl() = default;

VisTypedEngineObject_cl::~VisTypedEngineObject_cl()
{
    // Derived parts of the object are already destroyed here, so a component hearing
    // SetOwner(null) now finds only this base class.
    RemoveAllComponents();
}

bool VisTypedEngineObject_cl::AddComponent(IVObjectComponent* pComponent)
{
    if (!pComponent || pComponent->GetOwner() == this)
        return false;
    std::string reason;
    // Asked before the old owner lets go, so a refused component stays where it was.
    if (!pComponent->CanAttachToObject(this, reason)) {
        VMessageLog::Warning("Component '%s' cannot be added to a '%s': %s",
                             pComponent->GetTypeId()->m_szName, GetTypeId()->m_szName, reason.c_str());
        return false;
    }
    // The old owner may hold the only reference; without this one its RemoveComponent could
    // destroy the component before it is listed here.
    VSmartPtr<IVObjectComponent> keep = pComponent;
    if (VisTypedEngineObject_cl* pOldOwner = pComponent->GetOwner())
        pOldOwner->RemoveComponent(pComponent);
    m_components.push_back(keep);
    pComponent->SetOwner(this);
    return true;
}

bool VisTypedEngineObject_cl::RemoveComponent(IVObjectComponent* pComponent)
{
    const auto it = std::find(m_components.begin(), m_components.end(), pComponent);
    if (!pComponent || it == m_components.end())
        return false;
    // The last reference may be ours: keep the component alive through its SetOwner(null).
    VSmartPtr<IVObjectComponent> keep = std::move(*it);
    m_components.erase(it);
    // The component is already out of the list, so code called from here no longer finds it in
    // this object.
    pComponent->SetOwner(nullptr);
    return true;
}

void VisTypedEngineObject_cl::RemoveAllComponents()
{
    // The last added goes first, and the list is looked at afresh each turn, as SetOwner may
    // change it.
    while (!m_components.empty())
        RemoveComponent(m_components.back().GetPtr());
}

IVObjectComponent* VisTypedEngineObject_cl::GetComponent(int iIndex) const
{
    if (iIndex < 0 || iIndex >= GetComponentCount())
        return nullptr;
    return m_components[static_cast<size_t>(iIndex)].GetPtr();
}

IVObjectComponent* VisTypedEngineObject_cl::FindComponent(const VType* pType) const
{
    for (const VSmartPtr<IVObjectComponent>& component : m_components)
        if (pType && component->IsOfType(pType))
            return component.GetPtr();
    return nullptr;
}

IVObjectComponent* VisTypedEngineObject_cl::FindComponent(const char* szTypeName) const
{
    return FindComponent(VTypeManager::Instance().FindType(szTypeName));
}

IVObjectComponent* VisTypedEngineObject_cl::FindComponentByID(const char* szID) const
{
    for (const VSmartPtr<IVObjectComponent>& component : m_components)
        if (szID && VStringUtil::EqualsNoCase(component->GetComponentID(), szID))
            return component.GetPtr();
    return nullptr;
}

bool VisTypedEngineObject_cl::SetVariable(const char* szName, const char* szValue)
{
    const VTypeVariable* pVariable = VTypeManager::FindVariable(GetTypeId(), szName);
    if (!pVariable || !szValue)
        return false;
    if (pVariable->m_pfnSet(this, szValue))
        return true;
    VMessageLog::Warning("'%s' is not a valid value for variable '%s' of class '%s'", szValue,
                         pVariable->m_szName, GetTypeId()->m_szName);
    return false;
}

bool VisTypedEngineObject_cl::GetVariable(const char* szName, std::string& value) const
{
    const VTypeVariable* pVariable = VTypeManager::FindVariable(GetTypeId(), szName);
    if (!pVariable || !pVariable->m_pfnGet)
        return false;
    value = pVariable->m_pfnGet(this);
    return true;
}

bool VisTypedEngineObject_cl::SetVariablesByString(const char* szText, bool bWarnUnknown)
{
    if (!szText)
        return true;
    PairReader reader(szText);
    bool bAllSet = true;
    std::string_view name, value;
    for (;;) {
        const PairReader::Result result = reader.Next(name, value);
        if (result == PairReader::Result::End)
            return bAllSet;
        if (result == PairReader::Result::Pair) {
            // The call stands left of && so that pairs after a failed one are still set.
            bAllSet = SetParsedVariable(name, value, bWarnUnknown) && bAllSet;
            continue;
        }
        const std::string bad(reader.Malformed());
        VMessageLog::Warning("Property string of class '%s': '%s' is not a name=value pair",
                             GetTypeId()->m_szName, bad.c_str());
        bAllSet = false;
        if (result == PairReader::Result::Unclosed)
            return false;
    }
}

bool VisTypedEngineObject_cl::SetParsedVariable(std::string_view name, std::string_view value,
                                                bool bWarnUnknown)
{
    const std::string nameText(name), valueText(value);
    if (SetVariable(nameText.c_str(), valueText.c_str()))
        return true;
    // SetVariable has warned of a bad value itself but is silent about unknown names, so only
    // those are warned of here.
    if (bWarnUnknown && !VTypeManager::FindVariable(GetTypeId(), nameText.c_str()))
        VMessageLog::Warning("Class '%s' has no variable '%s'", GetTypeId()->m_szName, nameText.c_str());
    return false;
}

bool VariableFromText(std::string_view text, VColorRef& value)
{
    TiXmlElement element("v");
    element.SetAttribute("value", std::string(text));
    int rgba[4] = {0, 0, 0, 255};
    // Four numbers are tried first, then three: "10,20,30" fails the first and passes the second,
    // with alpha left at 255.
    if (!XMLHelper::Exchange_Ints(&element, "value", rgba, 4, false) &&
        !XMLHelper::Exchange_Ints(&element, "value", rgba, 3, false))
        return false;
    // Checked before narrowing to uint8_t, where 256 would wrap to 0.
    if (std::any_of(rgba, rgba + 4, [](int c) { return c < 0 || c > 255; }))
        return false;
    value = VColorRef(uint8_t(rgba[0]), uint8_t(rgba[1]), uint8_t(rgba[2]), uint8_t(rgba[3]));
    return true;
}

std::string VariableToText(const VColorRef& value)
{
    return VStringUtil::Format("%d,%d,%d,%d", value.r, value.g, value.b, value.a);
}
