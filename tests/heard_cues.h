#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_system.h"

// Gives a test world's cues a clip of whatever name they ask for, so every cue the game plays is
// recorded in the world's audio under its own name. Lives as long as the world plays.
class HeardCues {
public:
    explicit HeardCues(fw::AudioSystem& audio) {
        audio.setClipFinder([this](std::string_view name) {
            return &clips_.emplace_back(fw::AudioClip{std::string(name), 0.2f, ""});
        });
    }
    HeardCues(const HeardCues&) = delete;
    HeardCues& operator=(const HeardCues&) = delete;

private:
    std::deque<fw::AudioClip> clips_;
};
