// Every component record a vehicle type's data has ever made. Vehicles keep pointers to the records
// of their type, and the console's reload unloads and reads the type again while they live: so a
// record is never freed before its data is, and a reload refills the records it made before.
#pragma once

#include "game/vehicles/data/VehicleComponentData.h"

#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

class VehicleComponentPool
{
public:
    // A record of class T at its construction values: a spare one of the same class and tag when
    // there is one (the earlier load's n-th record of a kind becomes this load's n-th), else a new one.
    template <class T, class... Args> T& Take(Args&&... args)
    {
        T fresh(std::forward<Args>(args)...);
        for (Entry& entry : m_entries) {
            VehicleComponentData& record = *entry.record;
            if (entry.bInUse || typeid(record) != typeid(T) || record.tag != fresh.tag)
                continue;
            entry.bInUse = true;
            return static_cast<T&>(record) = std::move(fresh);
        }
        auto record = std::make_unique<T>(std::move(fresh));
        T& taken = *record;
        m_entries.push_back({std::move(record), true});
        return taken;
    }

    // Every record becomes spare; none is freed.
    void ReleaseAll()
    {
        for (Entry& entry : m_entries)
            entry.bInUse = false;
    }

private:
    struct Entry
    {
        std::unique_ptr<VehicleComponentData> record;
        bool bInUse;
    };
    std::vector<Entry> m_entries;
};
