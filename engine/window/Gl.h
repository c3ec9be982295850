#pragma once
// OpenGL 3.3 core entry points, straight from the system's GL library (Mesa's libGL
// exports every core function), so no loader is needed.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
