// The browser's texts (web/fonts.js) against a pretend canvas whose letters
// are bars of known ink: a text is its letters laid at whole pixels, each a
// rounded advance after the last, as SDL_ttf lays them; where two letters'
// ink meets, the second covers the first as a browser draws one over the
// other; ink outside the text's box is cut; the width the game is told is
// the width of the render; and each letter is drawn and read back once,
// the letters new to a text together.  Runs in Node; no browser needed.
// Run: node tests/web/test_fonts.js
'use strict';
const assert = require('assert');
const {loadFillFile, check} = require('./fill_file.js');

const library = loadFillFile('fonts.js');

// A letter's ink: one alpha a column, from `from` pixels right of where it
// is drawn, the same on every row; its advance as the browser measures it.
const LETTERS = {
  a: {advance: 5.4, from: 0, ink: [200, 200, 200, 200, 200]},
  b: {advance: 6.6, from: 0, ink: [100, 100, 100, 100, 100, 100, 100]},
  // Reaches two pixels past its advance, into the next letter's.
  w: {advance: 3.5, from: 0, ink: [80, 80, 80, 80, 80, 80]},
  // Starts a pixel left of where it is drawn.
  j: {advance: 3, from: -1, ink: [60, 60, 60, 60]},
  ' ': {advance: 2.2, from: 0, ink: []},
};
for (const letter of 'cdefghiklmnopqrstuvxyz') LETTERS[letter] = {advance: 4, from: 0, ink: [255, 255, 255]};

// A pretend 2D canvas: fillText keeps the letter, getImageData draws what
// was kept since the last clear, each letter over the ones before it.
function PretendCanvas(counts) {
  const canvas = {width: 300, height: 150};
  let drawn = [];
  canvas.getContext = () => ({
    canvas,
    font: '',
    measureText: (text) => ({width: [...text].reduce((sum, letter) => sum + LETTERS[letter].advance, 0)}),
    clearRect: () => { drawn = []; },
    fillText: (text, x) => {
      assert.strictEqual(text.length, 1, 'a text is drawn whole, not letter by letter');
      counts.fillText++;
      drawn.push({letter: text, x});
    },
    getImageData: (left, top, width, height) => {
      counts.readBacks++;
      assert.ok(width <= canvas.width && height <= canvas.height, 'read back past the canvas');
      const data = new Uint8ClampedArray(width * height * 4);
      for (const {letter, x} of drawn) {
        const {from, ink} = LETTERS[letter];
        ink.forEach((alpha, column) => {
          const at = x + from + column - left;
          if (at < 0 || at >= width) return;
          for (let y = 0; y < height; y++) {
            const under = data[(y * width + at) * 4 + 3];
            data[(y * width + at) * 4 + 3] = under + alpha - Math.round(under * alpha / 255);
          }
        });
      }
      return {data};
    },
  });
  return canvas;
}

// The program's memory and the calls fonts.js makes into it: a letter's
// ink over another's as web/pixel-loops.cpp lays it (its own unit test
// holds it to the browser's arithmetic).
function PretendProgram() {
  const memory = new ArrayBuffer(1 << 20);
  global.HEAPU8 = new Uint8Array(memory);
  global.HEAPU32 = new Uint32Array(memory);
  let free = 8;
  global._malloc = (bytes) => {
    const at = free;
    free += (bytes + 7) & ~7;
    return at;
  };
  global._free = () => {};
  global._InkPixelRows = (to, toStride, from, fromStride, width, height) => {
    for (let y = 0; y < height; y++) {
      for (let x = 0; x < width; x++) {
        const ink = HEAPU32[(from >> 2) + y * fromStride + x] >>> 24;
        const target = (to >> 2) + y * toStride + x, under = HEAPU32[target] >>> 24;
        if (ink) HEAPU32[target] = (ink + Math.floor((under * (255 - ink) + 127) / 255)) * 0x1000000;
      }
    }
  };
}

