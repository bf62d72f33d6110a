// Pictures out of the renderer: PNG files, their names, and the one-frame offscreen render
// behind `--screenshot`.
#include <stb_image_write.h>

#include <ctime>
#include <filesystem>

#include "engine/render/renderer.h"
#include "engine/window/window.h"

namespace ws {

bool WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height,
              std::string* error) {
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        if (error) *error = "no picture to write to " + path;
        return false;
    }
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        if (error) *error = "cannot write the picture " + path;
        return false;
    }
    return true;
}

std::string NextScreenshotPath(const std::string& folder) {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    std::string base = (folder.empty() ? std::string(".") : folder) + "/wingshot-" + stamp;
    std::string path = base + ".png";
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(path, ec); ++n) path = base + "-" + std::to_string(n) + ".png";
    return path;
}

bool RenderOffscreen(Engine& engine, int width, int height, const std::string& pngPath,
                     std::string* error) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        if (error) *error = "a screenshot needs a size between 1x1 and 16384x16384";
        return false;
    }
    // One offscreen context for the life of the process: later shots reuse it, and the GL
    // driver stays loaded to the end, where the leak checker can still tell its memory apart.
    static Window* context = new Window;
    if (!context->isOpen() && !context->OpenOffscreen(error)) return false;
    bool ok = false;
    {
        RenderSystem renderer(engine);
        if (renderer.Init(error)) {
            renderer.SetOutput(width, height, true);
            renderer.Render();
            ok = renderer.SaveScreenshot(pngPath, error);
        }
    }  // GL objects go before the next shot
    return ok;
}

}  // namespace ws
