/*
 * Runs the driver's on-board device as a state machine around m_iMode. HandleKey takes the clicks:
 * LINE, ROUTE and MESSAGE start an entry, digits fill it and ENTER confirms it, after which the
 * result goes to the schedule, fare box and vehicle displays or to HandleMessage. OnTick drives
 * the scrolling text, the blinking entry and the queue of waiting messages. The queue advances
 * only in MODE_IDLE, so a running text, an entry or an unconfirmed message holds it back. Message
 * records belong to VehicleManager's catalogue; queue entries point to them and they point back.
 */
#include "game/ui/IBISDialog.h"

#include "engine/base/VMessageLog.h"
#include "engine/base/VRandom.h"
#include "engine/gui/VPushButton.h"
#include "engine/gui/VTextLabel.h"
#include "engine/sound/VSoundManager.h"
#include "engine/sound/VSoundObject.h"
#include "game/core/StringTable.h"
#include "game/core/app/GameManager.h"
#include "game/core/camera/VehicleCamera.h"
#include "game/environment/VoiceManager.h"
#include "game/gameplay/Mission.h"
#include "game/gameplay/ObjectiveManager.h"
#include "game/gameplay/Schedule.h"
#include "game/population/Player.h"
#include "game/ui/MonitorGUIContext.h"
#include "game/ui/PoliceWindow.h"
#include "game/ui/ServiceCarWindow.h"
#include "game/vehicles/IBISMessage.h"
#include "game/vehicles/VehicleBase.h"
#include "game/vehicles/VehicleManager.h"
#include "game/vehicles/components/VehicleFareBoxComponent.h"
#include "game/vehicles/components/VehicleIBISComponent.h"

#include <algorithm>
#include <cstdlib>
#include <string>

V_IMPLEMENT_TYPE(IBISDialog, VDialog)

namespace {

// Indexed by the FIELD_ constants, so the order here must match theirs.
constexpr const char* kFieldNames[IBISDialog::FIELD_COUNT] = {"DISPLAY_TEXT", "DISPLAY_LINE", "DISPLAY_TOUR",
                                                              "DISPLAY_ZONE", "DISPLAY_CODE"};

// What the driver types into after LINE, ROUTE or MESSAGE.
struct EntryKind
{
    const char* szKey;
    int mode;
    int field;
    const char* szEmpty; // the field reset: one zero per digit
    const char* szPrompt;
};

constexpr EntryKind kEntries[] = {
    {"LINE", IBISDialog::MODE_LINE_ENTRY, IBISDialog::FIELD_LINE, "000", "LINE_INPUT"},
    {"ROUTE", IBISDialog::MODE_TOUR_ENTRY, IBISDialog::FIELD_TOUR, "00", "TOUR_INPUT"},
    {"MESSAGE", IBISDialog::MODE_CODE_ENTRY, IBISDialog::FIELD_CODE, "000", "CODE_INPUT"},
};

// Null for a mode that takes no typed input; IsEntryMode is built on that.
const EntryKind* EntryOfMode(int iMode)
{
    for (const EntryKind& entry : kEntries)
        if (entry.mode == iMode)
            return &entry;
    return nullptr;
}

bool IsEntryMode(int iMode)
{
    return EntryOfMode(iMode) != nullptr;
}

const EntryKind* EntryOfKey(const std::string& key)
{
    for (const EntryKind& entry : kEntries)
        if (key == entry.szKey)
            return &entry;
    return nullptr;
}

// The cab view that faces the device; from the others its keys cannot be reached.
constexpr int IBIS_VIEW = 3;
constexpr int VOICE_RESOURCE_FLAGS = 256;
constexpr int SOUND_PRIORITY = 128;
constexpr float VOICE_FADE_MIN = 10.0f;
constexpr float VOICE_FADE_MAX = 1000.0f;
constexpr const char* kDigitKeyPrefix = "NUM_";

IBISMessage* FindCatalogueMessage(int iCode)
{
    for (const std::unique_ptr<IBISMessage>& pMessage : VehicleManager::Instance().m_IBISMessages)
        if (pMessage->code == iCode)
            return pMessage.get();
    return nullptr;
}

float RandomDelay()
{
    return VRandom::RandFloat() * IBISDialog::DELAY_RANGE_SECONDS + IBISDialog::MIN_DELAY_SECONDS;
}

// Can return null, so callers that go on to use the sound must check it.
VSoundObject* CreateSound(const char* szFile, int iResourceFlags, uint32_t iGroup)
{
    VSoundObject* pSound =
        VSoundManager::Instance().CreateSoundInstance(szFile, iResourceFlags, 0, SOUND_PRIORITY);
    if (pSound)
        pSound->SetGroup(iGroup);
    return pSound;
}

void PlayEffect(const char* szFile)
{
    CreateSound(szFile, 0, VSoundManager::GROUP_EFFECTS);
}

// "A" to "F": the preset texts.
bool IsLetterKey(const std::string& key)
{
    return key.size() == 1 && key[0] >= 'A' && key[0] <= 'F';
}

// "NUM_0" to "NUM_9": the digit, else -1.
int DigitOfKey(const std::string& key)
{
    const size_t iPrefix = std::char_traits<char>::length(kDigitKeyPrefix);
    if (key.size() != iPrefix + 1 || key.compare(0, iPrefix, kDigitKeyPrefix) != 0)
        return -1;
    const char c = key[iPrefix];
    return c >= '0' && c <= '9' ? c - '0' : -1;
}

} // namespace

