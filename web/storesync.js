// The sync of a file (fsync) in the browser: the page stores the file in IndexedDB (web/store.js),
// and a store the browser refuses is a failed sync, so the trainer's save fails as on a full disk.
mergeInto(LibraryManager.library, {
  fd_sync__deps: ['$FS'],
  fd_sync__sig: 'ii',
  fd_sync: function(fd) {
    var stream = FS.getStream(fd);
    if (!stream) return {{{ cDefine('EBADF') }}};
    return Asyncify.handleSleep(function(wakeUp) {
      Module['kwPage'].storeSyncedFile(stream.path).then(function(outcome) {
        wakeUp(outcome === 'stored' ? 0 : outcome === 'full' ? {{{ cDefine('ENOSPC') }}} : {{{ cDefine('EIO') }}});
      }, function() {
        wakeUp({{{ cDefine('EIO') }}});
      });
    });
  },
});
