#include "game/environment/VoiceCategory.h"

#include "engine/base/VRandom.h"
#include "engine/base/VStringUtil.h"

#include <utility>

VoiceCategory::VoiceCategory(std::string folder, int iCount) : m_sFolder(std::move(folder))
{
    for (int i = 1; i <= iCount; ++i)
        m_Files.push_back(VStringUtil::Format("%s%d.wav", m_sFolder.c_str(), i));
}

const char* VoiceCategory::GetRandomFile() const
{
    const int count = static_cast<int>(m_Files.size());
    if (count == 0)
        return nullptr;
    if (count == 1)
        return m_Files.front().c_str();
    // The game has always drawn among all but the last file, so of two lines the first is said.
    return m_Files[static_cast<size_t>(VRandom::Rand() % (count - 1))].c_str();
}
