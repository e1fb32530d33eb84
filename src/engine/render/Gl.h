#pragma once
// The one place that brings in OpenGL. We call the core 3.3 / ES 3.0 entry points by their own
// names. A desktop build does not link GL: each is found when the window's context is made
// (platform/loader/GlEntryPoints.cpp). A build that links GL (a phone's libGLESv3, WebGL 2 in a
// browser) calls them directly.

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
#endif
