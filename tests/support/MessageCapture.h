// Collects what the engine logs while a test runs, and keeps it off the terminal.
#pragma once

#include "engine/base/VMessageLog.h"

#include <algorithm>
#include <string>
#include <vector>

class MessageCapture
{
public:
    MessageCapture()
    {
        VMessageLog::SetEcho(false);
        m_id = VMessageLog::AddSink([this](const VMessage& m) { m_messages.push_back(m); });
    }
    ~MessageCapture()
    {
        VMessageLog::RemoveSink(m_id);
        VMessageLog::SetEcho(true);
    }
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    const std::vector<VMessage>& All() const { return m_messages; }
    int Count(VMessageLevel level) const
    {
        return int(std::count_if(m_messages.begin(), m_messages.end(),
                                 [level](const VMessage& m) { return m.level == level; }));
    }
    // Messages of the level whose text starts with the prefix.
    int CountStartingWith(VMessageLevel level, const std::string& prefix) const
    {
        return int(std::count_if(m_messages.begin(), m_messages.end(), [&](const VMessage& m) {
            return m.level == level && m.text.rfind(prefix, 0) == 0;
        }));
    }
    void Clear() { m_messages.clear(); }

private:
    int m_id;
    std::vector<VMessage> m_messages;
};
