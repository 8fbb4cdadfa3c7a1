/*
 * Starts message processing at the beginning of each scene update, handing the message manager
 * HandleMessage as the function to call and this loader as its context. The other events in the
 * set have no effect here.
 */
#include "game/core/EntityLoader.h"

#include "engine/core/VEventSet.h"
#include "engine/core/VisEngineEvents.h"
#include "game/core/MessageManager.h"

const VEventSet& EntityLoader::GetEvents()
{
    static const VEventSet events{&VisEngineEvents::OnWorldDeInit, &VisEngineEvents::OnUpdateSceneBegin,
                                  &VisEngineEvents::OnUpdateSceneFinished,
                                  &VisEngineEvents::OnAfterSceneLoaded,
                                  &VisEngineEvents::OnEditorStateChanged};
    return events;
}

void EntityLoader::HandleMessage(Message*, EntityLoader*)
{
    // Creating the entities comes with the loader's own behaviour; until then a message ends here.
}

void EntityLoader::OnHandleCallback(IVisCallbackDataObject_cl* pData)
{
    // The sender's address tells the events apart. Without a message manager the update is
    // skipped.
    if (pData->m_pSender == &VisEngineEvents::OnUpdateSceneBegin && g_pMessageManager)
        g_pMessageManager->ProcessMessages(&EntityLoader::HandleMessage, this);
}
