// SDL's browser video driver makes its GL context through EGL, whose calls this toolchain's
// runtime sends to the page's main thread; when the program runs on a thread that owns the
// canvas, the main thread has no canvas left to make a context on, and the page stops there.
// Kept on the calling thread instead, EGL makes the context on the canvas the thread was handed
// (Module.canvas there), and the GL calls that follow are on the same thread as their context.
mergeInto(LibraryManager.library, {
  eglGetDisplay__proxy: false,
  eglInitialize__proxy: false,
  eglTerminate__proxy: false,
  eglGetConfigs__proxy: false,
  eglChooseConfig__proxy: false,
  eglGetConfigAttrib__proxy: false,
  eglCreateWindowSurface__proxy: false,
  eglDestroySurface__proxy: false,
  eglCreateContext__proxy: false,
  eglDestroyContext__proxy: false,
  eglQuerySurface__proxy: false,
  eglQueryContext__proxy: false,
  eglGetError__proxy: false,
  eglQueryString__proxy: false,
  eglBindAPI__proxy: false,
  eglQueryAPI__proxy: false,
  eglWaitClient__proxy: false,
  eglWaitNative__proxy: false,
  eglSwapInterval__proxy: false,
  eglMakeCurrent__proxy: false,
  eglGetCurrentContext__proxy: false,
  eglGetCurrentSurface__proxy: false,
  eglGetCurrentDisplay__proxy: false,
  eglSwapBuffers__proxy: false,
  eglReleaseThread__proxy: false,
});
