// soundgen: writes the game's short sound clips as 16-bit mono PCM WAV files.
//
//     soundgen [output-dir]        (default: content/sounds)
//
// Every clip is synthesised from tones, sweeps and seeded noise, so the same program always writes
// the same bytes and nothing needs to be downloaded.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kSampleRate = 22050;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

using Samples = std::vector<float>;

Samples silence(double seconds) {
    return Samples(static_cast<std::size_t>(seconds * kSampleRate), 0.0f);
}

// Rises over attack seconds, then falls exponentially with the given decay rate.
double envelope(double t, double attack, double decay) {
    const double rise = attack > 0 ? std::min(1.0, t / attack) : 1.0;
    return rise * std::exp(-decay * t);
}

struct Tone {
    double start = 0;
    double seconds = 0.2;
    double fromHz = 440;
    double toHz = 440;  // a sweep when different
    double amplitude = 0.5;
    double attack = 0.005;
    double decay = 6;
    double overtone = 0;  // share of the second harmonic, for a brighter sound
};

void addTone(Samples& out, const Tone& tone) {
    const auto first = static_cast<std::size_t>(tone.start * kSampleRate);
    const auto count = static_cast<std::size_t>(tone.seconds * kSampleRate);
    double phase = 0;
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = double(i) / kSampleRate;
        const double hz = tone.fromHz + (tone.toHz - tone.fromHz) * (t / tone.seconds);
        phase += kTwoPi * hz / kSampleRate;
        const double wave = std::sin(phase) + tone.overtone * std::sin(2 * phase);
        // A short fade at the end keeps the clip free of clicks.
        const double tail = std::min(1.0, (tone.seconds - t) / 0.004);
        out[first + i] +=
            static_cast<float>(tone.amplitude * envelope(t, tone.attack, tone.decay) * tail * wave);
    }
}

// The voice's tone over another stretch of time, sweeping between two pitches.
Tone sweep(Tone voice, double start, double seconds, double fromHz, double toHz) {
    voice.start = start;
    voice.seconds = seconds;
    voice.fromHz = fromHz;
    voice.toHz = toHz;
    return voice;
}

// One note of the voice for each pitch, each `spacing` seconds after the one before from the voice's
// start, gliding to `glide` times its pitch.
void addNotes(Samples& out, const Tone& voice, std::initializer_list<double> notes, double spacing,
              double glide = 1) {
    int i = 0;
    for (const double hz : notes)
        addTone(out, sweep(voice, voice.start + spacing * i++, voice.seconds, hz, hz * glide));
}

// Seeded white noise through a one-pole low-pass filter; the shape gives its loudness over time.
void addNoise(Samples& out, double start, double seconds, double amplitude, double smoothing,
              const std::function<double(double)>& shape) {
    std::uint32_t seed = 0x9e3779b9u;
    double filtered = 0;
    const auto first = static_cast<std::size_t>(start * kSampleRate);
    const auto count = static_cast<std::size_t>(seconds * kSampleRate);
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        const double white = (seed >> 8) / double(1u << 24) * 2.0 - 1.0;
        filtered += (white - filtered) * (1.0 - smoothing);
        out[first + i] += static_cast<float>(amplitude * shape(double(i) / kSampleRate) * filtered);
    }
}

void writeWav(const std::filesystem::path& file, const Samples& samples) {
    std::ofstream out(file, std::ios::binary);
    const auto put = [&out](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xff));
    };
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out << "RIFF";
    put(36 + dataBytes, 4);
    out << "WAVE"
        << "fmt ";
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(kSampleRate, 4);
    put(kSampleRate * 2, 4);  // bytes per second
    put(2, 2);                // bytes per frame
    put(16, 2);
    out << "data";
    put(dataBytes, 4);
    for (float sample : samples) {
        const double clamped = std::max(-1.0, std::min(1.0, double(sample)));
        put(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(clamped * 32767))), 2);
    }
}

Samples click() {
    Samples s = silence(0.06);
    addTone(s,
            {.seconds = 0.06, .fromHz = 2200, .toHz = 1400, .amplitude = 0.5, .attack = 0.001, .decay = 70});
    addNoise(s, 0, 0.01, 0.25, 0.3, [](double t) { return std::exp(-400 * t); });
    return s;
}

