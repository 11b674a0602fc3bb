// SDL loads its video and audio drivers (X11, GL, EGL, ALSA, D-Bus) with dlopen and unloads
// them on exit while they still hold small caches of their own; the leak report then points
// into unloaded libraries and names none of this project's code. This binary skips the leak
// report only: the address and undefined-behaviour checks stay on, and every other test binary
// keeps its leak check.
extern "C" int __lsan_is_turned_off() {
    return 1;
}
