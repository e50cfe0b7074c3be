#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/reflect/registry.h"
#include "platform/routine/routine.h"
#include "platform/core/component.h"
#include "platform/ui/canvas.h"

// The main menu: play, rate, more apps, social buttons, reset of all saved data and the exit
// confirmation (also opened by the system back key).
class mainmenu : public fw::Component {
public:
    fw::Ref<fw::Canvas> exitscreen;  // an animator among its children plays "exit" and "No"
    const fw::AudioClip* click = nullptr;
    fw::Ref<fw::GameObject> resetPanel;
    int SceneToLoad = 2;  // the beast selection

    void Start() override;
    void Update() override;

    void PlayLevel();
    void Exiitscreen();
    void Exit();
    void noexit();
    void Rateus();
    void more();
    void fb() { clickSound(); }
    void twitter() { clickSound(); }
    void yt() { clickSound(); }
    void ResetData();
    void ClosePanel();

    const fw::TypeInfo* typeInfo() const override { return &fw::TypeInfo::of<mainmenu>(); }
    static void describe(fw::Registry<mainmenu>& r);

private:
    void clickSound();
    void playExitAnimation(const char* state);
    fw::Routine CloseExitScreen();
};
