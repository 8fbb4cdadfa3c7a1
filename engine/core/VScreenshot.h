// Screenshots with automatic names ("Screenshot_000.jpg", ...) in the output directory.
#pragma once

#include <string>

class VScreenshot
{
public:
    static void SetJpegQuality(int iQuality);
    static int GetJpegQuality();
    // The path written, or empty when the picture could not be saved.
    static std::string Save();
};
