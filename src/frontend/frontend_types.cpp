#include "frontend/frontend_types.h"

#include "frontend/gameplay.h"
#include "frontend/loadingscene.h"
#include "frontend/mainmenu.h"
#include "frontend/privacy_policy.h"
#include "frontend/tutorials.h"
#include "frontend/video_logo.h"
#include "frontend/volume_controls.h"

void registerFrontendTypes(fw::TypeRegistry& types) {
    types.add<gameplay>();
    types.add<PrivacyPolicy>();
    types.add<loadingscene>();
    types.add<VideoLogo>();
    types.add<mainmenu>();
    types.add<Tutorials>();
    types.add<VolumeControls>();
}
