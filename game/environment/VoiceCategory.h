// One category of a speaker's lines: the files 1.wav to n.wav of one folder.
#pragma once

#include <string>
#include <vector>

class VoiceCategory
{
public:
    // folder ends with a backslash; the files are numbered from 1 to iCount.
    VoiceCategory(std::string folder, int iCount);

    // A file of the category for a line to say: the only one, else one of all but the last
    // (drawn through VRandom); null when the category has none.
    const char* GetRandomFile() const;

    std::string m_sFolder;
    std::vector<std::string> m_Files; // file i at index i - 1
};
