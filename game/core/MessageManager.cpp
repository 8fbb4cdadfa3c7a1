/*
 * Copies each spawn request into a heap message and holds the messages in posting order until a
 * drain hands them to a handler. The queue owns a message from Post on and deletes it after the
 * drain, or undelivered when it is emptied or destroyed. Pointers inside a message, such as its
 * start point, are only borrowed.
 */
#include "game/core/MessageManager.h"

#include "game/core/Message.h"
#include "game/core/SpawnRequest.h"

#include <algorithm>

MessageManager* g_pMessageManager = nullptr;

void MessageManager::Create()
{
    if (!g_pMessageManager)
        g_pMessageManager = new MessageManager();
}

void MessageManager::Destroy()
{
    delete g_pMessageManager;
    g_pMessageManager = nullptr;
}

MessageManager::~MessageManager()
{
    DeleteAllMessages();
}

void MessageManager::Post(Message* pMessage)
{
    m_messages.push_back(pMessage);
}

void MessageManager::ProcessMessages(Handler handler, EntityLoader* pLoader)
{
    // Goes by index and reads the size anew each turn: a handler that posts may reallocate the
    // vector, which would invalidate iterators.
    for (size_t i = 0; i < m_messages.size(); ++i)
        handler(m_messages[i], pLoader);
    DeleteAllMessages();
}

void MessageManager::DeleteAllMessages()
{
    for (Message* m : m_messages)
        delete m;
    m_messages.clear();
}

void PostCreateCharacterMessage(const CharacterSpawnRequest& request)
{
    // Without a queue, before Create or after Destroy, the request is dropped silently.
    if (!g_pMessageManager)
        return;
    auto* m = new CreateCharacterMessage();
    m->type = request.type;
    m->modelName = request.modelName;
    std::copy_n(request.position, 4, m->position);
    std::copy_n(request.direction, 4, m->direction);
    m->view = request.view;
    m->startPoint = request.startPoint;
    g_pMessageManager->Post(m);
}

void PostCreateVehicleMessage(const VehicleSpawnRequest& request)
{
    if (!g_pMessageManager)
        return;
    auto* m = new CreateVehicleMessage();
    static_cast<VehicleSpawnFields&>(*m) = request;
    std::copy_n(request.position, 4, m->position);
    std::copy_n(request.direction, 4, m->direction);
    g_pMessageManager->Post(m);
}