IBISDialog::~IBISDialog()
{
    // The catalogue outlives the screen; its records must not point into a queue that is gone.
    for (IBISMessageHandler& entry : m_Queue)
        entry.message->pendingHandler = nullptr;
}

void IBISDialog::OnInitDialog()
{
    VDialog::OnInitDialog();
    // A missing control is replaced by an added label, so later code can use Field() without a
    // check.
    for (int i = 0; i < FIELD_COUNT; ++i) {
        m_Fields[i] = FindControl(kFieldNames[i]);
        if (!m_Fields[i]) {
            // A layout without the field still runs the device; it just shows nothing there.
            VMessageLog::Warning("IBIS screen '%s' has no control '%s'", GetFileName().c_str(),
                                 kFieldNames[i]);
            m_Fields[i] = new VTextLabel();
            m_Fields[i]->SetName(kFieldNames[i]);
            AddControl(m_Fields[i]);
        }
        m_Fields[i]->SetVisible(false);
    }
    m_bDeviceOn = false;
}

void IBISDialog::SetEnabled(bool bOn)
{
    for (VDlgControlBase* pField : m_Fields)
        if (pField)
            pField->SetVisible(bOn);
    m_bDeviceOn = bOn;
}

// Gives 0 while the field is being typed into, as its text may then be half entered or blanked by
// the blinking. Otherwise the text is parsed as a decimal number: "045" gives 45.
int IBISDialog::ReadField(int iField, int iTypedInMode) const
{
    return m_iMode == iTypedInMode || !m_Fields[iField] ? 0 : std::atoi(Field(iField).GetText().c_str());
}

int IBISDialog::GetEnteredLine() const
{
    return ReadField(FIELD_LINE, MODE_LINE_ENTRY);
}

int IBISDialog::GetEnteredTour() const
{
    return ReadField(FIELD_TOUR, MODE_TOUR_ENTRY);
}

// Only a vehicle camera turned to another view blocks the keys. With no player, another camera
// kind or an active camera that is not a VehicleCamera the answer is false.
bool IBISDialog::IsLookingAway() const
{
    const GameManager& game = GameManager::Instance();
    if (!game.m_pPlayer || game.m_pPlayer->m_iCameraKind != Player::CAMERA_KIND_VEHICLE)
        return false;
    const auto* pCamera = dynamic_cast<const VehicleCamera*>(game.m_pActiveCamera);
    return pCamera && pCamera->GetView() != IBIS_VIEW;
}

void IBISDialog::OnItemClicked(VItemEvent* pEvent)
{
    if (GameManager::Instance().IsPaused())
        return;
    VDialog::OnItemClicked(pEvent);
    if (!pEvent || !pEvent->m_pItem || IsLookingAway())
        return;
    HandleKey(pEvent->m_pItem->GetName());
    if (m_bDeviceOn && pEvent->m_pItem->IsOfType(&VPushButton::s_Type))
        PlayEffect(BUTTON_SOUND);
}

