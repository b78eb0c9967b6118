#pragma once

// Core GL 3.3 entry points straight from the system GL library, which exports them (Mesa does); no
// loader is needed on the desktop. Only the backend's sources include this.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
