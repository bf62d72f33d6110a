// OpenAL's headers for the audio module. OpenAL Soft (the desktop) declares its extensions in
// <AL/alext.h>; emscripten's OpenAL (the browser build) has no such header and none of those
// extensions, so their names are declared here and the extensions are found missing at run
// time, as on any OpenAL without them.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#else
#define ALC_CONNECTED 0x313
#define ALC_FORMAT_CHANNELS_SOFT 0x1990
#define ALC_FORMAT_TYPE_SOFT 0x1991
#define ALC_SHORT_SOFT 0x1402
#define ALC_STEREO_SOFT 0x1501
typedef ALCdevice* (*LPALCLOOPBACKOPENDEVICESOFT)(const ALCchar*);
typedef ALCboolean (*LPALCISRENDERFORMATSUPPORTEDSOFT)(ALCdevice*, ALCsizei, ALCenum, ALCenum);
typedef void (*LPALCRENDERSAMPLESSOFT)(ALCdevice*, ALCvoid*, ALCsizei);
#endif