// The order of the tests matters: ENTER in MODE_CONFIRM must be caught before the general ENTER,
// which is meant for entries. A new entry may interrupt a scrolling text, but not another entry or
// a message waiting for confirmation. Letters go through ShowText, which drops them unless the
// device is idle.
void IBISDialog::HandleKey(const std::string& key)
{
    const bool bIdle = m_iMode == MODE_IDLE || m_iMode == MODE_TEXT;
    if (IsLetterKey(key))
        ShowText(1, DEVICE_COLOR, String(key.c_str()));
    else if (const EntryKind* pEntry = EntryOfKey(key); pEntry && bIdle)
        StartEntry(pEntry->mode);
    else if (key == "DELETE")
        ClearEntry();
    else if (key == "ENTER" && m_iMode == MODE_CONFIRM)
        ConfirmMessage(m_pAwaited);
    else if (key == "ENTER")
        ConfirmEntry();
    else if (const int iDigit = DigitOfKey(key); iDigit >= 0)
        TypeDigit(iDigit);
}

// Changes just the buffer; the digit appears when UpdateBlink next writes the entry to the field.
void IBISDialog::TypeDigit(int iDigit)
{
    // Digits fill the field from the left: 4 and 5 make line 450, and 0, 4, 5 line 45.
    if (!IsEntryMode(m_iMode) || m_iEntryLength >= m_iEntryMaxLength)
        return;
    m_sEntry[size_t(m_iEntryLength++)] = char('0' + iDigit);
}

// The entry mode stays on, so typing starts again at the first digit.
void IBISDialog::ClearEntry()
{
    const EntryKind* pEntry = EntryOfMode(m_iMode);
    if (!pEntry)
        return;
    m_sEntry = pEntry->szEmpty;
    Field(pEntry->field).SetText(m_sEntry.c_str());
    m_iEntryLength = 0;
}

// The mode passed in must be an entry mode, since the lookup result is used without a null check.
void IBISDialog::StartEntry(int iMode)
{
    const EntryKind* pEntry = EntryOfMode(iMode);
    m_sEntry = pEntry->szEmpty;
    // The reset text also sets the limit: "000" takes three digits, "00" two.
    m_iEntryMaxLength = int(m_sEntry.size());
    if (iMode == MODE_CODE_ENTRY) {
        Field(FIELD_CODE).SetPosition(CODE_X, TEXT_Y);
        Field(FIELD_CODE).SetVisible(m_bDeviceOn);
    }
    // ShowText would not do here: it refuses while a text is still running and would switch to
    // MODE_TEXT.
    PlaceText(TEXT_LEFT_X, DEVICE_COLOR, String(pEntry->szPrompt));
    Field(pEntry->field).SetText(m_sEntry.c_str());
    m_iMode = iMode;
    m_fBlinkTimer = 0.0f;
    m_iBlinkState = 0;
    m_iEntryLength = 0;
}

void IBISDialog::ConfirmEntry()
{
    if (m_iMode == MODE_CODE_ENTRY) {
        ConfirmCode();
        return;
    }
    const EntryKind* pEntry = EntryOfMode(m_iMode);
    if (!pEntry)
        return;
    // The blinking may have left the field blank, and ReadField parses its text, so the entry is
    // written back.
    Field(pEntry->field).SetText(m_sEntry.c_str());
    ClearText();
    // Must come before ApplyLineAndTour, because GetEnteredLine and GetEnteredTour give 0 for a
    // field still in its entry mode.
    m_iMode = MODE_IDLE;
    ApplyLineAndTour();
}

void IBISDialog::ConfirmCode()
{
    Field(FIELD_CODE).SetText("");
    Field(FIELD_CODE).SetVisible(false);
    ClearText();
    // Back to idle before the code is looked up, because ShowText does nothing in any other mode.
    m_iMode = MODE_IDLE;
    if (IBISMessage* pMessage = FindCatalogueMessage(std::atoi(m_sEntry.c_str())))
        HandleMessage(*pMessage);
    else
        ShowText(1, DEVICE_COLOR, String("INVALID_CODE"));
}

