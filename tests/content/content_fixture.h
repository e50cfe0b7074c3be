#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/audio/audio_clip.h"
#include "platform/content/content_fault.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/reflect/behaviour.h"
#include "platform/reflect/type_registry.h"
#include "platform/ui/text.h"
#include "temp_folder.h"

// Small content folders written into a fresh temporary directory, and the component types they name.
namespace content_test {

struct Entry {
    int number = 0;
    fw::Ref<fw::GameObject> object;
    static void describe(fw::Registry<Entry>& r);
};

// Holds one field of each kind the loader fills, and notes what it saw when it woke.
class Holder : public fw::Behaviour<Holder, "Holder"> {
public:
    int count = 0;
    float speed = 1.0f;
    fw::Ref<fw::GameObject> target;
    fw::Ref<fw::Text> caption;
    fw::Ref<fw::Component> any;
    std::vector<fw::Ref<fw::GameObject>> points;
    const fw::AudioClip* sound = nullptr;
    Entry entry;

    bool targetSetAtAwake = false;
    int bumps = 0;
    fw::Ref<fw::GameObject> pinged;

    void Awake() override { targetSetAtAwake = static_cast<bool>(target); }
    void Bump() { ++bumps; }
    void Ping(fw::Ref<fw::GameObject> who) { pinged = who; }

    static void describe(fw::Registry<Holder>& r);
};

// The engine types the tests use, and Holder.
const fw::TypeRegistry& testTypes();

// A content folder in a temporary directory, removed with the object.
class ContentDir {
public:
    ContentDir();

    const std::filesystem::path& path() const { return root_.path(); }
    std::filesystem::path content() const { return root_.path() / "content"; }
    void write(std::string_view relative, std::string_view text) const;
    void remove(std::string_view relative) const;
    // A PNG of one colour.
    void writePicture(std::string_view relative, int width = 4, int height = 4) const;
    // A 16-bit mono PCM WAV of silence.
    void writeWav(std::string_view relative, float seconds, int sampleRate = 22050) const;
    // The round-trip folder: two scenes, nested children, every kind of reference, a prefab with
    // overrides and a nested prefab, sounds, sprites and an animation controller.
    void writeGoodContent() const;

private:
    TempFolder root_{"content"};
};

}  // namespace content_test

namespace fw {
// Faults print as their text in test failures.
inline void PrintTo(const ContentFault& fault, std::ostream* out) {
    *out << fault.text();
}
}  // namespace fw
