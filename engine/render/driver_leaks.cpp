// The GL driver (Mesa) keeps allocations for the life of the process; they are not ours.
// Nor is the session bus connection the window library opens when a display is set.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\n"
           "leak:libgallium\n"
           "leak:libLLVM\n"
           "leak:libEGL_mesa\n"
           "leak:libGLX_mesa\n"
           "leak:libglapi\n"
           "leak:libdrm\n"
           "leak:libdbus-1\n"
           "leak:libubsan\n";
}
