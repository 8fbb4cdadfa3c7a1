// Creates the characters and vehicles that spawn messages ask for, at each early update. Until its own
// behaviour is built it only takes part in the game's event lifecycle.
#pragma once

#include "engine/base/VCallback.h"

class VEventSet;
class Message;

class EntityLoader : public IVisCallbackHandler_cl
{
public:
    static EntityLoader& Instance();
    static const VEventSet& GetEvents();

    void Init();
    void DeInit();
    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;
    static void HandleMessage(Message* pMessage, EntityLoader* pLoader);
};
