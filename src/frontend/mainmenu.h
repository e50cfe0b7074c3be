#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/reflect/behaviour.h"
#include "platform/routine/routine.h"
#include "platform/ui/canvas.h"

// The main menu: play, rate, more apps, social buttons, reset of all saved data (asked first) and the
// exit confirmation (also opened by the system back key).
class mainmenu : public fw::Behaviour<mainmenu, "mainmenu"> {
public:
    fw::Ref<fw::Canvas> exitscreen;  // an animator among its children plays "exit" and "No"
    const fw::AudioClip* click = nullptr;
    fw::Ref<fw::GameObject> resetPanel;   // the notice shown after a reset
    fw::Ref<fw::GameObject> resetscreen;  // the question asked before it: Yes resets, No keeps
    int SceneToLoad = 2;                  // the beast selection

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
    void Resetscreen();
    void ResetData();
    void noreset();
    void ClosePanel();

    static void describe(fw::Registry<mainmenu>& r);

private:
    void clickSound();
    void playExitAnimation(const char* state);
    fw::Routine CloseExitScreen();
};