Samples countBeep(double hz, double seconds) {
    Samples s = silence(seconds);
    addTone(s,
            {.seconds = seconds, .fromHz = hz, .toHz = hz, .amplitude = 0.55, .decay = 4, .overtone = 0.2});
    return s;
}

// Three quick notes up, the last held and ringing.
Samples success() {
    Samples s = silence(1.0);
    addNotes(s, {.seconds = 0.2, .amplitude = 0.35, .decay = 8, .overtone = 0.3}, {523.25, 659.25, 783.99},
             0.12);
    addTone(s, sweep({.amplitude = 0.35, .decay = 3, .overtone = 0.3}, 0.12 * 3, 0.55, 1046.5, 1046.5));
    return s;
}

// Three sagging notes down, the last held.
Samples fail() {
    Samples s = silence(1.0);
    const Tone voice{.seconds = 0.24, .amplitude = 0.4, .decay = 3, .overtone = 0.4};
    addNotes(s, voice, {392.0, 329.63}, 0.22, 0.97);
    addTone(s, sweep(voice, 0.22 * 2, 0.55, 261.63, 261.63 * 0.97));
    return s;
}

// Two falling syllables, "oh" and "no".
Samples ohno() {
    Samples s = silence(0.8);
    const Tone voice{.amplitude = 0.45, .attack = 0.03, .decay = 2, .overtone = 0.5};
    addTone(s, sweep(voice, 0, 0.3, 460, 400));
    addTone(s, sweep(voice, 0.35, 0.45, 340, 250));
    return s;
}

Samples splash() {
    Samples s = silence(0.6);
    addNoise(s, 0, 0.6, 0.7, 0.55, [](double t) { return std::min(1.0, t / 0.01) * std::exp(-7 * t); });
    addTone(s, {.seconds = 0.15, .fromHz = 300, .toHz = 120, .amplitude = 0.3, .decay = 20});
    return s;
}

Samples hit() {
    Samples s = silence(0.3);
    addTone(s, {.seconds = 0.3, .fromHz = 140, .toHz = 45, .amplitude = 0.6, .attack = 0.002, .decay = 12});
    addNoise(s, 0, 0.08, 0.3, 0.4, [](double t) { return std::exp(-50 * t); });
    return s;
}

// Bubbling water that loops: the swell goes through whole periods and is silent at both ends.
Samples swimLoop() {
    Samples s = silence(1.0);
    addNoise(s, 0, 1.0, 0.8, 0.85, [](double t) {
        const double swell = std::sin(std::numbers::pi * 2 * t);
        return swell * swell;
    });
    return s;
}

Samples swipe() {
    Samples s = silence(0.35);
    addNoise(s, 0, 0.35, 0.6, 0.7, [](double t) { return std::sin(std::numbers::pi * t / 0.35); });
    return s;
}

Samples coin() {
    Samples s = silence(0.35);
    addTone(s, {.seconds = 0.08, .fromHz = 987.77, .toHz = 987.77, .amplitude = 0.35, .decay = 5});
    addTone(
        s, {.start = 0.08, .seconds = 0.27, .fromHz = 1318.5, .toHz = 1318.5, .amplitude = 0.35, .decay = 9});
    return s;
}

// A struck bell for crossing the finish line.
Samples finish() {
    Samples s = silence(1.2);
    addTone(s, {.seconds = 1.2, .fromHz = 880, .toHz = 880, .amplitude = 0.35, .attack = 0.002, .decay = 3});
    addTone(s,
            {.seconds = 1.2, .fromHz = 2376, .toHz = 2376, .amplitude = 0.12, .attack = 0.002, .decay = 6});
    addTone(s,
            {.seconds = 1.2, .fromHz = 1320, .toHz = 1320, .amplitude = 0.15, .attack = 0.002, .decay = 4});
    return s;
}

// ---- Racing ----

