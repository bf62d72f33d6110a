// The engine's table behind ws::Assets: registered assets and lazy providers, per engine,
// so tests that make their own engine never see each other's assets.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "platform/assets.h"

namespace ws::scene {

class AssetRegistry final : public Subsystem {
public:
    // The engine's registry, added on first use.
    static AssetRegistry& Of(Engine& engine);

    void Register(const std::string& kind, const std::string& name, std::shared_ptr<Asset> a);
    void AddProvider(const std::string& kind, Assets::Provider p);
    std::shared_ptr<Asset> Find(const std::string& kind, const std::string& name);

private:
    // By kind, then by name: a look-up copies neither.
    std::map<std::string, std::unordered_map<std::string, std::shared_ptr<Asset>>, std::less<>> assets_;
    std::map<std::string, std::vector<Assets::Provider>, std::less<>> providers_;
};

}  // namespace ws::scene
