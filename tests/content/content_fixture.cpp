/*
 * Writes small content folders to disk and registers the component types their files name. The
 * writers for text, sound and pictures create missing parent folders and replace a file that is
 * already there, so a test can lay down the good set with writeGoodContent and then spoil one file
 * of it. The files of that set refer to each other by name and have to be changed together. The
 * type registry is built once and shared by all callers.
 */
#include "content_fixture.h"

#include <cstdint>
#include <fstream>

#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/picture.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace content_test {

// These names are the keys JSON uses. Entry is not added to testTypes: it is reached only as a
// field of Holder.
void Entry::describe(fw::Registry<Entry>& r) {
    r.field("number", &Entry::number);
    r.field("object", &Entry::object);
}

// Only what JSON may set is listed; targetSetAtAwake, bumps and pinged are results the tests read
// and stay out. Bump takes no argument and Ping takes one object, which the cases about argument
// counts rely on.
void Holder::describe(fw::Registry<Holder>& r) {
    r.tags({"Popup"});
    r.field("count", &Holder::count);
    r.field("speed", &Holder::speed);
    r.field("target", &Holder::target);
    r.field("caption", &Holder::caption);
    r.field("any", &Holder::any);
    r.field("points", &Holder::points);
    r.field("sound", &Holder::sound);
    r.field("entry", &Holder::entry);
    r.operation("Bump", &Holder::Bump);
    r.operation("Ping", &Holder::Ping);
}

const fw::TypeRegistry& testTypes() {
    // Filled inside a lambda, so the registry can be const from the moment it exists.
    static const fw::TypeRegistry types = [] {
        fw::TypeRegistry filled;
        filled.add<fw::Text>();
        filled.add<fw::Image>();
        filled.add<fw::Button>();
        filled.add<fw::AudioSource>();
        filled.add<fw::Animator>();
        filled.add<fw::MeshRenderer>();
        filled.add<Holder>();
        return filled;
    }();
    return types;
}

ContentDir::ContentDir() {
    std::filesystem::create_directories(content());
}

void ContentDir::write(std::string_view relative, std::string_view text) const {
    const std::filesystem::path file = content() / relative;
    std::filesystem::create_directories(file.parent_path());
    // Binary mode keeps line ends as given, so sizes and columns expected by the tests hold on
    // every platform.
    std::ofstream(file, std::ios::binary) << text;
}

void ContentDir::remove(std::string_view relative) const {
    std::filesystem::remove(content() / relative);
}

namespace {

// Writes the lowest byte first, as WAV requires: 22050 is 0x5622, so with 4 bytes it becomes 22 56
// 00 00. More than 4 bytes would shift past the width of the value.
void put(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xff));
}

}  // namespace

void ContentDir::writeWav(std::string_view relative, float seconds, int sampleRate) const {
    const std::filesystem::path file = content() / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    // Whole samples of 2 bytes each, with a fraction cut off: 0.5 s at 11025 Hz is 5512 samples,
    // so 11024 bytes.
    const auto dataBytes = static_cast<std::uint32_t>(seconds * sampleRate) * 2;
    out << "RIFF";
    // The size counts what follows this field: 4 bytes of "WAVE", 24 of the format chunk and 8 of
    // the data chunk's header, then the samples.
    put(out, 36 + dataBytes, 4);
    out << "WAVEfmt ";
    put(out, 16, 4);
    put(out, 1, 2);  // PCM
    put(out, 1, 2);  // mono
    put(out, static_cast<std::uint32_t>(sampleRate), 4);
    // Bytes per second, then bytes per sample frame and bits per sample; they have to agree with
    // mono 16-bit.
    put(out, static_cast<std::uint32_t>(sampleRate) * 2, 4);
    put(out, 2, 2);
    put(out, 16, 2);
    out << "data";
    put(out, dataBytes, 4);
    for (std::uint32_t i = 0; i < dataBytes; ++i) out.put(0);
}

void ContentDir::writePicture(std::string_view relative, int width, int height) const {
    fw::Picture picture;
    picture.size = {width, height};
    // Four bytes per pixel, alpha included, so 4 by 4 takes 64 bytes. The casts come before the
    // multiplication so that it is not done in int.
    picture.rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 200);
    const std::filesystem::path file = content() / relative;
    std::filesystem::create_directories(file.parent_path());
    picture.savePng(file);
}

