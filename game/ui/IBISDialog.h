// The IBIS screen beside the driver of the player's bus, drawn into the cab through the device's
// monitor context: a scrolling text line, the line, tour, zone and code fields and a keypad. The
// driver enters line and tour, sends three-digit codes to the dispatcher and reads and confirms
// the dispatcher's messages, which come from the vehicle manager's IBIS catalogue, some after a
// delay. Never modal; it stands still while the game is paused.
#pragma once

#include "engine/core/VColorRef.h"
#include "engine/gui/VDialog.h"
#include "game/ui/IBISMessageHandler.h"

#include <list>
#include <string>

class Schedule;
class VDlgControlBase;
class VehicleFareBoxComponent;
class VehicleIBISComponent;
struct IBISMessage;

class IBISDialog : public VDialog
{
    V_DECLARE_TYPE(IBISDialog)

public:
    static constexpr int MODE_IDLE = 0;
    static constexpr int MODE_TEXT = 1;
    static constexpr int MODE_LINE_ENTRY = 2;
    static constexpr int MODE_TOUR_ENTRY = 3;
    static constexpr int MODE_CODE_ENTRY = 4;
    static constexpr int MODE_CONFIRM = 5;
    static constexpr int ENDLESS = -1;
    // The display fields, found by their names "DISPLAY_TEXT", "DISPLAY_LINE" and so on.
    enum Field
    {
        FIELD_TEXT,
        FIELD_LINE,
        FIELD_TOUR,
        FIELD_ZONE,
        FIELD_CODE,
        FIELD_COUNT
    };

    // Pixels of the device texture.
    static constexpr float TEXT_START_X = 600.0f;
    static constexpr float TEXT_LEFT_X = 124.0f; // the display's left edge: prompts start here
    static constexpr float TEXT_Y = 102.0f;
    static constexpr float CODE_X = 270.0f;
    static constexpr float TICKER_STEP_SECONDS = 0.2f;
    static constexpr float TICKER_STEP_PIXELS = 32.0f;
    static constexpr float BLINK_ON_SECONDS = 1.0f;
    static constexpr float BLINK_OFF_SECONDS = 0.5f;
    static constexpr float MIN_DELAY_SECONDS = 10.0f;
    static constexpr float DELAY_RANGE_SECONDS = 20.0f;
    static constexpr int START_MESSAGE_CODE = 2000;
    static constexpr int SERVICE_CAR_CODE = 99809;
    static constexpr int POLICE_CODE = 99855;
    static constexpr int END_OF_RUN_CODE = 99877;

    static constexpr VColorRef DEVICE_COLOR{0, 0, 0, 255};
    static constexpr VColorRef DISPATCHER_COLOR{0, 0, 128, 255};

    static constexpr const char* BUTTON_SOUND = "Sounds\\Game\\button_01.wav";
    static constexpr const char* INCOMING_SOUND = "Sounds\\Game\\incomming.wav";

    IBISDialog() = default;

    void OnInitDialog() override;
    void OnItemClicked(VItemEvent* pEvent) override;
    void OnTick(float fTimeDiff) override;

    // Shows or hides the five display fields.
    void SetEnabled(bool bOn);
    bool IsDeviceOn() const { return m_bDeviceOn; }
    // The dispatcher's greeting when the device is switched on.
    void ShowStartMessage();

    // The in-service flag of the first schedule with the line and tour shown; false for none.
    bool IsRouteInService() const;
    // 0 while the field is being typed.
    int GetEnteredLine() const;
    int GetEnteredTour() const;
    int GetMode() const { return m_iMode; }
    const std::list<IBISMessageHandler>& GetQueue() const { return m_Queue; }

    VehicleIBISComponent* m_pIBISComponent = nullptr;       // not owned
    VehicleFareBoxComponent* m_pFareBoxComponent = nullptr; // not owned, may be null

protected:
    ~IBISDialog() override;

private:
    VDlgControlBase& Field(int iField) const { return *m_Fields[iField]; }
    int ReadField(int iField, int iTypedInMode) const;
    bool IsLookingAway() const;
    void HandleKey(const std::string& key);
    void TypeDigit(int iDigit);
    void ClearEntry();

    void ShowText(int iPasses, VColorRef color, const std::string& text);
    // The text line at x on the display's row, sized to the text, in one colour in every state.
    void PlaceText(float x, VColorRef color, const std::string& text);
    void ClearText();
    void StartEntry(int iMode);
    void ConfirmEntry();
    void ConfirmCode();
    void ConfirmMessage(const IBISMessage* pConfirmed);
    void HandleMessage(IBISMessage& message);
    void ActOnCode(int iCode) const;
    void ApplyLineAndTour() const;
    static Schedule* FindSchedule(int iLine, int iTour);
    void Append(IBISMessage& message, int iState);
    void RemoveEntry(const IBISMessage& message);
    IBISMessageHandler* FindEntry(int iCode);
    std::string FormatMessage(const std::string& text) const;
    std::string String(const char* szKey) const;
    void PlayVoice(const std::string& file) const;

    void UpdateTicker(float fTimeDiff);
    void UpdateBlink(float fTimeDiff);
    void UpdateQueue(float fTimeDiff);

    VDlgControlBase* m_Fields[FIELD_COUNT] = {};
    int m_iMode = MODE_IDLE;
    float m_fTickerTimer = 0.0f;
    int m_iPassesLeft = 0;
    VColorRef m_textColor = DEVICE_COLOR;
    float m_fBlinkTimer = 0.0f;
    int m_iBlinkState = 0;
    std::string m_sEntry;
    int m_iEntryLength = 0;
    int m_iEntryMaxLength = 0;
    std::list<IBISMessageHandler> m_Queue;
    // The message shown in MODE_CONFIRM, which ENTER confirms.
    const IBISMessage* m_pAwaited = nullptr;
    bool m_bDeviceOn = false;
};
