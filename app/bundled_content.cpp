#include "bundled_content.h"

const char* BundledContent::folder() {
    return FINWHIRL_CONTENT_DIR;
}
