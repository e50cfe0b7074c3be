/*
 * Registers the object reference and its saved state for reflection.
 */
#include "levelflow/state_preserver.h"

void StatePreserver::describe(fw::Registry<StatePreserver>& r) {
    r.field("item", &StatePreserver::item);
    r.field("preState", &StatePreserver::preState);
}
