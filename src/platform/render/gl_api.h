#pragma once

// OpenGL ES 3.0, the one graphics API of every target: on the desktop its entry points are loaded by
// libepoxy; in a browser the page's WebGL 2 context provides them.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
