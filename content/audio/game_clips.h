// The game's sounds, made in code: gunshots and gun mechanics, explosions, the bow, birds, the
// dog, the hunter's steps and voice, the interface, props and the music. RegisterGameClips()
// lets the current engine's asset registry make each clip the first time its name
// (clip_names.h) is asked for; a clip is made once per process and shared by every engine,
// so start-up pays only for the sounds a scene uses, once.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/audio.h"

namespace ws::clips {

struct ClipInfo {
    const char* name;
    bool loop;  // made to play with `loop` set: its end runs on into its start
};

// Every clip the game has, in a fixed order.
const std::vector<ClipInfo>& Catalogue();

// Makes a clip afresh; null for a name that is not in the catalogue.
std::shared_ptr<AudioClip> Synthesise(std::string_view name);

// Adds the game's clips to the asset registry ("AudioClip" kind), made on first use. With
// `makeNow`, every clip is made at once (a loading screen can pay for them up front).
void RegisterGameClips(bool makeNow = false);

// Starts making every clip on threads of its own, so that a game's start-up does not wait
// for them one after the other; a clip asked for before it is done is waited for.
void PrefetchGameClips();

}  // namespace ws::clips