// Starts a scrolling text, or drops it if the device is not idle. iPasses counts the runs across
// the display, and ENDLESS repeats without counting. A colour with any blue in it also plays the
// incoming sound.
void IBISDialog::ShowText(int iPasses, VColorRef color, const std::string& text)
{
    if (m_iMode != MODE_IDLE)
        return;
    m_iPassesLeft = iPasses;
    m_fTickerTimer = 0.0f;
    m_iMode = MODE_TEXT;
    m_textColor = color;
    if (color.b != 0)
        PlayEffect(INCOMING_SOUND);
    PlaceText(TEXT_START_X, color, text);
}

void IBISDialog::PlaceText(float x, VColorRef color, const std::string& text)
{
    VDlgControlBase& field = Field(FIELD_TEXT);
    field.SetPosition(x, TEXT_Y);
    field.SetText(text.c_str());
    float fWidth = 0.0f, fHeight = 0.0f;
    // Measured after the text is set, as UpdateTicker needs this width to tell when the text has
    // left the display.
    field.GetTextSize(fWidth, fHeight);
    field.SetSize(fWidth, fHeight);
    field.GetLook().SetTextColor(color);
}

void IBISDialog::ClearText()
{
    Field(FIELD_TEXT).SetText("");
    Field(FIELD_TEXT).GetLook().SetTextColor(DEVICE_COLOR);
}

void IBISDialog::OnTick(float fTimeDiff)
{
    if (GameManager::Instance().IsPaused())
        return;
    VDialog::OnTick(fTimeDiff);
    if (m_iMode == MODE_TEXT || m_iMode == MODE_CONFIRM)
        UpdateTicker(fTimeDiff);
    else if (IsEntryMode(m_iMode))
        UpdateBlink(fTimeDiff);
    // Comes after the ticker, so a text that ends in this tick lets the queue move on in the same
    // tick.
    UpdateQueue(fTimeDiff);
}

void IBISDialog::UpdateTicker(float fTimeDiff)
{
    m_fTickerTimer += fTimeDiff;
    if (m_fTickerTimer < TICKER_STEP_SECONDS)
        return;
    m_fTickerTimer = 0.0f;
    VDlgControlBase& field = Field(FIELD_TEXT);
    field.SetPosition(field.GetPosX() - TICKER_STEP_PIXELS, TEXT_Y);
    // The text is gone once its right edge reaches TEXT_LEFT_X: one 80 wide has to start 80 to the
    // left of it.
    if (field.GetPosX() > TEXT_LEFT_X - field.GetSizeX())
        return;
    // Off the display: once more from the right while passes are left.
    if (m_iPassesLeft != ENDLESS)
        --m_iPassesLeft;
    // A text with one pass has now reached 0 and falls through to idle; with two it has 1 left and
    // starts again.
    if (m_iPassesLeft != 0) {
        field.SetPosition(TEXT_START_X, TEXT_Y);
        if (m_iPassesLeft == ENDLESS && m_textColor.b != 0)
            PlayEffect(INCOMING_SOUND);
        return;
    }
    ClearText();
    field.SetPosition(0.0f, 0.0f);
    m_iMode = MODE_IDLE;
}

void IBISDialog::UpdateBlink(float fTimeDiff)
{
    m_fBlinkTimer += fTimeDiff;
    // State 0 shows the entry and state 1 a blank field, each for its own length of time.
    if (m_fBlinkTimer < (m_iBlinkState == 0 ? BLINK_ON_SECONDS : BLINK_OFF_SECONDS))
        return;
    m_fBlinkTimer = 0.0f;
    m_iBlinkState ^= 1;
    Field(EntryOfMode(m_iMode)->field).SetText(m_iBlinkState == 0 ? m_sEntry.c_str() : "");
}

// Only the front entry counts down, and only while the device is idle. A timer of -1 marks it as
// due: with 0.01 left, a tick of 0.02 sets -1, and the next idle tick hands the message to
// HandleMessage.
void IBISDialog::UpdateQueue(float fTimeDiff)
{
    if (m_Queue.empty() || m_iMode != MODE_IDLE)
        return;
    IBISMessage& message = *m_Queue.front().message;
    if (message.delayTimer == -1.0f) {
        HandleMessage(message);
        return;
    }
    message.delayTimer -= fTimeDiff;
    if (message.delayTimer <= 0.0f)
        message.delayTimer = -1.0f;
}

