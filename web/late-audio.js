// late-audio.js: sounds and music whose file is still on its way.  The
// page brings the music last, while the game already runs
// (web/loader.js); the game loads every track at start-up all the same,
// and the emulation's mixer reads a file whole as it loads it.  A file
// still on its way is an empty file meanwhile; a track or sound loaded from
// it is decoded once its bytes have arrived, and one played before then
// starts as soon as they have (the emulation plays a sound once its decode
// is done), so the game keeps its pace and no frame waits on the network.
// The audio context's decodeAudioData is wrapped here as the context opens;
// web/music.js wraps it again, around this one (see there).
// The loader calls:
//   Module.munchorFileComing(path)         an empty file until it arrives
//   Module.munchorFileArrived(path, bytes)  the file's bytes, written in
// Loaded as a --pre-js file.
var MunchorLateAudio = {
  coming: {},         // path -> the decodes waiting for it
  readWhileComing: new WeakMap(),   // a read's bytes -> the file's path

  fileComing: function (path) {
    FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
    FS.writeFile(path, new Uint8Array(0));
    MunchorLateAudio.coming[path] = [];
  },

  fileArrived: function (path, bytes) {
    FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
    FS.writeFile(path, bytes);
    var waiting = MunchorLateAudio.coming[path] || [];
    delete MunchorLateAudio.coming[path];
    waiting.forEach(function (decode) { decode(); });
  },

  // A read of a file on its way is remembered by its (empty) bytes.
  watchReads: function () {
    var read = FS.readFile;
    FS.readFile = function (path, options) {
      var bytes = read.apply(FS, arguments);
      var full = typeof path === 'string' && path.charAt(0) !== '/' ? FS.cwd().replace(/\/$/, '') + '/' + path : path;
      if (full in MunchorLateAudio.coming && bytes && bytes.buffer)
        MunchorLateAudio.readWhileComing.set(bytes.buffer, full);
      return bytes;
    };
  },

  // The sound context's decode, made to wait for a file on its way and then
  // decode the file as it is by then.
  decodeWhenThere: function (context) {
    if (!context || context.munchorWaitsForFiles) return;
    var decode = context.decodeAudioData.bind(context);
    context.decodeAudioData = function (bytes, done, failed) {
      var path = MunchorLateAudio.readWhileComing.get(bytes);
      if (path === undefined) return decode(bytes, done, failed);
      var start = function () { return decode(FS.readFile(path).buffer, done, failed); };
      if (path in MunchorLateAudio.coming) {
        MunchorLateAudio.coming[path].push(start);
        return undefined;
      }
      return start();
    };
    context.munchorWaitsForFiles = true;
  },
};

Module['munchorFileComing'] = MunchorLateAudio.fileComing;
Module['munchorFileArrived'] = MunchorLateAudio.fileArrived;
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  MunchorLateAudio.watchReads();
  var open = SDL.openAudioContext;
  SDL.openAudioContext = function () {
    open.apply(SDL, arguments);
    MunchorLateAudio.decodeWhenThere(SDL.audioContext);
  };
});
