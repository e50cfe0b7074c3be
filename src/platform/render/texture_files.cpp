#include "platform/render/texture_files.h"

#include <SDL_image.h>

namespace fw {

const GlTexture* TextureFiles::get(const std::string& file) {
    if (file.empty()) return nullptr;
    auto found = textures_.find(file);
    if (found == textures_.end()) {
        GlTexture texture;
        if (SDL_Surface* loaded = IMG_Load((root_ / file).string().c_str())) {
            texture = GlTexture(*loaded);
            SDL_FreeSurface(loaded);
        }
        found = textures_.emplace(file, std::move(texture)).first;
    }
    return found->second ? &found->second : nullptr;
}

}  // namespace fw
