/*
 * Adds the front end's component classes to the type registry it is given, in a single call. The
 * list is kept by hand: a new component needs both its header above and an add line below to be
 * registered.
 */
#include "frontend/frontend_types.h"

#include "frontend/beast_name_label.h"
#include "frontend/buy_question.h"
#include "frontend/celebration.h"
#include "frontend/costume_locks.h"
#include "frontend/gameplay.h"
#include "frontend/loadingscene.h"
#include "frontend/mainmenu.h"
#include "frontend/privacy_policy.h"
#include "frontend/tutorials.h"
#include "frontend/video_logo.h"
#include "frontend/volume_controls.h"

void registerFrontendTypes(fw::TypeRegistry& types) {
    types.add<gameplay>();
    types.add<BeastNameLabel>();
    types.add<BuyQuestion>();
    types.add<Celebration>();
    types.add<CostumeLocks>();
    types.add<PrivacyPolicy>();
    types.add<loadingscene>();
    types.add<VideoLogo>();
    types.add<mainmenu>();
    types.add<Tutorials>();
    types.add<VolumeControls>();
}
