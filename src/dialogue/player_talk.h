#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/reflect/registry.h"

class DialogController;

// On the player character: the talk button's press goes to the conversation registered last.
class PlayerTalk : public fw::Component {
public:
    fw::Ref<DialogController> controller;

    void setController(fw::Ref<DialogController> control) { controller = control; }
    void Talk();

    const fw::TypeInfo* typeInfo() const override { return &fw::TypeInfo::of<PlayerTalk>(); }
    static void describe(fw::Registry<PlayerTalk>& r);
};
