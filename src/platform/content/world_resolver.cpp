/*
 * Gives PathResolver its live sources: absolute paths are looked up in the world, assets in a
 * catalog that may be absent.
 */
#include "platform/content/world_resolver.h"

#include "platform/content/asset_catalog.h"
#include "platform/world/world.h"

namespace fw {

WorldResolver::WorldResolver(World& world, GameObject* origin, const AssetCatalog* assets)
    : PathResolver(world.types()), world_(world), assets_(assets) {
    setOrigin(origin);
}

const void* WorldResolver::asset(std::string_view kind, const nlohmann::json& reference) {
    // Without a catalog an asset reference is an error, not a null result.
    if (!assets_)
        throw FieldError("a " + std::string(kind) + " where content is loaded", jsonKind(reference));
    return assets_->resolve(kind, reference);
}

GameObject* WorldResolver::findAbsolute(std::string_view path) const {
    return world_.findPath(path);
}

}  // namespace fw
