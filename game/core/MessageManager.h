// The one spawn-message queue. Posting appends; the entity loader drains it once per early
// update, so entities are always created at one defined point of the frame.
#pragma once

#include <cstddef>
#include <vector>

class Message;
class EntityLoader;

class MessageManager
{
public:
    using Handler = void (*)(Message* pMessage, EntityLoader* pLoader);

    static void Create();
    static void Destroy();
    ~MessageManager();

    void Post(Message* pMessage);
    // Messages posted by a handler are handled in the same drain.
    void ProcessMessages(Handler handler, EntityLoader* pLoader);
    void DeleteAllMessages();
    int GetMessageCount() const { return int(m_messages.size()); }
    Message* GetMessage(int i) const { return m_messages[size_t(i)]; }

private:
    std::vector<Message*> m_messages;
};

extern MessageManager* g_pMessageManager;
