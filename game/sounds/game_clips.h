// The game's sounds, made in code: gunshots and gun mechanics, explosions, the bow, birds, the
// dog, the hunter's steps and voice, the interface, props and the music. RegisterGameClips()
// lets the current engine's asset registry hand out each clip by its name (clip_names.h). A
// clip's length is known at once; its samples are made the first time a sound device or a
// recording needs them, once per process, and shared by every engine. A silent headless run
// never makes any.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/audio.h"

namespace ws::clips {

struct ClipInfo {
    const char* name;
    bool loop;   // made to play with `loop` set: its end runs on into its start
    int frames;  // sample frames, at kRate
};

// Every clip the game has, in a fixed order.
const std::vector<ClipInfo>& Catalogue();

// Makes a clip afresh, at once, as long as its recipe makes it; null for a name that is not
// in the catalogue.
std::shared_ptr<AudioClip> Synthesise(std::string_view name);

// Adds the game's clips to the asset registry ("AudioClip" kind).
void RegisterGameClips();

// Starts making every clip's samples on worker threads, longest first, so that a game that
// plays sound finds them ready; a clip needed before its turn is made where it is needed.
void PrefetchGameClips();
// Stops the workers and returns when they are gone: each gives up the clip in hand at its
// next step. A clip left unmade is made whole where it is first needed. Once stopped, the
// workers never start again; the process's exit stops them too.
void StopPrefetch();

}  // namespace ws::clips
