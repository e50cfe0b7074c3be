#pragma once

#include <vector>

#include "platform/reflect/registry.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/sprite.h"

// The level select: unlocked levels show their own picture, locked ones a lock; choosing an unlocked
// level stores it as the one to play and goes to the loading screen.
class CLManager : public fw::Component {
public:
    static constexpr const char* levelKey = "Level";

    int level = 0;
    std::vector<const fw::Sprite*> levelIcons;  // by level index
    fw::Ref<fw::GameObject> container;          // child i is the icon of level index i
    const fw::Sprite* lockImage = nullptr;

    void Start() override;
    void Update() override;
    void setLevel(int selectedLevel);

    const fw::TypeInfo* typeInfo() const override { return &fw::TypeInfo::of<CLManager>(); }
    static void describe(fw::Registry<CLManager>& r);

private:
    void showIcons(int unlocked) const;
    bool backKeyHeld() const;
};
