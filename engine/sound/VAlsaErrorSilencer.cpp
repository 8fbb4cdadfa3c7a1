#include "engine/sound/VAlsaErrorSilencer.h"

namespace {

void DropError(const char*, int, const char*, int, const char*, ...) {}

} // namespace

VAlsaErrorSilencer::VAlsaErrorSilencer()
{
    // The library OpenAL opens by this name, so its handler is the one ALSA calls for OpenAL.
    if (m_alsa.Load("libasound.so.2"))
        SetHandler(&DropError);
}

VAlsaErrorSilencer::~VAlsaErrorSilencer()
{
    SetHandler(nullptr);
}

void VAlsaErrorSilencer::SetHandler(ErrorHandler handler)
{
    using SetErrorHandler = int (*)(ErrorHandler);
    if (auto setHandler = reinterpret_cast<SetErrorHandler>(m_alsa.GetSymbol("snd_lib_error_set_handler")))
        setHandler(handler);
}
