// Assets by name: clips, meshes, materials, sprites, animator set-ups. Modules register what
// they make at start-up, or a provider that makes an asset the first time its name is asked
// for; scene files and game code then find them by kind and name.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/reflect.h"

namespace ws::Assets {

using Provider = std::function<std::shared_ptr<Asset>(const std::string& name)>;

// Registers (or replaces) an asset; an asset with no name of its own takes `name`.
void Register(const std::string& kind, const std::string& name, std::shared_ptr<Asset> asset);
// Asked, in the order added, for names that are not registered; a made asset is kept, so
// every later lookup of that name returns the same one.
void AddProvider(const std::string& kind, Provider provider);
// The asset of a kind by name, or null.
std::shared_ptr<Asset> Find(const std::string& kind, const std::string& name);

template <typename T>
std::shared_ptr<T> Find(const std::string& name) {
    return std::dynamic_pointer_cast<T>(Find(T::kAssetKind, name));
}

}  // namespace ws::Assets
