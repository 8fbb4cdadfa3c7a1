// The input settings menu's binding rows by group and device column, and the rules between them:
// which rows conflict, and the steering pair whose controller binding is one axis for both.
#pragma once

#include "game/ui/InputControlElement.h"

#include <array>
#include <memory>
#include <vector>

class InputBindingRows
{
public:
    static constexpr int GROUPS = 5;
    static constexpr int COLUMNS = 2;
    using List = std::vector<std::unique_ptr<InputControlElement>>;

    InputControlElement& Add(const InputControlElement& element);
    void Clear();
    List& GetList(int iGroup, int iColumn) { return m_lists[iGroup * COLUMNS + iColumn]; }
    const List& GetList(int iGroup, int iColumn) const { return m_lists[iGroup * COLUMNS + iColumn]; }

    // The car group's positions of the two steering actions; -1 where there is none.
    void SetSteeringPair(int iLeft, int iRight);
    // The other steering row of the same column for a controller binding of one of them.
    InputControlElement* FindSteeringPartner(const InputControlElement& row);
    // Another row of the group, column 0 first, with the same device and code.
    InputControlElement* FindBindingInGroup(const InputControlElement& row, int iGroup,
                                            const InputControlElement* pExcluded = nullptr);
    // The first row that would fire at the same time as this one with the same input; the
    // steering partner is not one.
    InputControlElement* FindConflict(const InputControlElement& row);

private:
    std::array<List, GROUPS * COLUMNS> m_lists;
    int m_iSteerLeft = -1;
    int m_iSteerRight = -1;
};
