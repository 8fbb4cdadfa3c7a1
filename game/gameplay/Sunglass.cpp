/*
 * Reads the sunglasses catalogue from its XML file and appends one Sunglass record per entry to a
 * list the caller owns.
 */
#include "game/gameplay/Sunglass.h"

#include "engine/base/XMLHelper.h"

#include <tinyxml.h>

namespace {

constexpr const char* SUNGLASS_CATALOGUE = "Strings\\Sunglasses.xml";

} // namespace

// The list isn't cleared first, so a second load into the same list gives every pair twice.
void LoadSunglassCatalogue(std::vector<Sunglass>& list)
{
    TiXmlDocument doc;
    if (!XMLHelper::LoadDocument(doc, SUNGLASS_CATALOGUE))
        return;
    for (TiXmlElement* e = doc.RootElement()->FirstChildElement("sunglass"); e;
         e = e->NextSiblingElement("sunglass")) {
        // A new record for each element starts from the struct's defaults, so nothing carries over
        // from the pair before it.
        Sunglass pair;
        XMLHelper::Exchange_VString(e, "model", pair.model, false);
        XMLHelper::Exchange_VString(e, "desc", pair.desc, false);
        XMLHelper::Exchange_Float(e, "price", pair.price, false);
        XMLHelper::Exchange_Int(e, "rendermode", pair.rendermode, false);
        list.push_back(pair);
    }
}
