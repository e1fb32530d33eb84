#pragma once
// The one place that brings in OpenGL. We call the core 3.3 / ES 3.0 entry points directly:
// libGL (and libGLESv3 on phones, and WebGL 2 in a browser) exports them, so no loader is needed.

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
#endif
