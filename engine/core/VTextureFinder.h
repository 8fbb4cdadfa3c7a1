// Finds the picture file behind a texture name as the scene and the game write it
// ("Sky\day_right.dds"): the exact file, else the first of .dds, .png, .tga and .jpg with the same
// stem in the data directories, since the data set ships PNG where the names say DDS.
#pragma once

#include <string>

class VTextureFinder
{
public:
    // The name of the file found, with its real extension; "" when none exists.
    static std::string FindTextureFile(const char* szName);
};
