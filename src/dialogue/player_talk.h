#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/reflect/behaviour.h"
#include "platform/reflect/registry.h"

class DialogController;

// On the player character: the talk button's press goes to the conversation registered last.
class PlayerTalk : public fw::Behaviour<PlayerTalk, "PlayerTalk"> {
public:
    fw::Ref<DialogController> controller;

    void setController(fw::Ref<DialogController> control) { controller = control; }
    void Talk();
    static void describe(fw::Registry<PlayerTalk>& r);
};
