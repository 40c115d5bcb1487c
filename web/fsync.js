// fsync.js: the emulation's fsync reads a failed store as success.  With
// ASYNCIFY, emscripten's fd_sync wakes the program with a function where it
// means the number EIO, and a function reads as 0 in the program: a save
// the browser's store refused counted as done and was never tried again.
// Here fsync answers EIO when the folder's sync (web/saves.js) failed.
mergeInto(LibraryManager.library, {
  fd_sync__deps: ['$SYSCALLS'],
  fd_sync__sig: 'ii',
  fd_sync: function (fd) {
    var stream = SYSCALLS.getStreamFromFD(fd);
    return Asyncify.handleSleep(function (wakeUp) {
      var mount = stream.node.mount;
      if (!mount.type.syncfs) return wakeUp(0);
      mount.type.syncfs(mount, false, function (error) {
        wakeUp(error ? {{{ cDefine('EIO') }}} : 0);
      });
    });
  },
});
