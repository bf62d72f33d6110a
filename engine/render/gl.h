// The OpenGL entry points the renderer draws with: libepoxy's loader on the desktop (GL 3.3
// core, or an OpenGL ES 3.0 context), the browser's WebGL 2 (OpenGL ES 3.0) in the
// WebAssembly build. The drawing code keeps to calls both have.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace ws::render {

// True on an OpenGL ES context (the browser); shaders are then given ES version lines.
inline bool GlIsEs() {
#ifdef __EMSCRIPTEN__
    return true;
#else
    return !epoxy_is_desktop_gl();
#endif
}

// The context's version as major * 10 + minor (33 for 3.3).
inline int GlVersion() {
#ifdef __EMSCRIPTEN__
    return 30;  // WebGL 2
#else
    return epoxy_gl_version();
#endif
}

}  // namespace ws::render
