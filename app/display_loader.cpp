// The desktop program's way to the display module: loaded once, on the first ask, from the
// executable's own folder.
#include <dlfcn.h>

#include <filesystem>
#include <mutex>

#include "app/display.h"

namespace wsapp {

namespace {

constexpr const char* kModule = "wingshot-display.so";

struct Loaded {
    const DisplayCalls* calls = nullptr;
    std::string error;
};

Loaded Load() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::filesystem::path path = ec ? std::filesystem::path(kModule) : exe.parent_path() / kModule;
    // Every symbol now, so that a module that does not fit the program says so here and not
    // in the middle of a frame. It stays loaded until the end.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) return {nullptr, std::string("cannot load the display module: ") + dlerror()};
    using Entry = const DisplayCalls* (*)();
    auto entry = reinterpret_cast<Entry>(dlsym(module, "wingshot_display"));
    if (!entry) return {nullptr, path.string() + " is not the display module of this game"};
    return {entry(), {}};
}

}  // namespace

const DisplayCalls* Display(std::string* error) {
    static std::once_flag once;
    static Loaded loaded;
    std::call_once(once, [] { loaded = Load(); });
    if (!loaded.calls && error) *error = loaded.error;
    return loaded.calls;
}

}  // namespace wsapp
