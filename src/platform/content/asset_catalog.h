#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animator_controller.h"
#include "platform/audio/audio_clip.h"
#include "platform/content/content_folder.h"
#include "platform/content/fault_list.h"
#include "platform/content/picture_check.h"
#include "platform/render/material.h"
#include "platform/render/model.h"
#include "platform/ui/sprite.h"

namespace fw {

// The named assets of the content folder, owned for the whole run:
//   sounds/**.wav        sound clips, named by their path below sounds/ without ".wav" ("click")
//   sprites/**.png       sprites named the same way; sprites/**.json lists further sprite names
//   animators/**.json    animation controllers, named by their path below animators/ ("panel")
//   materials/**.json    materials: each file an object of named materials,
//                        {"shark_blue": {"color": [0.2, 0.4, 1, 1], "texture": "scales.png"}}
//   models/**.gltf       glTF 2.0 models, named by their path below models/ ("beasts/shark")
class AssetCatalog {
public:
    // A launch reads a model's file when it is first drawn and checks a PNG as far as its chunks; a
    // check of the whole folder reads every model and decodes every picture.
    enum class Reading { Everything, ForALaunch };
    void load(const ContentFolder& folder, Reading reading, FaultList& faults);

    const AudioClip* sound(std::string_view name) const { return find(sounds_, name); }
    const Sprite* sprite(std::string_view name) const { return find(sprites_, name); }
    const AnimatorController* animator(std::string_view name) const { return find(animators_, name); }
    const Material* material(std::string_view name) const { return find(materials_, name); }
    const Model* model(std::string_view name) const { return find(models_, name); }
    // By the kind a field asks for: "sound", "sprite", "animator", "material" or "model".
    const void* find(std::string_view kind, std::string_view name) const;
    // As find(), for a reference written in content; throws FieldError when there is no such asset
    // and ReportedFault when its file is broken (that file has the fault).
    const void* resolve(std::string_view kind, const nlohmann::json& reference) const;
    // The names of every asset of a kind.
    std::vector<std::string_view> namesOf(std::string_view kind) const;
    // "sounds/" for "sound": where assets of a kind live, for faults.
    static std::string folderOf(std::string_view kind);

    const std::map<std::string, AudioClip, std::less<>>& sounds() const { return sounds_; }
    const std::map<std::string, Sprite, std::less<>>& sprites() const { return sprites_; }
    const std::map<std::string, AnimatorController, std::less<>>& animators() const { return animators_; }
    const std::map<std::string, Model, std::less<>>& models() const { return models_; }

private:
    template <class T>
    static const T* find(const std::map<std::string, T, std::less<>>& assets, std::string_view name) {
        const auto found = assets.find(name);
        return found == assets.end() ? nullptr : &found->second;
    }
    static std::string assetName(const ContentFolder& folder, const std::filesystem::path& file,
                                 std::string_view subfolder);

    void loadSounds(const ContentFolder& folder, FaultList& faults);
    void loadSprites(const ContentFolder& folder, PictureCheck::Depth depth, FaultList& faults);
    void loadSpriteList(const ContentFolder& folder, const std::filesystem::path& file, FaultList& faults);
    void addSprite(Sprite sprite, const std::string& file, const std::string& pointer, FaultList& faults);
    void loadAnimators(const ContentFolder& folder, FaultList& faults);
    void loadMaterials(const ContentFolder& folder, PictureCheck::Depth depth, FaultList& faults);
    void addMaterial(const std::string& name, const nlohmann::json& definition, const std::string& file,
                     PictureCheck& pictures, FaultList& faults);
    void loadModels(const ContentFolder& folder, Reading reading, FaultList& faults);

    std::map<std::string, AudioClip, std::less<>> sounds_;
    std::map<std::string, Sprite, std::less<>> sprites_;
    std::map<std::string, AnimatorController, std::less<>> animators_;
    std::map<std::string, Material, std::less<>> materials_;
    std::map<std::string, Model, std::less<>> models_;
    std::set<std::string, std::less<>> broken_;  // "animator/panel": files that had faults
};

}  // namespace fw
