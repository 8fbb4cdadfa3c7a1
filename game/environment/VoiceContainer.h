// One speaker of the voice catalogue (a passenger or one of the player's moods): its categories
// of lines in the order they were added.
#pragma once

#include "game/environment/VoiceCategory.h"

#include <string>
#include <utility>
#include <vector>

class VoiceContainer
{
public:
    explicit VoiceContainer(std::string name) : m_sName(std::move(name)) {}

    // Appends a category of the files 1 to iCount in the folder.
    void AddCategory(const std::string& folder, int iCount) { m_Categories.emplace_back(folder, iCount); }

    std::string m_sName;
    std::vector<VoiceCategory> m_Categories;
};
