#pragma once

#include "platform/core/component.h"
#include "platform/reflect/behaviour.h"
#include "platform/routine/routine.h"

// The loading screen: loads the level scene in the background and draws its progress on a bar.
class loadingscene : public fw::Behaviour<loadingscene, "loadingscene"> {
public:
    fw::Ref<fw::GameObject> loadobj;           // hidden once the load is done
    fw::Ref<fw::GameObject> loadingBarFiller;  // carries the bar's image

    void Start() override;

    static void describe(fw::Registry<loadingscene>& r);

private:
    fw::Routine LoadLevelScene();
    void showProgress(float progress);
};
