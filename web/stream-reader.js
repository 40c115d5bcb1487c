// stream-reader.js: a download read as it streams in, for the page's
// loader (web/loader.js): the next so many bytes, the next line, or the
// rest as a stream of its own, each once its bytes are there, whatever the
// sizes of the chunks the network brings.  A download that ends before the
// bytes asked for is a MunchorLoadError, which the loader shows.
'use strict';

// What the loader finds wrong, in the player's words; `detail`, the
// browser's own, is the console's.
function MunchorLoadError(why, detail) {
  this.message = why;
  this.detail = detail;
}

// Bytes come in chunks of any size: take(n) gives the next n bytes once
// they are there.
function MunchorStreamReader(stream) {
  this.reader = stream.getReader();
  this.chunks = [];
  this.buffered = 0;
}
MunchorStreamReader.prototype.fill = function (wanted) {
  var self = this;
  if (self.buffered >= wanted) return Promise.resolve(true);
  return self.reader.read().then(function (result) {
    if (result.done) return false;
    self.chunks.push(result.value);
    self.buffered += result.value.length;
    return self.fill(wanted);
  });
};
MunchorStreamReader.prototype.take = function (size) {
  var self = this;
  return self.fill(size).then(function (enough) {
    if (!enough) throw new MunchorLoadError('the download ended early');
    var out = new Uint8Array(size);
    var at = 0;
    while (at < size) {
      var chunk = self.chunks[0];
      var used = Math.min(chunk.length, size - at);
      out.set(chunk.subarray(0, used), at);
      at += used;
      if (used === chunk.length) self.chunks.shift();
      else self.chunks[0] = chunk.subarray(used);
    }
    self.buffered -= size;
    return out;
  });
};
// The rest of the stream, the bytes already read first.
MunchorStreamReader.prototype.rest = function () {
  var self = this;
  return new ReadableStream({
    pull: function (controller) {
      if (self.chunks.length) {
        controller.enqueue(self.chunks.shift());
        return undefined;
      }
      return self.reader.read().then(function (result) {
        if (result.done) controller.close();
        else controller.enqueue(result.value);
      });
    },
  });
};
// The next line, without its newline: looked for in the bytes there,
// more read while it has not come.
MunchorStreamReader.prototype.line = function () {
  var self = this;
  var length = 0;
  function look(from) {
    for (var c = from; c < self.chunks.length; c++) {
      var end = self.chunks[c].indexOf(10);
      if (end >= 0) return self.take(length + end + 1);
      length += self.chunks[c].length;
    }
    var seen = self.chunks.length;
    return self.fill(self.buffered + 1).then(function (more) {
      if (!more) throw new MunchorLoadError('the download ended early');
      return look(seen);
    });
  }
  return look(0).then(function (bytes) {
    var text = '';
    for (var i = 0; i + 1 < bytes.length; i++) text += String.fromCharCode(bytes[i]);
    return text;
  });
};