// Called for a typed code and again by UpdateQueue when an entry is due. A delayed message first
// goes into the queue with a random delay and passes the first test once its timer is -1. A queued
// reply that needs no confirmation is then visited twice: the first visit shows it, and the next,
// after its text has run out, removes it and acts on its code.
void IBISDialog::HandleMessage(IBISMessage& message)
{
    if (message.delayed && message.delayTimer != -1.0f) {
        message.delayTimer = RandomDelay();
        Append(message, IBISMessageHandler::STATE_NEW);
        return;
    }
    if (IBISMessageHandler* pEntry = FindEntry(message.code)) {
        if (pEntry->state == IBISMessageHandler::STATE_SHOWN) {
            ConfirmMessage(&message);
            ActOnCode(message.code);
            return;
        }
        // RemoveEntry erases the entry pEntry points to, so pEntry must not be used after this
        // step.
        if (pEntry->state == IBISMessageHandler::STATE_REPLY)
            pEntry->state = IBISMessageHandler::STATE_SHOWN;
        else if (!message.mustConfirm)
            // Nothing will confirm it: shown now, it leaves, or it would come back whenever the
            // screen is idle and hold up everything queued behind it.
            RemoveEntry(message);
    }
    if (!message.message.empty())
        ShowText(message.mustConfirm ? ENDLESS : 1, message.playerMessage ? DEVICE_COLOR : DISPATCHER_COLOR,
                 FormatMessage(message.message));
    if (!message.sound.empty())
        PlayVoice(message.sound);
    // Replaces the MODE_TEXT set by ShowText, so it has to follow that call. ENTER then confirms
    // m_pAwaited, and a reply is not queued on this path.
    if (message.mustConfirm) {
        m_iMode = MODE_CONFIRM;
        m_pAwaited = &message;
        return;
    }
    IBISMessage* pReply = message.receiveCode != 0 ? FindCatalogueMessage(message.receiveCode) : nullptr;
    if (!pReply)
        return;
    // Only a delayed reply gets a fresh timer. STATE_REPLY makes sure it is shown before its code
    // is acted on.
    if (pReply->delayed)
        pReply->delayTimer = RandomDelay();
    Append(*pReply, IBISMessageHandler::STATE_REPLY);
}

void IBISDialog::ActOnCode(int iCode) const
{
    // The service car window gets the owner of the vehicle that carries the device, or null when
    // no component or vehicle is set.
    if (iCode == SERVICE_CAR_CODE) {
        const VehicleBase* pVehicle = m_pIBISComponent ? m_pIBISComponent->m_pOwner : nullptr;
        ServiceCarWindow::Open(pVehicle ? pVehicle->m_pOwner : nullptr);
    } else if (iCode == POLICE_CODE) {
        PoliceWindow::Open();
    } else if (iCode == END_OF_RUN_CODE) {
        // Only a run under way can be called off; before the first stop nothing has started.
        const Mission* pMission = ObjectiveManager::Instance().GetActiveMission();
        if (pMission && pMission->m_pSchedule && pMission->m_pSchedule->m_bStopChecking)
            pMission->m_pSchedule->m_bEndedByDispatcher = true;
    }
}

// Line and tour must both match; the first such schedule wins, and null means there is none.
Schedule* IBISDialog::FindSchedule(int iLine, int iTour)
{
    for (Schedule* pSchedule : ObjectiveManager::Instance().m_Schedules)
        if (pSchedule->m_iLineNumber == iLine && pSchedule->m_iTourID == iTour)
            return pSchedule;
    return nullptr;
}

bool IBISDialog::IsRouteInService() const
{
    const Schedule* pSchedule = FindSchedule(GetEnteredLine(), GetEnteredTour());
    return pSchedule && pSchedule->m_bActive;
}

// An entered pair that matches no schedule sets the component's schedule to null. The display text
// is then the not-in-service text if the tour equals the configured code, and otherwise empty.
void IBISDialog::ApplyLineAndTour() const
{
    const int iLine = GetEnteredLine(), iTour = GetEnteredTour();
    Schedule* pSchedule = FindSchedule(iLine, iTour);
    if (m_pIBISComponent)
        m_pIBISComponent->m_pSchedule = pSchedule;
    if (m_pFareBoxComponent)
        m_pFareBoxComponent->m_bRefresh = true;
    std::string text;
    if (pSchedule)
        text = pSchedule->m_szDestinationName;
    else if (const TiXmlDocument* pStrings = VehicleManager::Instance().m_pIBISStrings.get();
             pStrings && iTour == StringTable::GetInt(*pStrings, "NotInServiceCode"))
        text = String("NotInServiceText");
    // Without a schedule the line still goes onto the displays.
    const Player* pPlayer = GameManager::Instance().m_pPlayer;
    if (pPlayer && pPlayer->m_pVehicle)
        pPlayer->m_pVehicle->SetDisplayText(text.c_str(), iLine);
}

