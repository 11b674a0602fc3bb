// The file calls the page's program makes, answered on the thread that makes them, from that
// thread's own file system, instead of each one waiting for the page's main thread (where this
// toolchain's runtime keeps the file system otherwise). Writes still go to the main thread, so
// the program's log reaches the page's console.
mergeInto(LibraryManager.library, {
  __syscall_openat__proxy: false,
  __syscall_fstat64__proxy: false,
  __syscall_stat64__proxy: false,
  __syscall_lstat64__proxy: false,
  __syscall_fstatat64__proxy: false,
  __syscall_open__proxy: false,
  __syscall_fcntl64__proxy: false,
  __syscall_getdents64__proxy: false,
  fd_read__proxy: false,
  fd_seek__proxy: false,
  fd_close__proxy: false,
});
