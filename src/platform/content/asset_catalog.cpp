/*
 * Fills a table for each kind of asset from its own subfolder and answers lookups by kind and
 * name. Sounds, picture sprites, animators and models are named after their path below that
 * subfolder; materials and listed sprites get their names from inside JSON files. A broken file or
 * entry adds a fault and loading moves on to the next. References in other JSON go through
 * resolve, which returns the asset or throws a description of what is wrong.
 */
#include "platform/content/asset_catalog.h"

#include <variant>

#include "platform/content/animator_controller_reader.h"
#include "platform/content/json_document.h"
#include "platform/content/model_reader.h"
#include "platform/content/reported_fault.h"
#include "platform/reflect/similar_name.h"
#include "platform/content/wav_file.h"

namespace fw {

namespace {

// Reads a model's file when it is first drawn, its faults as text.
Model::Reader readerOf(const ContentFolder& folder, const std::filesystem::path& file) {
    // Folder and file are captured by copy because the reader runs later, when the caller's
    // references may be gone.
    return [folder, file](std::vector<std::string>& found) {
        FaultList faults;
        std::optional<ModelShape> shape = ModelReader::read(folder, file, faults);
        for (const ContentFault& fault : faults.faults()) found.push_back(fault.text());
        // A model that cannot be read becomes an empty shape, and its faults travel back as text
        // through the argument.
        return shape ? std::move(*shape) : ModelShape{};
    };
}

}  // namespace

void AssetCatalog::load(const ContentFolder& folder, Reading reading, FaultList& faults) {
    // A full reading decodes every picture it checks; otherwise the check stops at the chunks.
    const auto pictures =
        reading == Reading::Everything ? PictureCheck::Depth::Decoded : PictureCheck::Depth::Chunks;
    loadSounds(folder, faults);
    loadSprites(folder, pictures, faults);
    loadAnimators(folder, faults);
    loadMaterials(folder, pictures, faults);
    loadModels(folder, reading, faults);
}

// The result carries no type, so the caller has to cast it to the one belonging to the kind it
// asked for. An unknown kind gives null just as an unknown name does.
const void* AssetCatalog::find(std::string_view kind, std::string_view name) const {
    if (kind == "sound") return sound(name);
    if (kind == "sprite") return sprite(name);
    if (kind == "animator") return animator(name);
    if (kind == "material") return material(name);
    if (kind == "model") return model(name);
    return nullptr;
}

const void* AssetCatalog::resolve(std::string_view kind, const nlohmann::json& reference) const {
    if (!reference.is_string()) throw FieldError("the name of a " + std::string(kind), jsonKind(reference));
    const std::string& name = reference.get_ref<const std::string&>();
    const void* found = find(kind, name);
    if (found) return found;
    // The asset's file exists but was already reported as faulty, so a different exception is
    // thrown in place of a misleading message that there is no such asset. A faulty
    // animators/door.json, for example, leaves "animator/door" in this set.
    if (broken_.contains(std::string(kind) + "/" + name)) throw ReportedFault();
    // For a missing sound "dor" this expects a sound from sounds/ and reports no sound "dor",
    // followed by any similar name.
    throw FieldError("a " + std::string(kind) + " from " + folderOf(kind),
                     "no " + std::string(kind) + " \"" + name + "\"" + didYouMean(name, namesOf(kind)));
}

std::vector<std::string_view> AssetCatalog::namesOf(std::string_view kind) const {
    std::vector<std::string_view> names;
    const auto add = [&](const auto& assets) {
        // The views point into the keys of the tables, so they last only as long as those entries.
        for (const auto& [name, asset] : assets) names.push_back(name);
    };
    if (kind == "sound") add(sounds_);
    if (kind == "sprite") add(sprites_);
    if (kind == "animator") add(animators_);
    if (kind == "material") add(materials_);
    return names;
}

std::string AssetCatalog::folderOf(std::string_view kind) {
    return std::string(kind) + "s/";
}

std::string AssetCatalog::assetName(const ContentFolder& folder, const std::filesystem::path& file,
                                    std::string_view subfolder) {
    // The file sounds/doors/open.wav becomes "doors/open", with forward slashes on every platform,
    // so names in content files are portable.
    std::filesystem::path below = file.lexically_relative(folder.root() / subfolder);
    return below.replace_extension().generic_string();
}

void AssetCatalog::loadSounds(const ContentFolder& folder, FaultList& faults) {
    for (const auto& file : folder.files("sounds", ".wav", faults)) {
        const auto header = WavFile::read(file);
        // Reading gives either the header or a text saying what is wrong with the file.
        if (const auto* problem = std::get_if<std::string>(&header)) {
            faults.add({folder.relative(file), "", "a PCM WAV file", *problem});
            continue;
        }
        const std::string name = assetName(folder, file, "sounds");
        sounds_[name] = AudioClip{name, std::get<WavFile>(header).seconds(), folder.relative(file)};
    }
}

void AssetCatalog::loadSprites(const ContentFolder& folder, PictureCheck::Depth depth, FaultList& faults) {
    PictureCheck pictures(folder, depth);
    for (const auto& file : folder.files("sprites", ".png", faults)) {
        const std::string name = assetName(folder, file, "sprites");
        if (const auto broken = pictures.problem(folder.root(), folder.relative(file))) {
            faults.add({folder.relative(file), "", broken->expected, broken->found});
            continue;
        }
        addSprite(Sprite{name, folder.relative(file)}, folder.relative(file), "", faults);
    }
    // Lists come after pictures, so when both use a name the picture is kept and the list entry is
    // the one reported.
    for (const auto& file : folder.files("sprites", ".json", faults)) loadSpriteList(folder, file, faults);
}

// A sprite list is a JSON array of names, for pictures the renderer draws without an image file.
void AssetCatalog::loadSpriteList(const ContentFolder& folder, const std::filesystem::path& file,
                                  FaultList& faults) {
    const auto document = JsonDocument::read(folder, file, faults);
    if (!document) return;
    if (!document->root.is_array()) {
        faults.add({document->file, "", "a list of sprite names", jsonKind(document->root)});
        return;
    }
    for (std::size_t i = 0; i < document->root.size(); ++i) {
        const nlohmann::json& item = document->root[i];
        // Points at the item within the list, "/0" being the first.
        const std::string pointer = "/" + std::to_string(i);
        if (!item.is_string() || item.get_ref<const std::string&>().empty()) {
            faults.add({document->file, pointer, "a sprite name", jsonKind(item)});
            continue;
        }
        // The empty file marks a sprite that has no picture of its own.
        addSprite(Sprite{item.get<std::string>(), ""}, document->file, pointer, faults);
    }
    document->placeFaults(faults);
}

void AssetCatalog::addSprite(Sprite sprite, const std::string& file, const std::string& pointer,
                             FaultList& faults) {
    // The first sprite of a name stays; a later one is reported and dropped.
    if (sprites_.contains(sprite.name)) {
        faults.add({file, pointer, "a sprite name not used before", "\"" + sprite.name + "\" again"});
        return;
    }
    // The key needs its own copy, because the sprite is moved into the entry and takes its name
    // along.
    std::string name = sprite.name;
    sprites_.emplace(std::move(name), std::move(sprite));
}

void AssetCatalog::loadAnimators(const ContentFolder& folder, FaultList& faults) {
    for (const auto& file : folder.files("animators", ".json", faults)) {
        const auto document = JsonDocument::read(folder, file, faults);
        if (!document) continue;
        const std::string name = assetName(folder, file, "animators");
        if (auto controller = AnimatorControllerReader::read(*document, name, faults)) {
            animators_.emplace(name, std::move(*controller));
        } else {
            // Remembered so that resolve can tell a faulty animator from one that does not exist.
            broken_.insert("animator/" + name);
        }
        document->placeFaults(faults);
    }
}

void AssetCatalog::loadMaterials(const ContentFolder& folder, PictureCheck::Depth depth, FaultList& faults) {
    PictureCheck pictures(folder, depth);
    for (const auto& file : folder.files("materials", ".json", faults)) {
        const auto document = JsonDocument::read(folder, file, faults);
        if (!document) continue;
        // Checked before the loop, which takes each key of the object as a material's name.
        if (!document->root.is_object()) {
            faults.add({document->file, "", "an object of named materials", jsonKind(document->root)});
            continue;
        }
        for (const auto& [name, definition] : document->root.items())
            addMaterial(name, definition, document->file, pictures, faults);
        document->placeFaults(faults);
    }
}

void AssetCatalog::addMaterial(const std::string& name, const nlohmann::json& definition,
                               const std::string& file, PictureCheck& pictures, FaultList& faults) {
    const std::string pointer = "/" + name;
    if (materials_.contains(name)) {
        faults.add({file, pointer, "a material name not used before", "\"" + name + "\" again"});
        return;
    }
    if (!definition.is_object()) {
        faults.add({file, pointer, "a material ({\"color\": [r, g, b, a], \"texture\": file})",
                    jsonKind(definition)});
        return;
    }
    Material material{name};
    for (const auto& [key, value] : definition.items()) {
        // Caught per key, so a wrong color is reported at its own place, such as "/stone/color",
        // and the texture is still read.
        try {
            if (key == "color") {
                FieldCodec<glm::vec4>::read(value, material.color, nullptr);
            } else if (key == "texture") {
                FieldCodec<std::string>::read(value, material.texture, nullptr);
                // Named from the content folder, and drawn from the first frame that shows it.
                if (const auto broken = pictures.problem(pictures.root(), material.texture))
                    throw FieldError(broken->expected, broken->found);
            } else {
                throw FieldError("color or texture", "\"" + key + "\"");
            }
        } catch (const FieldError& wrong) {
            faults.add({file, pointer + "/" + key, wrong.expected(), wrong.found()});
        }
    }
    // Added even when some of its keys were wrong, so that objects using it do not cause a second
    // fault about a missing material.
    materials_.emplace(name, std::move(material));
}

void AssetCatalog::loadModels(const ContentFolder& folder, Reading reading, FaultList& faults) {
    for (const auto& file : folder.files("models", ".gltf", faults)) {
        const std::string name = assetName(folder, file, "models");
        // For a launch only the reader is stored, which puts off both the cost and any faults of
        // the file until the model is first drawn. Otherwise the file is read now, and a model
        // that fails is left out.
        if (reading == Reading::ForALaunch) {
            // The first name is the table's key, the second goes to the model itself.
            models_.try_emplace(name, name, folder.relative(file), readerOf(folder, file));
        } else if (auto shape = ModelReader::read(folder, file, faults)) {
            models_.try_emplace(name, name, folder.relative(file), std::move(*shape));
        }
    }
}

}  // namespace fw
