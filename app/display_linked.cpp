#include "app/display.h"
#include "app/windowed.h"
#include "engine/audio/openal_output.h"
#include "engine/render/renderer.h"

namespace wsapp {

const DisplayCalls& LinkedDisplay() {
    static const DisplayCalls calls{
        .runWindowed = &RunWindowed,
        .renderOffscreen = &ws::RenderOffscreen,
        .writePng = &ws::WritePng,
        .installSoundDevice = [](ws::Engine& e) { ws::InstallSoundDevice(e); },
        .startRecording = &ws::StartRecording,
    };
    return calls;
}

}  // namespace wsapp

#ifdef WS_DISPLAY_MODULE
// The module's one entry point, looked up by name when the program loads it.
extern "C" __attribute__((visibility("default"))) const wsapp::DisplayCalls* wingshot_display() {
    return &wsapp::LinkedDisplay();
}
#endif
