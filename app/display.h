// What only a run that is seen or heard needs: the window, the renderer and the sound device.
// On the desktop they live in a module of their own beside the executable
// (wingshot-display.so), loaded the first time a run asks for one of them, so that a headless
// run never loads SDL, OpenGL, OpenAL or their dozens of libraries. Tests, benchmarks and the
// browser build have them linked in; the calls are the same.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/options.h"

namespace ws {
class Engine;
}

namespace wsapp {

struct DisplayCalls {
    int (*runWindowed)(const Options& o);
    bool (*renderOffscreen)(ws::Engine& e, int width, int height, const std::string& pngPath,
                            std::string* error);
    bool (*writePng)(const std::string& path, const std::vector<uint8_t>& rgba, int width,
                     int height, std::string* error);
    void (*installSoundDevice)(ws::Engine& e);
    bool (*startRecording)(ws::Engine& e, const std::string& wavPath, std::string* error);
};

// The calls, loading the module on the first ask. Null, with `error` in words for the user,
// when the module is missing or does not load.
const DisplayCalls* Display(std::string* error);

// The calls of what is linked into this program (the module's own table).
const DisplayCalls& LinkedDisplay();

}  // namespace wsapp