// Ends a message, either on ENTER or when HandleMessage finds a reply already shown. With null
// only the display and the mode are reset.
void IBISDialog::ConfirmMessage(const IBISMessage* pConfirmed)
{
    ClearText();
    m_iMode = MODE_IDLE;
    m_pAwaited = nullptr;
    // Only the confirmed message's own entry goes; a message shown straight away has none, and
    // the entries waiting in front of or behind it stay.
    if (pConfirmed)
        RemoveEntry(*pConfirmed);
}

// Links entry and record both ways; RemoveEntry and the destructor clear the record's side.
void IBISDialog::Append(IBISMessage& message, int iState)
{
    IBISMessageHandler& entry = m_Queue.emplace_back();
    entry.message = &message;
    entry.state = iState;
    message.pendingHandler = &entry;
}

void IBISDialog::RemoveEntry(const IBISMessage& message)
{
    const auto it = std::find_if(m_Queue.begin(), m_Queue.end(), [&message](const IBISMessageHandler& entry) {
        return entry.message == &message;
    });
    if (it == m_Queue.end())
        return;
    // Clears the due mark of -1; left in place, it would let a delayed message skip its delay the
    // next time.
    it->message->delayTimer = 0.0f;
    it->message->pendingHandler = nullptr;
    m_Queue.erase(it);
}

IBISMessageHandler* IBISDialog::FindEntry(int iCode)
{
    for (IBISMessageHandler& entry : m_Queue)
        if (entry.message->code == iCode)
            return &entry;
    return nullptr;
}

// The message is shown at once but also queued, so ENTER removes it like other entries.
// MODE_CONFIRM is set after ShowText, which works only from idle, and it keeps UpdateQueue away
// from the new entry.
void IBISDialog::ShowStartMessage()
{
    IBISMessage* pMessage = FindCatalogueMessage(START_MESSAGE_CODE);
    if (!pMessage)
        return;
    ShowText(ENDLESS, DISPATCHER_COLOR, FormatMessage(pMessage->message));
    Append(*pMessage, IBISMessageHandler::STATE_NEW);
    if (!pMessage->sound.empty())
        VoiceManager::PlayVoice(pMessage->sound.c_str());
    PlayEffect(INCOMING_SOUND);
    m_iMode = MODE_CONFIRM;
    m_pAwaited = pMessage;
}

std::string IBISDialog::FormatMessage(const std::string& text) const
{
    // The "$" stands for the number of the player's vehicle; vehicles carry no number yet.
    std::string formatted = text;
    // Only the first "$" is removed, and the spaces around it stay.
    if (const size_t iAt = formatted.find('$'); iAt != std::string::npos)
        formatted.erase(iAt, 1);
    return formatted;
}

// Gives an empty string while the device's string table is not loaded.
std::string IBISDialog::String(const char* szKey) const
{
    const TiXmlDocument* pStrings = VehicleManager::Instance().m_pIBISStrings.get();
    return pStrings ? StringTable::GetString(*pStrings, szKey) : std::string();
}

void IBISDialog::PlayVoice(const std::string& file) const
{
    VSoundObject* pSound = CreateSound(file.c_str(), VOICE_RESOURCE_FLAGS, VSoundManager::GROUP_VOICE);
    const auto* pMonitor = dynamic_cast<const MonitorGUIContext*>(GetContext());
    VisBaseEntity_cl* pOwner = pMonitor ? pMonitor->GetOwner() : nullptr;
    // Without a monitor that has an owner, the sound has been created but stays unattached and
    // keeps its own fade distances.
    if (!pSound || !pOwner)
        return;
    const float origin[3] = {0, 0, 0};
    pSound->AttachToEntity(pOwner, origin);
    pSound->SetFadeDistances(VOICE_FADE_MIN, VOICE_FADE_MAX);
}
