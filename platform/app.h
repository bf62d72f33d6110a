// The application around the game: quitting, web addresses, quality levels.
#pragma once

#include <string>

namespace ws::App {
void Quit();
bool quitRequested();
// Opens an http or https address in the system's browser; anything else is refused.
bool OpenURL(const std::string& url);
int qualityLevel();
void SetQualityLevel(int level);  // 0, 1 or 2
bool isHeadless();
// The folder where saved data, logs and screenshots live.
std::string dataDir();
}  // namespace ws::App