// A swim stroke: a short swish of water with a pitched "blup"; the left and right arms sound apart.
Samples stroke(double hz) {
    Samples s = silence(0.22);
    addNoise(s, 0, 0.22, 0.45, 0.6, [](double t) { return std::min(1.0, t / 0.02) * std::exp(-16 * t); });
    addTone(
        s,
        {.seconds = 0.12, .fromHz = hz, .toHz = hz * 1.6, .amplitude = 0.35, .attack = 0.004, .decay = 22});
    return s;
}

// A dull low knock: the tap did nothing.
Samples refused() {
    Samples s = silence(0.16);
    addTone(s, {.seconds = 0.16,
                .fromHz = 180,
                .toHz = 150,
                .amplitude = 0.5,
                .attack = 0.002,
                .decay = 25,
                .overtone = 0.6});
    return s;
}

// The beast breaks the surface upwards (rising) or ducks under (falling).
Samples plunge(double fromHz, double toHz) {
    Samples s = silence(0.5);
    addNoise(s, 0, 0.5, 0.5, 0.5, [](double t) { return std::min(1.0, t / 0.05) * std::exp(-6 * t); });
    addTone(s,
            {.seconds = 0.35, .fromHz = fromHz, .toHz = toHz, .amplitude = 0.35, .attack = 0.01, .decay = 7});
    return s;
}

// A rising sweep with a bright top: the stamina boost.
Samples boost() {
    Samples s = silence(0.7);
    addTone(s, {.seconds = 0.7,
                .fromHz = 300,
                .toHz = 1200,
                .amplitude = 0.4,
                .attack = 0.02,
                .decay = 2,
                .overtone = 0.4});
    addNoise(s, 0, 0.7, 0.25, 0.4, [](double t) { return std::sin(std::numbers::pi * t / 0.7); });
    return s;
}

// A tired, falling two-note groan: the stamina ran out.
Samples staminaEmpty() {
    Samples s = silence(0.6);
    const Tone voice{.amplitude = 0.4, .attack = 0.01, .decay = 4, .overtone = 0.5};
    addTone(s, sweep(voice, 0, 0.25, 330, 300));
    addTone(s, sweep(voice, 0.25, 0.35, 247, 196));
    return s;
}

// ---- Menus and the shop ----

Samples tile() {
    Samples s = silence(0.2);
    addTone(s, {.seconds = 0.2,
                .fromHz = 660,
                .toHz = 990,
                .amplitude = 0.4,
                .attack = 0.002,
                .decay = 14,
                .overtone = 0.3});
    return s;
}

// Two flat buzzes: that tile is still locked.
Samples tileLocked() {
    Samples s = silence(0.3);
    addNotes(s, {.seconds = 0.11, .amplitude = 0.45, .attack = 0.002, .decay = 10, .overtone = 0.9},
             {140, 140}, 0.13);
    return s;
}

// A cash register: a noise "ka" then a bright two-bell "ching".
Samples purchase() {
    Samples s = silence(0.7);
    addNoise(s, 0, 0.06, 0.5, 0.2, [](double t) { return std::exp(-60 * t); });
    addTone(s, {.start = 0.06, .seconds = 0.6, .fromHz = 1568, .toHz = 1568, .amplitude = 0.3, .decay = 5});
    addTone(s, {.start = 0.06, .seconds = 0.6, .fromHz = 2093, .toHz = 2093, .amplitude = 0.25, .decay = 6});
    return s;
}

// A quick rising arpeggio with a sparkle.
Samples reward() {
    Samples s = silence(0.8);
    addNotes(s, {.seconds = 0.5, .amplitude = 0.25, .decay = 6, .overtone = 0.2},
             {783.99, 987.77, 1174.66, 1567.98}, 0.07);
    addNoise(s, 0.3, 0.5, 0.12, 0.0, [](double t) { return std::exp(-5 * t); });
    return s;
}

// ---- Story levels ----

Samples footstep() {
    Samples s = silence(0.12);
    addNoise(s, 0, 0.12, 0.55, 0.75, [](double t) { return std::exp(-45 * t); });
    addTone(s, {.seconds = 0.06, .fromHz = 110, .toHz = 80, .amplitude = 0.3, .attack = 0.001, .decay = 50});
    return s;
}

