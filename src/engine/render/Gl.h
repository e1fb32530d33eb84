#pragma once
// The one place that brings in OpenGL. We call the core 3.3 / ES 3.0 entry points by their own
// names. A desktop build does not link GL: each is found through the window's context on its
// first call (platform/loader/GlEntryPoints.cpp). A build that links GL calls them directly.

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
