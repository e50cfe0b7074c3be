#pragma once

#include "platform/reflect/registry.h"
#include "platform/routine/routine.h"
#include "platform/core/component.h"

// The loading screen: loads the level scene in the background and draws its progress on a bar.
class loadingscene : public fw::Component {
public:
    fw::Ref<fw::GameObject> loadobj;           // hidden once the load is done
    fw::Ref<fw::GameObject> loadingBarFiller;  // carries the bar's image

    void Start() override;

    const fw::TypeInfo* typeInfo() const override { return &fw::TypeInfo::of<loadingscene>(); }
    static void describe(fw::Registry<loadingscene>& r);

private:
    fw::Routine LoadLevelScene();
    void showProgress(float progress);
};
