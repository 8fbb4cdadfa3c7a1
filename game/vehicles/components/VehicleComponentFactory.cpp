/*
 * Looks up a record's tag in a fixed table and calls the maker function found there, which
 * constructs the matching class for the owner. The caller owns the result and must expect null,
 * which comes back both for an unknown tag and for a row without a maker. A new kind needs only
 * its row, with the maker template that suits its constructor.
 */
#include "game/vehicles/components/VehicleComponentFactory.h"

#include "game/vehicles/components/VehicleDoorComponent.h"
#include "game/vehicles/components/VehicleDriverDisplayComponent.h"
#include "game/vehicles/components/VehicleFareBoxComponent.h"
#include "game/vehicles/components/VehicleIBISComponent.h"
#include "game/vehicles/components/VehicleKneelingComponent.h"
#include "game/vehicles/components/VehicleLiftingComponent.h"
#include "game/vehicles/components/VehicleMatrixDisplayComponent.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace {

using Make = std::unique_ptr<VehicleComponent> (*)(const VehicleComponentData& data, VehicleBase& owner);

struct ComponentKind
{
    uint32_t tag;
    Make make; // null while the kind is not built
};

// For a kind that takes nothing from its record. The record stays in the parameter list, unnamed,
// so that the signature fits Make.
template <class T>
std::unique_ptr<VehicleComponent> MakeWithOwner(const VehicleComponentData&, VehicleBase& owner)
{
    return std::make_unique<T>(&owner);
}

// The kind's record, or null when a bare record carries its tag.
template <class T, class D>
std::unique_ptr<VehicleComponent> MakeWithData(const VehicleComponentData& data, VehicleBase& owner)
{
    // Casting the pointer yields null on a mismatch, where casting a reference would throw. The
    // component is made all the same, so its class has to cope with a null record, as the door
    // does in Init.
    return std::make_unique<T>(&owner, dynamic_cast<const D*>(&data));
}

using Tags = VehicleComponentData;
// The search takes the first row with the tag, so each tag should stand here once.
constexpr ComponentKind KINDS[] = {
    {Tags::TAG_DOOR, &MakeWithData<VehicleDoorComponent, VehicleDoorData>},
    {Tags::TAG_KNEELING, &MakeWithData<VehicleKneelingComponent, VehicleKneelingData>},
    {Tags::TAG_LIFTING, &MakeWithData<VehicleLiftingComponent, VehicleLiftingData>},
    {Tags::TAG_LIGHT, nullptr},
    {Tags::TAG_INDICATOR, nullptr},
    {Tags::TAG_HAZARD_LIGHT, nullptr},
    {Tags::TAG_SIGNAL_LIGHT, nullptr},
    {Tags::TAG_WIPER, nullptr},
    {Tags::TAG_MIRROR, nullptr},
    {Tags::TAG_DRIVER_WINDOW, nullptr},
    {Tags::TAG_ENGINE_COVER, nullptr},
    {Tags::TAG_STOP_SIGN, nullptr},
    {Tags::TAG_BOW_COLLECTOR, nullptr},
    {Tags::TAG_MATRIX_DISPLAY, &MakeWithData<VehicleMatrixDisplayComponent, VehicleMatrixDisplayData>},
    {Tags::TAG_DRIVER_DISPLAY, &MakeWithData<VehicleDriverDisplayComponent, VehicleDriverDisplayData>},
    {Tags::TAG_IBIS, &MakeWithData<VehicleIBISComponent, VehicleIBISData>},
    {Tags::TAG_FARE_BOX, &MakeWithOwner<VehicleFareBoxComponent>},
    {Tags::TAG_EXHAUST_GAS, nullptr},
};

} // namespace

std::unique_ptr<VehicleComponent> CreateVehicleComponent(const VehicleComponentData& data, VehicleBase& owner)
{
    const auto* pKind = std::find_if(std::begin(KINDS), std::end(KINDS),
                                     [&data](const ComponentKind& kind) { return kind.tag == data.tag; });
    // The end test must come before the row is read, and the maker test before the call.
    return pKind != std::end(KINDS) && pKind->make ? pKind->make(data, owner) : nullptr;
}
