// The browser page the WebAssembly build runs in: the frame loop the browser drives, the save
// folder kept in the browser's storage, and what the page's own script is told. Only the
// browser build has it (engine/window/web_page.cpp is compiled with emscripten alone).
#pragma once

#include <functional>
#include <utility>

namespace ws::web {

// The save folder, on the browser's persistent storage (IndexedDB). The page mounts it and
// reads it back from storage before the game starts.
inline constexpr const char* kSaveDir = "/saves";
// Where the packaged content and fonts appear in the build's file system.
inline constexpr const char* kContentDir = "/content";
inline constexpr const char* kFontDir = "/fonts";

// Settings for the page that must be in place before the window opens (touch comes as touch,
// not also as a mouse).
void PreparePage();

// The page's size in CSS pixels (width, height): the size the window opens at.
std::pair<int, int> PageSize();

// Hands the frame loop to the browser: `frame` runs once per display frame (the page's
// animation frames) for as long as the page is open. Does not return.
[[noreturn]] void RunFrames(std::function<void()> frame);

// Writes the save folder to storage. Writes are asynchronous; a request made while one is
// under way is carried out after it, so the last state always reaches storage.
void PersistSaves();

// Tells the page the game is up (it hides its loading bar).
void ReportStarted();

// Tells the page the game could not start, in words for the player.
void ReportFailure(const char* message);

}  // namespace ws::web