// Fonts.js with a fresh pretend page; the counts of its canvas calls.
function freshFonts() {
  const counts = {fillText: 0, readBacks: 0};
  PretendProgram();
  global.document = {createElement: () => new PretendCanvas(counts)};
  const fonts = Object.assign({}, library.$MunchorFonts);
  fonts.measure = null;
  fonts.measuring = null;
  fonts.scratch = null;
  fonts.coverages = null;
  global.MunchorFonts = fonts;
  const font = {size: 4, css: '4px "Pretend"', ascent: 3, height: 2};
  return {fonts, font, counts};
}

// The first row of a text's coverage, as alphas.
function alphas(fonts, font, text) {
  const {width, pixels} = fonts.coverage(font, text);
  return Array.from(pixels.slice(0, width), (pixel) => pixel >>> 24);
}

const repeat = (alpha, times) => new Array(times).fill(alpha);

const layouts = [
  // text, the first row of its coverage
  ['ab', [...repeat(200, 5), ...repeat(100, 7)]],
  ['ba', [...repeat(100, 7), ...repeat(200, 5)]],
  // Advances of 5.4 are 5: the second "a" at 5, the text 10 wide (the
  // browser's own 10.8 would make it 11).
  ['aa', repeat(200, 10)],
  // "w" ends at 6, the next letter starts at 4 (3.5 rounded): 80 under
  // 255, then under 200.
  ['wc', [80, 80, 80, 80, 255, 255, 255, 0]],
  ['wa', [80, 80, 80, 80, 200 + 80 - Math.round(200 * 80 / 255), 200 + 80 - Math.round(200 * 80 / 255),
          200, 200, 200]],
  // A first letter's ink left of the text is cut, and a last letter's
  // right of it; a space is an advance.
  ['ja', [60, 60, 60, 200, 200, 200, 200, 200]],
  ['aw', [...repeat(200, 5), 80, 80, 80, 80]],
  ['a a', [...repeat(200, 5), 0, 0, ...repeat(200, 5)]],
];
for (const [text, row] of layouts) {
  check(`"${text}" is its letters at whole pixels, one rounded advance apart`, () => {
    const {fonts, font} = freshFonts();
    assert.deepStrictEqual(alphas(fonts, font, text), row);
    const {width, height, pixels} = fonts.coverage(font, text);
    assert.strictEqual(fonts.width(font, text), width, 'the width the game is told is not the render\'s');
    assert.strictEqual(pixels.length, width * height);
    assert.deepStrictEqual(Array.from(pixels.slice(width), (pixel) => pixel >>> 24), row, 'rows differ');
    assert.ok(pixels.every((pixel) => (pixel & 0xffffff) === 0), 'the ink is not black');
  });
}

check('each letter is drawn and read back once, the letters new to a text together', () => {
  const {fonts, font, counts} = freshFonts();
  fonts.coverage(font, 'abcab');
  assert.deepStrictEqual(counts, {fillText: 3, readBacks: 1});
  fonts.coverage(font, 'cab');
  fonts.coverage(font, 'bca');
  assert.deepStrictEqual(counts, {fillText: 3, readBacks: 1}, 'letters drawn already were drawn again');
  fonts.coverage(font, 'dead');
  assert.deepStrictEqual(counts, {fillText: 5, readBacks: 2});
});

check('new letters wider together than the scratch canvas are drawn in rows that fit', () => {
  const {fonts, font, counts} = freshFonts();
  fonts.ScratchWidest = 30;   // a letter's cell here is 4 + 2 * 2 pixels
  const text = 'cdefghiklmnop';
  const row = alphas(fonts, font, text);
  assert.ok(counts.readBacks > 1, 'one read back');
  assert.strictEqual(counts.fillText, text.length);
  assert.deepStrictEqual(row, [].concat(...[...text].map(() => [255, 255, 255, 0])));
});

check('an empty text is one pixel wide and holds no ink', () => {
  const {fonts, font} = freshFonts();
  assert.deepStrictEqual(alphas(fonts, font, ''), [0]);
  assert.strictEqual(fonts.width(font, ''), 0);
});
