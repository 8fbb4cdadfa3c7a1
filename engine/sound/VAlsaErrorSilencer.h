// While one lives, ALSA's own error lines stay off the terminal. On a machine without a sound
// card OpenAL's ALSA output makes ALSA print a screenful of configuration errors before the
// device fails to open, and the sound layer says in one line what that means for the game.
// Where ALSA is not installed there is nothing to silence, and it does nothing.
#pragma once

#include "engine/base/VDynamicLibrary.h"

class VAlsaErrorSilencer
{
public:
    VAlsaErrorSilencer();
    ~VAlsaErrorSilencer(); // ALSA's own handler comes back
    VAlsaErrorSilencer(const VAlsaErrorSilencer&) = delete;
    VAlsaErrorSilencer& operator=(const VAlsaErrorSilencer&) = delete;

private:
    // ALSA's snd_lib_error_handler_t; null stands for ALSA's own.
    using ErrorHandler = void (*)(const char* szFile, int iLine, const char* szFunction, int iError,
                                  const char* szFormat, ...);
    void SetHandler(ErrorHandler handler);

    VDynamicLibrary m_alsa;
};
