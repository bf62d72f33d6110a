// Sound through OpenAL Soft. The output follows the frames the AudioSystem hands it: each
// engine voice gets an OpenAL source that starts, moves, re-seeks and stops to match. The
// distance fall-off and the blend between a flat (2D) and a placed (3D) sound are worked out
// here, so OpenAL only pans; the listener is wherever the enabled AudioListener stands.
//
// Three ways in: a real device for the game, a loopback device whose mix goes to a callback
// (tests), and a recording that writes the mix into a WAV file (--record-audio).
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/audio_system.h"

namespace ws {

// Opens a sound device (the system's default when `device` is empty). Null, with `error`
// saying why, when there is none or it cannot play.
std::unique_ptr<AudioOutput> OpenSoundDevice(const std::string& device, std::string* error);

// The game's sound: the device when it opens, otherwise one log line and the null output,
// with which the game runs the same. A device lost later logs one line and falls silent.
AudioSystem& InstallSoundDevice(Engine& engine, const std::string& device = {});

// Receives the mix: `frames` stereo frames, interleaved left/right, 16-bit.
using MixSink = std::function<void(const short* samples, size_t frames)>;

// An output that mixes on OpenAL Soft's loopback device instead of a sound card: every frame
// it renders the time since the last one (on the engine's real clock, which is the simulated
// clock headless) and hands it to `sink`. Null, with `error`, when the library lacks it.
std::unique_ptr<AudioOutput> OpenLoopback(int sampleRate, MixSink sink, std::string* error);

// Replaces the engine's audio output with a loopback recording into `wavPath` (44.1 kHz,
// 16-bit stereo). The file is a complete WAV after every frame and is closed when the output
// is replaced or the engine ends. False, with `error`, when the file or the loopback device
// cannot be opened; the output is left as it was.
bool StartRecording(Engine& engine, const std::string& wavPath, std::string* error);

}  // namespace ws
