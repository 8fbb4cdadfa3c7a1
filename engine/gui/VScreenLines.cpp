/*
 * Collects the log's screen lines through a sink and prints them until their time runs out. Add
 * may run on a posting thread while Paint runs on another, so the line queue is touched only under
 * the mutex. Paint ages the queue, gets copies of the remaining texts and prints those.
 */
#include "engine/gui/VScreenLines.h"

#include "engine/base/VMessageLog.h"
#include "engine/gui/VGUIManager.h"
#include "engine/gui/VisFont_cl.h"

#include <algorithm>

void VScreenLines::StartListening()
{
    // A sink id of 0 means not listening; a second sink would add each line twice.
    if (m_iSinkId != 0)
        return;
    // The sink keeps a pointer to this object, so StopListening must be called before the object
    // goes away.
    m_iSinkId = VMessageLog::AddSink([this](const VMessage& message) {
        if (message.level == VMessageLevel::ScreenLine)
            Add(message.text);
    });
}

void VScreenLines::StopListening()
{
    if (m_iSinkId != 0)
        VMessageLog::RemoveSink(m_iSinkId);
    m_iSinkId = 0;
}

void VScreenLines::Add(const std::string& text)
{
    std::lock_guard lock(m_mutex);
    m_lines.push_back({text, LINE_SECONDS});
    if (m_lines.size() > size_t(MAX_LINES))
        m_lines.pop_front();
}

void VScreenLines::Clear()
{
    std::lock_guard lock(m_mutex);
    m_lines.clear();
}

bool VScreenLines::IsEmpty() const
{
    std::lock_guard lock(m_mutex);
    return m_lines.empty();
}

std::vector<std::string> VScreenLines::GetLines() const
{
    std::lock_guard lock(m_mutex);
    return TextsLocked();
}

// The caller must already hold the mutex, which cannot be locked twice by one thread.
std::vector<std::string> VScreenLines::TextsLocked() const
{
    std::vector<std::string> texts;
    for (const Line& line : m_lines)
        texts.push_back(line.m_sText);
    return texts;
}

std::vector<std::string> VScreenLines::Age(float fTimeDiff)
{
    std::lock_guard lock(m_mutex);
    for (Line& line : m_lines)
        line.m_fSecondsLeft -= fTimeDiff;
    // Lines are aged before they are printed: at 0.5 seconds a frame, a 4-second line shows in
    // seven frames and is dropped in the eighth.
    std::erase_if(m_lines, [](const Line& line) { return line.m_fSecondsLeft <= 0.0f; });
    return TextsLocked();
}

void VScreenLines::Paint(IVRender2DInterface* pRI, const VisFont_cl& font, float fTimeDiff)
{
    const VSimpleRenderState_t state = VGUIManager::DefaultGUIRenderState(VIS_TransparencyType::Alpha);
    float y = MARGIN;
    // Printed outside the lock: a line posted meanwhile waits for the next frame.
    for (const std::string& text : Age(fTimeDiff)) {
        font.PrintText(pRI, MARGIN, y, text.c_str(), VColorRef(), state);
        float width = 0.0f, height = 0.0f;
        font.GetTextDimension(text.c_str(), width, height);
        // An empty text may measure lower than a line, so the step down is at least the font
        // height.
        y += std::max(height, font.GetFontHeight());
    }
}
