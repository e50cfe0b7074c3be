#pragma once

#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/reflect/registry.h"
#include "platform/routine/routine.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

// The race start: keeps every swimmer still, counts "3", "2", "1", "Start" on screen with sounds in
// game time (so the start pop-up's pause holds it), then releases all swimmers in the same step and
// reports the start stage done.
class StartCountDown : public fw::Component {
public:
    static constexpr float kFirstWait = 4.0f;
    static constexpr float kCountStep = 1.5f;
    static constexpr float kStartShown = 1.0f;

    fw::Ref<fw::GameObject> m_RacePanel;  // with an audio source and a text label below it
    fw::Ref<fw::GameObject> swimPanel;
    fw::Ref<fw::GameObject> speedPanel;
    std::vector<fw::Ref<fw::GameObject>> tapButtons;
    std::vector<const fw::AudioClip*> countSound;  // 1 with "2", 2 with "1", 3 with "Start"; 0 unused
    int countDown = 3;
    std::vector<fw::Ref<fw::GameObject>> participants;     // the computer beasts, then the player's
    std::vector<fw::Ref<fw::GameObject>> splashParticles;  // one splash effect per participant
    fw::Ref<fw::GameObject> playerWayPoint;                // the player's course
    fw::Ref<fw::AudioSource> audioSorce;
    bool called = false;

    void Start() override;
    void Update() override;

    // Starts the countdown sequence; the component does so on its first frame.
    void StartRace();

    const fw::TypeInfo* typeInfo() const override { return &fw::TypeInfo::of<StartCountDown>(); }
    static void describe(fw::Registry<StartCountDown>& r);

private:
    void showControls(bool shown) const;
    void joinPlayer();
    void givePlayerItsCourse() const;
    void findSplashes();
    void showSplashes(bool shown) const;
    void playCount(int element) const;
    void writeCount(const std::string& text) const;
    void releaseSwimmers() const;
    fw::Routine CountDownSequence();
};
