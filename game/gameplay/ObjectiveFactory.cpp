/*
 * Fills a schedule from an XML timetable: the general record first, then the start times, then the
 * stops in document order. Words become kinds through tables of member pointers, and each stop is
 * matched by waypoint ID to a bus stop in the component manager. The network's stops must
 * therefore be registered before a timetable is loaded.
 */
#include "game/gameplay/ObjectiveFactory.h"

#include "engine/base/VMessageLog.h"
#include "engine/base/XMLHelper.h"
#include "game/gameplay/BusStopProperty.h"
#include "game/gameplay/ComponentManager.h"
#include "game/gameplay/Schedule.h"

#include <string>
#include <tinyxml.h>

namespace {

// A word of the "General" record and the kind it gives; any other word, or none, gives the
// fallback. Words match exactly, capitals included.
struct WordKind
{
    const char* szWord;
    int iKind;
};

// Ties an attribute to the schedule field it sets. Unused word slots stay null.
struct WordAttribute
{
    const char* szAttribute;
    WordKind words[3];
    int iFallback;
    int Schedule::*pField;
};

// "Trolley Bus" gives VEHICLE_TROLLEY_BUS, while "bus" in small letters matches nothing and gives
// the fallback, VEHICLE_CABLE_CAR.
const WordAttribute WORD_ATTRIBUTES[] = {
    {"Route",
     {{"Cross Town", Schedule::ROUTE_CROSS_TOWN}, {"Express", Schedule::ROUTE_EXPRESS}},
     Schedule::ROUTE_CITY,
     &Schedule::m_iRoute},
    {"Vehicle",
     {{"Bus", Schedule::VEHICLE_BUS},
      {"Trolley Bus", Schedule::VEHICLE_TROLLEY_BUS},
      {"Street Car", Schedule::VEHICLE_STREETCAR}},
     Schedule::VEHICLE_CABLE_CAR,
     &Schedule::m_iVehicle},
    {"Daytime",
     {{"Day", Schedule::DAYTIME_DAY}, {"Night", Schedule::DAYTIME_NIGHT}},
     Schedule::DAYTIME_NEITHER,
     &Schedule::m_iDaytime},
};

const struct
{
    const char* szAttribute;
    std::string Schedule::*pField;
} TEXT_ATTRIBUTES[] = {
    {"StartName", &Schedule::m_szStartName},
    {"DestinationName", &Schedule::m_szDestinationName},
    {"MapFile", &Schedule::m_szMapFile},
    {"NextScheduleFile", &Schedule::m_szNextScheduleFile},
};

int KindOf(const WordAttribute& attribute, const std::string& word)
{
    // The null test skips unused slots, as a string must not be compared with a null pointer.
    for (const WordKind& kind : attribute.words)
        if (kind.szWord && word == kind.szWord)
            return kind.iKind;
    return attribute.iFallback;
}

void ReadGeneral(TiXmlElement* pGeneral, Schedule& schedule)
{
    // Without a "General" element the schedule keeps the values it came with, and the fallbacks
    // aren't applied either.
    if (!pGeneral)
        return;
    for (const WordAttribute& attribute : WORD_ATTRIBUTES) {
        // Declared inside the loop so that one attribute's word can't carry over to the next.
        std::string word;
        XMLHelper::Exchange_VString(pGeneral, attribute.szAttribute, word, false);
        schedule.*attribute.pField = KindOf(attribute, word);
    }
    XMLHelper::Exchange_Int(pGeneral, "LineNumber", schedule.m_iLineNumber, false);
    XMLHelper::Exchange_Int(pGeneral, "TourID", schedule.m_iTourID, false);
    for (const auto& text : TEXT_ATTRIBUTES)
        XMLHelper::Exchange_VString(pGeneral, text.szAttribute, schedule.*text.pField, false);
}

// Searches in the collection's order, so the first of two stops with the same ID wins.
BusStopProperty* FindStop(int iWaypoint)
{
    for (BusStopProperty* pStop : ComponentManager::Instance().m_BusStops)
        if (pStop && pStop->m_iWaypointID == iWaypoint)
            return pStop;
    return nullptr;
}

} // namespace

bool ObjectiveFactory::LoadSchedule(const char* szPath, Schedule& schedule)
{
    const std::string path = szPath ? szPath : "";
    TiXmlDocument doc;
    std::string why;
    if (!XMLHelper::LoadDocument(doc, path, &why)) {
        VMessageLog::SystemMessage("ObjectiveFactory - cannot open: %s", path.c_str());
        VMessageLog::Warning("ObjectiveFactory - %s: %s", path.c_str(), why.c_str());
        return false;
    }
    TiXmlElement* pRoot = doc.RootElement();
    ReadGeneral(pRoot->FirstChildElement("General"), schedule);
    // One variable carries the last value read into the next element that lacks it: a stop
    // without a travel time takes the previous stop's, the first one the last start time's.
    float fTravelTime = 0.0f;
    for (TiXmlElement* pTime = pRoot->FirstChildElement("Time"); pTime;
         pTime = pTime->NextSiblingElement("Time")) {
        // With start times 8 and 9.5, fTravelTime leaves this loop as 9.5, and a first stop
        // without a travel time gets that.
        XMLHelper::Exchange_Float(pTime, "value", fTravelTime, false);
        schedule.AddStartTime(fTravelTime);
    }
    // ID and price carry over between nodes too: a node without a price takes the previous one's,
    // and the first starts from 0. A first node without an ID is looked up as -1.
    int iWaypoint = -1;
    float fPrice = 0.0f;
    for (TiXmlElement* pNode = pRoot->FirstChildElement("Node"); pNode;
         pNode = pNode->NextSiblingElement("Node")) {
        XMLHelper::Exchange_Int(pNode, "ID", iWaypoint, false);
        XMLHelper::Exchange_Float(pNode, "TravelTime", fTravelTime, false);
        XMLHelper::Exchange_Float(pNode, "Price", fPrice, false);
        BusStopProperty* pStop = FindStop(iWaypoint);
        // One unknown stop rejects the whole timetable. The start times and stops added so far
        // remain in the schedule, so the caller shouldn't run it after a false result.
        if (!pStop) {
            VMessageLog::Warning("ObjectiveFactory - %s: no bus stop of the network has the id %d; the "
                                 "timetable is left out",
                                 path.c_str(), iWaypoint);
            return false;
        }
        schedule.AddWaypoint(iWaypoint, fTravelTime, pStop, fPrice);
    }
    // Set at the end, so a schedule whose loading failed doesn't receive the path as its name.
    schedule.m_szName = path;
    return true;
}