// Lifting something up (rising) or putting it down (a falling thud).
Samples handle(double fromHz, double toHz) {
    Samples s = silence(0.25);
    addTone(s, {.seconds = 0.2,
                .fromHz = fromHz,
                .toHz = toHz,
                .amplitude = 0.4,
                .attack = 0.005,
                .decay = 14,
                .overtone = 0.3});
    addNoise(s, 0, 0.05, 0.25, 0.5, [](double t) { return std::exp(-70 * t); });
    return s;
}

// A mechanical clack.
Samples flip() {
    Samples s = silence(0.12);
    addNoise(s, 0, 0.02, 0.6, 0.1, [](double t) { return std::exp(-200 * t); });
    addTone(s, {.start = 0.03,
                .seconds = 0.08,
                .fromHz = 1800,
                .toHz = 1700,
                .amplitude = 0.3,
                .attack = 0.001,
                .decay = 60});
    return s;
}

// Three computer beeps.
Samples console() {
    Samples s = silence(0.4);
    addNotes(s, {.seconds = 0.09, .amplitude = 0.3, .attack = 0.002, .decay = 4}, {1320, 990, 1760}, 0.11);
    return s;
}

// A short babble of voice-like syllables: a line of a conversation appears.
Samples talk() {
    Samples s = silence(0.45);
    addNotes(s, {.seconds = 0.12, .amplitude = 0.35, .attack = 0.015, .decay = 8, .overtone = 0.7},
             {300, 360, 280}, 0.14, 0.9);
    return s;
}

// The latch clicks and the door thumps shut.
Samples carDoor() {
    Samples s = silence(0.4);
    addNoise(s, 0, 0.03, 0.4, 0.1, [](double t) { return std::exp(-150 * t); });
    addTone(s, {.start = 0.08,
                .seconds = 0.3,
                .fromHz = 95,
                .toHz = 60,
                .amplitude = 0.6,
                .attack = 0.002,
                .decay = 14});
    addNoise(s, 0.08, 0.2, 0.35, 0.6, [](double t) { return std::exp(-25 * t); });
    return s;
}

// An idling engine that loops: whole cycles of a low throb with a rough edge. The driving code raises
// its pitch with the speed.
Samples engineLoop() {
    Samples s = silence(1.0);
    constexpr double kFiring = 30;  // firings a second, a whole number so the loop closes
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kSampleRate;
        const double cycle = std::fmod(t * kFiring, 1.0);
        const double pulse = std::exp(-6 * cycle);
        s[i] = static_cast<float>(0.35 * pulse * std::sin(kTwoPi * 60 * t) +
                                  0.15 * std::sin(kTwoPi * 120 * t) * pulse);
    }
    addNoise(s, 0, 1.0, 0.1, 0.8, [](double) { return 1.0; });
    return s;
}

// A hollow swelling rumble with an echo: the car drives into the tunnel.
Samples tunnel() {
    Samples s = silence(1.6);
    addNoise(s, 0, 1.6, 0.6, 0.9, [](double t) { return std::sin(std::numbers::pi * t / 1.6); });
    for (int echo = 0; echo < 3; ++echo)
        addTone(s, {.start = 0.25 * echo,
                    .seconds = 0.8,
                    .fromHz = 70,
                    .toHz = 55,
                    .amplitude = 0.3 / (echo + 1),
                    .attack = 0.05,
                    .decay = 3});
    return s;
}

// ---- Music ----

// A seamless loop of bars at a tempo: per bar a bass note and an arpeggio over its chord (the chord's
// root and two steps above it), and a soft hi-hat on the off-beats; quiet, under the game's effects.
Samples musicLoop(double beatsPerMinute, const std::vector<std::vector<double>>& chords, double brightness) {
    const double beat = 60.0 / beatsPerMinute;
    Samples s = silence(beat * 4 * static_cast<double>(chords.size()));
    for (std::size_t bar = 0; bar < chords.size(); ++bar) {
        const std::vector<double>& chord = chords[bar];
        const double barStart = beat * 4 * static_cast<double>(bar);
        for (int b = 0; b < 4; ++b)
            addTone(s, {.start = barStart + beat * b,
                        .seconds = beat * 0.95,
                        .fromHz = chord[0] / 2,
                        .toHz = chord[0] / 2,
                        .amplitude = 0.17,
                        .attack = 0.01,
                        .decay = 3,
                        .overtone = 0.3});
        for (int step = 0; step < 8; ++step) {
            const double hz = chord[static_cast<std::size_t>(step) % chord.size()] * (step >= 4 ? 2 : 1);
            addTone(s, {.start = barStart + beat / 2 * step,
                        .seconds = beat / 2 * 0.95,
                        .fromHz = hz,
                        .toHz = hz,
                        .amplitude = 0.07,
                        .attack = 0.005,
                        .decay = 6,
                        .overtone = brightness});
            if (step % 2 == 1)
                addNoise(s, barStart + beat / 2 * step, 0.05, 0.05, 0.0,
                         [](double t) { return std::exp(-90 * t); });
        }
    }
    return s;
}

