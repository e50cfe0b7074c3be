#include "frontend/gameplay.h"

void gameplay::describe(fw::Registry<gameplay>&) {}
