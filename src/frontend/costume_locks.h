#pragma once

#include <vector>

#include "frontend/gameplay.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/reflect/behaviour.h"

// The locks on the costume buttons: each shows while the costume its button stands for is not owned by
// the beast the buttons act on (the flagged one, else the beast on show).
class CostumeLocks : public fw::Behaviour<CostumeLocks, "CostumeLocks"> {
public:
    fw::Ref<gameplay> shop;
    std::vector<fw::Ref<fw::GameObject>> locks;  // index = costume

    void Update() override;

    static void describe(fw::Registry<CostumeLocks>& r);
};
