/*
 * Keeps a table of assets by kind and name for each engine and fills it on demand. A look-up tries
 * the table first, then the kind's providers in the order they were added, and stores the first
 * asset found. The functions in Assets pass each call on to the current engine's registry.
 */
#include "engine/scene/asset_registry.h"

namespace ws {

namespace scene {

AssetRegistry& AssetRegistry::Of(Engine& engine) {
    if (auto* r = engine.Get<AssetRegistry>()) return *r;
    return *engine.Add(std::make_unique<AssetRegistry>());
}

void AssetRegistry::Register(const std::string& kind, const std::string& name,
                             std::shared_ptr<Asset> a) {
    // A name the asset already has is kept, even when it is registered under another.
    if (a && a->name.empty()) a->name = name;
    assets_[kind][name] = std::move(a);
}

void AssetRegistry::AddProvider(const std::string& kind, Assets::Provider p) {
    providers_[kind].push_back(std::move(p));
}

std::shared_ptr<Asset> AssetRegistry::Find(const std::string& kind, const std::string& name) {
    if (auto kit = assets_.find(kind); kit != assets_.end())
        if (auto it = kit->second.find(name); it != kit->second.end()) return it->second;
    auto pit = providers_.find(kind);
    if (pit == providers_.end()) return nullptr;
    for (auto& provider : pit->second) {
        // Only a found asset is stored; after a null from every provider, the next look-up asks
        // them all again.
        if (auto a = provider(name)) {
            Register(kind, name, a);
            return a;
        }
    }
    return nullptr;
}

}  // namespace scene

namespace Assets {

void Register(const std::string& kind, const std::string& name, std::shared_ptr<Asset> asset) {
    scene::AssetRegistry::Of(Engine::Require()).Register(kind, name, std::move(asset));
}

void AddProvider(const std::string& kind, Provider provider) {
    scene::AssetRegistry::Of(Engine::Require()).AddProvider(kind, std::move(provider));
}

std::shared_ptr<Asset> Find(const std::string& kind, const std::string& name) {
    return scene::AssetRegistry::Of(Engine::Require()).Find(kind, name);
}

}  // namespace Assets

}  // namespace ws
