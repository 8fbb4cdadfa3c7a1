// A GUI context: a set of dialogs that take the mouse and keyboard while the context is active.
// Active contexts are listed with their GUI manager, which ticks them every frame (cursor,
// mouse-over, clicks, keys) and hands them the render stages: a context paints on the screen at
// RENDER_STAGE_GUI, or, given a render context, into its target when that context's render
// loop raises RENDER_STAGE_GUI_TARGET.
#pragma once

#include "engine/base/VCallback.h"
#include "engine/base/VRefCounter.h"
#include "engine/gui/VGUIUserInfo.h"

#include <functional>
#include <vector>

class IVRender2DInterface;
class VDialog;
class VDlgControlBase;
class VGUIManager;
class VListControlItem;
class VTextureObject;
class VisRenderContext_cl;
class VisionApp_cl;

class IVGUIContext : public VRefCounter, public IVisCallbackHandler_cl
{
public:
    // Two presses on the same control within this time make a double click.
    static constexpr float DOUBLE_CLICK_SECONDS = 0.4f;

    // A null manager is the global one. Needs no engine: contexts are made before it starts.
    explicit IVGUIContext(VGUIManager* pManager = nullptr);

    // Activating lists the context with its manager; deactivating takes it off the list.
    virtual void SetActivate(bool bStatus);
    bool IsActive() const { return m_bActive; }
    VGUIManager* GetManager() const { return m_pManager; }

    // Shows the dialog without waiting (the context holds it until CloseDialog); it gets the
    // focus. Showing it again only brings it to the front.
    void ShowDialog(VDialog* pDialog);
    // Drops the dialog; it is destroyed when nobody else holds it.
    void CloseDialog(VDialog* pDialog);
    // Shows the dialog and runs whole application frames (pApp, or the current application)
    // until its result is non-zero, then drops it and returns the result. Re-entrant: a modal
    // show may be started from inside a frame, a handler, or another modal show. Returns 0 at
    // once when the program is asked to quit (the application's Run answers false), then every
    // enclosing modal show returns too, without running another frame.
    int ShowDialogModal(VDialog* pDialog, VisionApp_cl* pApp = nullptr);
    // How many modal shows, of all contexts, are running.
    static int GetModalDepth();
    // Called before each frame of every modal show; false ends all modal shows (a test's frame
    // limit). An empty hook removes it.
    using ModalFrameHook = std::function<bool(IVGUIContext& context, VDialog& dialog)>;
    static void SetModalFrameHook(ModalFrameHook hook);

    // The dialog that gets the keyboard; also brought to the front. Null clears.
    void SetFocus(VDialog* pDialog);
    VDialog* GetFocus() const { return m_pFocus; }
    bool HasDialog(const VDialog* pDialog) const;
    // In painting order, the last on top.
    std::vector<VDialog*> GetDialogs() const;

    // The area the context covers, in its own pixels; by default the video size.
    void SetClientArea(float fWidth, float fHeight);
    float GetClientSizeX() const;
    float GetClientSizeY() const;

    // The cursor drawn over the context's dialogs at the mouse position; null: the GUI
    // manager's (from its resource file), if any.
    void SetCursor(VTextureObject* pTexture, float fWidth = 0.0f, float fHeight = 0.0f);
    VTextureObject* GetCursor() const;
    VGUIUserInfo_t& GetUser() { return m_user; }
    const VGUIUserInfo_t& GetUser() const { return m_user; }
    // Moves the cursor; on the screen also the real pointer.
    virtual void SetCursorPos(float x, float y);

    // Null: the screen. Else the context paints into that render context's target.
    void SetRenderContext(VisRenderContext_cl* pContext);
    VisRenderContext_cl* GetRenderContext() const { return m_pRenderContext; }

    // This frame's presses, keys and text are the game's (a binding being captured): the next
    // tick hands none of them to the dialogs.
    void SkipInputThisFrame() { m_bSkipInput = true; }

    // Once per frame while active: the cursor (UpdateCursorPos), the buttons (GetButtonMask),
    // mouse-over, clicks, drags, keys and text, then each dialog's OnTick.
    virtual void OnTickFunction(float fTimeDiff);
    // The visible dialogs, back to front, then the cursor.
    virtual void OnPaint(float fTimeDiff);
    // The render stage this context paints at (its render context's, or the screen's) calls
    // OnPaint; other events are ignored.
    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;
    // The cursor follows the real mouse, kept inside the client area.
    virtual void UpdateCursorPos(VGUIUserInfo_t& user);
    // VGUIUserInfo_t bits from the real mouse's buttons.
    virtual int GetButtonMask(VGUIUserInfo_t& user);

protected:
    ~IVGUIContext() override;

private:
    struct ModalScope;

    // The visible, enabled control under the cursor on the topmost dialog that has one there,
    // with that dialog; a dialog's own area stops the search below it.
    VDlgControlBase* ControlAt(float x, float y, VDialog** ppDialog) const;
    VDialog* KeyboardDialog() const;
    void UpdateMouseOver();
    void HandleButtons(int iTick);
    void HandlePress(int iButtons);
    void HandleKeys(int iTick);
    void PaintCursor(IVRender2DInterface* pRI) const;

    VGUIManager* m_pManager;
    bool m_bActive = false;
    std::vector<VSmartPtr<VDialog>> m_dialogs;
    VDialog* m_pFocus = nullptr;
    VGUIUserInfo_t m_user;
    float m_fClientX = 0.0f, m_fClientY = 0.0f; // 0: the video size
    VSmartPtr<VTextureObject> m_spCursor;
    float m_fCursorX = 0.0f, m_fCursorY = 0.0f;
    VisRenderContext_cl* m_pRenderContext = nullptr;
    VSmartPtr<VDlgControlBase> m_spMouseOver;
    VSmartPtr<VDlgControlBase> m_spPressed; // the control a held button went down on
    VSmartPtr<VDlgControlBase> m_spLastClicked;
    VSmartPtr<VListControlItem> m_spLastListItem;
    float m_fTime = 0.0f;
    float m_fLastClickTime = -1.0f;
    // Counts the ticks, so that a tick whose handler ran a modal show (and with it newer
    // ticks) stops instead of handing on input that the newer ticks have already handled.
    int m_iTick = 0;
    bool m_bSkipInput = false;
};
