// The cost of one modal frame of the GUI, headless, against the number of controls on the
// dialog: the whole engine frame with the cursor moving over a grid of buttons and labels, the
// hit-tests, the mouse-over states and the painting of every control's face and text.
#include "engine/backend/headless/VHeadlessBackend.h"
#include "engine/base/VFileManager.h"
#include "engine/base/VInputDeviceManager.h"
#include "engine/base/VMessageLog.h"
#include "engine/core/VisionApp_cl.h"
#include "engine/gui/VDialog.h"
#include "engine/gui/VGUIMainContext.h"
#include "engine/gui/VGUIManager.h"
#include "engine/gui/VPushButton.h"
#include "engine/gui/VTextLabel.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr float CELL_X = 100.0f;
constexpr float CELL_Y = 24.0f;
constexpr int COLUMNS = 10;

VDialog* MakeDialog(int iControls)
{
    VDialog* pDialog = new VDialog();
    pDialog->SetLayoutRect(0, 0, CELL_X * COLUMNS, CELL_Y * float(iControls / COLUMNS + 1));
    for (int i = 0; i < iControls; ++i) {
        VDlgControlBase* pControl = i % 2 ? static_cast<VDlgControlBase*>(new VTextLabel())
                                          : static_cast<VDlgControlBase*>(new VPushButton());
        pControl->SetName(("CONTROL_" + std::to_string(i)).c_str());
        pControl->SetText(("Item " + std::to_string(i)).c_str());
        pControl->SetLayoutRect(CELL_X * float(i % COLUMNS), CELL_Y * float(i / COLUMNS), CELL_X - 4,
                                CELL_Y - 4);
        pControl->GetLook().SetPlainFace(true);
        pDialog->AddControl(pControl);
    }
    return pDialog;
}

void BM_ModalFrame(benchmark::State& state)
{
    static VHeadlessBackend s_headless;
    VBackend::Install(&s_headless);
    VMessageLog::SetEcho(false);
    VFileManager::Instance().AddDataDirectory(SOLVARA_DATA_DIR);
    VisionApp_cl app;
    app.InitEngine();
    VisionApp_cl::SetApplication(&app);
    VGUIManager::GlobalManager().OneTimeInit();
    const VSmartPtr<VGUIMainContext> spContext = new VGUIMainContext();
    spContext->SetActivate(true);
    const VSmartPtr<VDialog> spDialog = MakeDialog(int(state.range(0)));
    VMouse& mouse = VInputDeviceManager::Instance().GetMouse();
    int iFrame = 0;
    // Each show runs one frame: the hook lets the first frame run and ends the show after it.
    bool bFrameRan = false;
    IVGUIContext::SetModalFrameHook([&](IVGUIContext&, VDialog& dialog) {
        if (bFrameRan)
            dialog.SetDialogResult(1);
        bFrameRan = true;
        return true;
    });
    for (auto _ : state) {
        ++iFrame;
        mouse.SetPosition(float(iFrame * 7 % 1000), float(iFrame * 3 % 700));
        bFrameRan = false;
        spDialog->SetDialogResult(0);
        benchmark::DoNotOptimize(spContext->ShowDialogModal(spDialog.GetPtr()));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    IVGUIContext::SetModalFrameHook({});
    spContext->SetActivate(false);
    VGUIManager::GlobalManager().OneTimeDeInit();
    VisionApp_cl::SetApplication(nullptr);
    app.DeInitEngine();
}

} // namespace

BENCHMARK(BM_ModalFrame)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