// Calm and open for the menus.
Samples menuMusic() {
    return musicLoop(
        92,
        {{261.63, 329.63, 392.0}, {220.0, 261.63, 329.63}, {174.61, 220.0, 261.63}, {196.0, 246.94, 293.66}},
        0.1);
}

// Quicker and brighter for racing and the story levels.
Samples raceMusic() {
    return musicLoop(
        132,
        {{293.66, 369.99, 440.0}, {246.94, 293.66, 369.99}, {196.0, 246.94, 293.66}, {220.0, 277.18, 329.63}},
        0.5);
}

struct Clip {
    const char* name;
    Samples (*make)();
};

const Clip kClips[] = {
    {"click", click},
    {"count_1", [] { return countBeep(523.25, 0.25); }},
    {"count_2", [] { return countBeep(587.33, 0.25); }},
    {"count_3", [] { return countBeep(880.0, 0.6); }},
    {"success", success},
    {"fail", fail},
    {"ohno", ohno},
    {"splash", splash},
    {"hit", hit},
    {"swim_loop", swimLoop},
    {"swipe", swipe},
    {"coin", coin},
    {"finish", finish},
    {"stroke_left", [] { return stroke(420); }},
    {"stroke_right", [] { return stroke(560); }},
    {"tap_refused", refused},
    {"leap", [] { return plunge(260, 700); }},
    {"dive", [] { return plunge(600, 160); }},
    {"boost", boost},
    {"stamina_empty", staminaEmpty},
    {"tile", tile},
    {"tile_locked", tileLocked},
    {"purchase", purchase},
    {"reward", reward},
    {"footstep", footstep},
    {"pick_up", [] { return handle(400, 800); }},
    {"drop", [] { return handle(500, 180); }},
    {"switch", flip},
    {"console", console},
    {"talk", talk},
    {"car_door", carDoor},
    {"engine_loop", engineLoop},
    {"tunnel", tunnel},
    {"music_menu", menuMusic},
    {"music_race", raceMusic},
};

}  // namespace

constexpr const char* kUsage =
    "usage: soundgen [CONTENT_DIR]\n"
    "Writes the game's short sound clips as CONTENT_DIR/sounds/*.wav (default: the bundled content\n"
    "folder, " FINWHIRL_CONTENT_DIR ").\n";

int main(int argc, char** argv) {
    const std::string_view first = argc > 1 ? argv[1] : "";
    if (first == "--help" || first == "-h") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc > 2 || (!first.empty() && first.front() == '-')) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::filesystem::path content = first.empty() ? std::filesystem::path(FINWHIRL_CONTENT_DIR) : first;
    if (!std::filesystem::is_directory(content)) {
        std::fprintf(stderr, "soundgen: %s is not a content folder\n", content.c_str());
        return 1;
    }
    const std::filesystem::path folder = content / "sounds";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "soundgen: cannot make %s: %s\n", folder.c_str(), error.message().c_str());
        return 1;
    }
    for (const Clip& clip : kClips) {
        const std::filesystem::path file = folder / (std::string(clip.name) + ".wav");
        writeWav(file, clip.make());
        if (!std::filesystem::exists(file)) {
            std::fprintf(stderr, "soundgen: cannot write %s\n", file.c_str());
            return 1;
        }
        std::printf("%s\n", file.c_str());
    }
    return 0;
}
