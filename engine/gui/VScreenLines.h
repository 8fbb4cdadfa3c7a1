// The engine's on-screen message lines: every VMessageLog screen line is kept for a few seconds
// of frame time and printed at the top left of the screen after the GUI contexts, newest last.
#pragma once

#include <deque>
#include <mutex>
#include <string>
#include <vector>

class IVRender2DInterface;
class VisFont_cl;

class VScreenLines
{
public:
    static constexpr int MAX_LINES = 5;
    static constexpr float LINE_SECONDS = 4.0f;
    static constexpr float MARGIN = 8.0f; // from the screen's top and left edge, pixels

    // Takes every screen line the log posts until StopListening.
    void StartListening();
    void StopListening();

    void Add(const std::string& text);
    void Clear();
    bool IsEmpty() const;
    std::vector<std::string> GetLines() const;

    // Ages the lines by the frame time, drops those whose time is up and prints the rest.
    void Paint(IVRender2DInterface* pRI, const VisFont_cl& font, float fTimeDiff);

private:
    struct Line
    {
        std::string m_sText;
        float m_fSecondsLeft;
    };

    std::vector<std::string> Age(float fTimeDiff);
    std::vector<std::string> TextsLocked() const;

    // Screen lines may be posted from any thread.
    mutable std::mutex m_mutex;
    std::deque<Line> m_lines;
    int m_iSinkId = 0;
};