void ContentDir::writeGoodContent() const {
    write("build.json", R"({"scenes": [{"name": "Main", "file": "scenes/main.json"},
                                        {"name": "Other", "file": "scenes/other.json"}]})");
    // Paths take three forms: "Canvas/Panel" starts at the scene, "./A" at the object itself and
    // "../B" at its parent. The "./A" in the button's binding is seen from the target Manager, as
    // Close has no children.
    write("scenes/main.json", R"({"objects": [
      {"name": "Canvas", "children": [
        {"name": "Title", "components": [{"type": "Text", "fields": {"text": "Finwhirl", "fontSize": 40}},
                                         {"type": "MeshRenderer", "fields": {"material": "gold"}}]},
        {"name": "Panel", "active": false, "tag": "Popup", "layer": 5,
         "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
         "components": [{"type": "Animator", "fields": {"controller": "panel"}},
                        {"type": "Image", "fields": {"sprite": "lock", "fillAmount": 0.5}}],
         "children": [{"name": "Close", "components": [{"type": "Button", "fields": {"onClick": [
           {"target": "Manager", "component": "Holder", "operation": "Bump"},
           {"target": "Manager", "component": "Holder", "operation": "Ping", "arguments": ["./A"]}]}}]}]}]},
      {"name": "Manager", "components": [{"type": "Holder", "fields": {
         "count": 2, "target": "Canvas/Panel", "caption": "Canvas/Title",
         "any": {"object": "Canvas/Panel", "component": "Image"}, "points": ["./A", "./B"],
         "sound": "click", "entry": {"number": 3, "object": "Canvas"}}}],
       "children": [
         {"name": "A", "components": [{"type": "Holder", "fields": {"target": "../B", "caption": "../B/Label"}}]},
         {"name": "B", "children": [{"name": "Label", "components": [{"type": "Text"}]}]}]},
      {"prefab": "beasts/shark", "name": "Shark", "transform": {"position": [5, 0, 0]},
       "set": {"Holder": {"count": 7}},
       "overrides": {"Costumes/Gold": {"active": true, "set": {"Text": {"text": "gold"}}}},
       "children": [{"name": "Extra"}]}
    ]})");
    write("scenes/other.json", R"({"objects": [{"name": "Solo"}]})");
    write("prefabs/beasts/shark.json", R"({"name": "SharkBase",
      "components": [{"type": "Holder", "fields": {"count": 1, "speed": 2.5, "target": "./Costumes/Gold"}},
                     {"type": "AudioSource", "fields": {"clip": "splash", "volume": 0.5}}],
      "children": [
        {"name": "Costumes", "children": [
          {"name": "Plain"},
          {"name": "Gold", "active": false, "components": [{"type": "Text", "fields": {"text": "plain"}}]}]},
        {"prefab": "badge", "name": "Badge"}]})");
    // Both references climb out of the prefab, so they resolve only where it is placed under an
    // object with Costumes/Gold, as in beasts/shark. On its own the file still counts as
    // faultless.
    write("prefabs/badge.json", R"({"name": "BadgeBase",
      "components": [{"type": "Image", "fields": {"sprite": "coin"}},
                     {"type": "Holder", "fields": {"target": "..", "caption": "../Costumes/Gold"}}]})");
    write("animators/panel.json", R"({
      "parameters": [{"name": "start", "type": "Trigger"}, {"name": "speed", "type": "Float", "default": 1.5}],
      "layers": [{"name": "Base", "default": "idle",
                  "states": [{"name": "idle", "length": 1}, {"name": "start", "length": 0.5, "loop": false}],
                  "transitions": [{"from": "idle", "to": "start",
                                   "conditions": [{"parameter": "start", "mode": "If"}]}]}]})");
    writeWav("sounds/click.wav", 0.1f);
    writeWav("sounds/splash.wav", 0.5f, 11025);
    write("sprites/sprites.json", R"(["lock", "coin"])");
    write("materials/trim.json", R"({"gold": {"color": [1, 0.8, 0.1, 1], "texture": "gold.png"}})");
    writePicture("gold.png");
}

}  // namespace content_test
