#pragma once

#include "platform/content/path_resolver.h"

namespace fw {

class AssetCatalog;
class World;

// Resolves references in operation arguments at call time (button bindings, the runner's calls):
// absolute paths against the live scene, relative ones from an origin object when one is given, and
// assets from the content's catalog when one is given.
class WorldResolver : public PathResolver {
public:
    explicit WorldResolver(World& world, GameObject* origin = nullptr, const AssetCatalog* assets = nullptr);

    const void* asset(std::string_view kind, const nlohmann::json& reference) override;

private:
    GameObject* findAbsolute(std::string_view path) const override;

    World& world_;
    const AssetCatalog* assets_;
};

}  // namespace fw
