// Text, sound and storage of the page.
//
// Text: the canvas draws the glyphs, in the game font, one character at a
// time at whole-pixel places; only pixels the glyph covers at least half are
// kept, in the exact text colour, so the picture has no blended edges as the
// desktop's unsmoothed text has none. The size is the desktop's: the largest
// pixel size whose line fits the cell height, half-width characters one
// average width across and full-width ones two, the glyphs stretched to fit.
//
// Sound: the game's WAVE images become Web Audio buffers at once; browsers
// let a page play only after the player's first click or key, so until then
// a sound is skipped without a word.
//
// Storage: a settings file is one entry of localStorage under its name.
(function (page) {
  'use strict';

  const GAME_FACE = 'ＭＳ ゴシック';
  // The served fonts' vertical metrics (OS/2 win ascent and descent in font
  // units), rounded per pixel size as the desktop's font engine rounds them:
  // IPAGothic for the game face, WenQuanYi Micro Hei Mono for every other
  // face the page serves (those of Korean, Chinese and Russian).
  const GAME_METRICS = { units: 2048, ascent: 1802, descent: 401 };
  const OTHER_METRICS = { units: 2048, ascent: 1918, descent: 483 };
  // Coverage (alpha of 255) from which a glyph's pixel is drawn.
  const GLYPH_COVERAGE = 128;

  function family(face) {
    const clean = String(face || '').replace(/["\\]/g, '');
    return clean && clean !== GAME_FACE ? '"' + clean + '", "' + GAME_FACE + '"' : '"' + GAME_FACE + '"';
  }

  function metrics(face) { return face && face !== GAME_FACE ? OTHER_METRICS : GAME_METRICS; }
  function ascent(m, px) { return Math.round(px * m.ascent / m.units); }
  function lineHeight(m, px) { return ascent(m, px) + Math.round(px * m.descent / m.units); }

  function pixelSize(m, cellHeight) {
    const height = cellHeight > 0 ? cellHeight : 16;
    let px = height;
    for (; px > 1; --px) if (lineHeight(m, px) <= height) break;
    return px;
  }

  const measureContext = document.createElement('canvas').getContext('2d');
  const widths = new Map(); // family + character -> advance at 100 pixels

  function advanceOf(fam, ch) {
    const key = fam + '\u0000' + ch;
    let advance = widths.get(key);
    if (advance === undefined) {
      measureContext.font = '100px ' + fam;
      advance = measureContext.measureText(ch).width;
      widths.set(key, advance);
    }
    return advance;
  }

  const layouts = new Map();

  function layout(face, cellHeight, averageWidth, text) {
    const key = face + '\u0000' + cellHeight + '\u0000' + averageWidth + '\u0000' + text;
    let l = layouts.get(key);
    if (l) return l;
    const m = metrics(face);
    const px = pixelSize(m, cellHeight);
    const fam = family(face);
    const chars = Array.from(text);
    const positions = [], scales = [];
    let x = 0;
    // Each character one cell or two, its glyph stretched to fill them (a
    // fixed-pitch face's half-width letters need not be half its Han).
    for (const ch of chars) {
      const advance = advanceOf(fam, ch);
      const cells = advance < 75 ? 1 : 2;
      const room = averageWidth > 0 ? cells * averageWidth : (cells === 1 ? Math.round(px / 2) : px);
      positions.push(x);
      scales.push(advance > 0 ? room / (advance * px / 100) : 1);
      x += room;
    }
    l = { px, fam, chars, positions, scales, width: x, height: lineHeight(m, px), ascent: ascent(m, px) };
    if (layouts.size > 4096) {
      layouts.clear();
      maskBytes = 0;
    }
    layouts.set(key, l);
    return l;
  }

  page.textExtent = function (face, cellHeight, averageWidth, text, pointer) {
    const l = layout(face, cellHeight, averageWidth, text);
    HEAP32[pointer >> 2] = l.width;
    HEAP32[(pointer >> 2) + 1] = l.height;
  };

  let glyphCanvas = null, glyphContext = null;

  function glyphSurface(width, height) {
    if (!glyphCanvas) {
      glyphCanvas = document.createElement('canvas');
      glyphContext = glyphCanvas.getContext('2d', { willReadFrequently: true });
    }
    if (glyphCanvas.width < width || glyphCanvas.height < height) {
      glyphCanvas.width = Math.max(glyphCanvas.width, width);
      glyphCanvas.height = Math.max(glyphCanvas.height, height);
    }
    return glyphContext;
  }

  // The pixels a text's glyphs set, as x, y pairs from the text's corner, in
  // rows from the top: drawn once on the glyph canvas and kept with the
  // layout (the same texts come back at every redraw).
  let maskBytes = 0;
  const MASK_BYTES_KEPT = 32 << 20;

  function glyphMask(l) {
    if (l.mask) return l.mask;
    // Glyphs may reach beyond their cells.
    const pad = Math.ceil(l.px / 2) + 2;
    const w = l.width + 2 * pad, h = l.height + 2 * pad;
    const g = glyphSurface(w, h);
    g.setTransform(1, 0, 0, 1, 0, 0);
    g.clearRect(0, 0, w, h);
    g.font = l.px + 'px ' + l.fam;
    g.fillStyle = '#000';
    g.textBaseline = 'alphabetic';
    for (let i = 0; i < l.chars.length; ++i) {
      g.setTransform(l.scales[i], 0, 0, 1, pad + l.positions[i], 0);
      g.fillText(l.chars[i], 0, pad + l.ascent);
    }
    g.setTransform(1, 0, 0, 1, 0, 0);
    const coverage = g.getImageData(0, 0, w, h).data;
    let n = 0;
    for (let i = 3; i < coverage.length; i += 4) if (coverage[i] >= GLYPH_COVERAGE) ++n;
    const mask = new Int32Array(2 * n);
    let k = 0;
    for (let j = 0; j < h; ++j)
      for (let i = 0; i < w; ++i)
        if (coverage[(j * w + i) * 4 + 3] >= GLYPH_COVERAGE) {
          mask[k++] = i - pad;
          mask[k++] = j - pad;
        }
    if (maskBytes > MASK_BYTES_KEPT) {
      for (const other of layouts.values()) other.mask = null;
      maskBytes = 0;
    }
    maskBytes += mask.byteLength;
    l.mask = mask;
    return mask;
  }

  // Draws into the target's pixels (words at pixels, stride words a row, in
  // the canvas' byte order) and writes x, y of each pixel set into drawn;
  // returns how many.
  page.textOut = function (pixels, width, height, stride, x, y, face, cellHeight, averageWidth, text,
    colour, drawn, drawnSize) {
    const l = layout(face, cellHeight, averageWidth, text);
    if (!l.chars.length) return 0;
    const mask = glyphMask(l);
    const base = pixels >> 2, out = drawn >> 2;
    let n = 0;
    for (let k = 0; k < mask.length; k += 2) {
      const tx = x + mask[k], ty = y + mask[k + 1];
      if (tx < 0 || tx >= width || ty < 0 || ty >= height) continue;
      HEAPU32[base + ty * stride + tx] = colour;
      if (n < drawnSize) {
        HEAP32[out + 2 * n] = tx;
        HEAP32[out + 2 * n + 1] = ty;
        ++n;
      }
    }
    return n;
  };

  // Every face the page serves is loaded before the game draws its first
  // text (each face apart, though four of them share one file: a face not
  // loaded yet would lay its text out in the browser's own font).
  page.loadFont = function () {
    if (!document.fonts || !document.fonts.forEach) return Promise.resolve();
    const loads = [];
    document.fonts.forEach(function (face) { loads.push(face.load().catch(function () {})); });
    return Promise.all(loads).then(function () {}, function () {});
  };

  // ------------------------------------------------------------ sound

  const sounds = new Map(); // image address -> AudioBuffer, or null when it cannot play
  let audio = null;
  let playing = null;
  const started = [];  // sample rates of the sounds started, in order
  let skipped = 0;

  function little(bytes, at, size) {
    let v = 0;
    for (let i = size - 1; i >= 0; --i) v = v * 256 + bytes[at + i];
    return v;
  }

  function tag(bytes, at) { return String.fromCharCode(bytes[at], bytes[at + 1], bytes[at + 2], bytes[at + 3]); }

  // A PCM image: 8-bit unsigned or 16-bit signed, one or two channels.
  function parseWave(bytes) {
    if (bytes.length < 12 || tag(bytes, 0) !== 'RIFF' || tag(bytes, 8) !== 'WAVE') return null;
    let format = null;
    for (let at = 12; at + 8 <= bytes.length;) {
      const length = little(bytes, at + 4, 4);
      if (length > bytes.length - at - 8) return null;
      const body = at + 8;
      if (tag(bytes, at) === 'fmt ' && length >= 16) {
        format = {
          tag: little(bytes, body, 2), channels: little(bytes, body + 2, 2),
          rate: little(bytes, body + 4, 4), bits: little(bytes, body + 14, 2),
        };
        if (format.tag !== 1 || format.channels < 1 || format.channels > 2 || format.rate === 0 ||
          (format.bits !== 8 && format.bits !== 16))
          return null;
      } else if (tag(bytes, at) === 'data') {
        return format ? { format, data: bytes.subarray(body, body + length) } : null;
      }
      at = body + length + (length & 1);
    }
    return null;
  }

  function makeBuffer(bytes) {
    const wave = parseWave(bytes);
    if (!wave) return null;
    const f = wave.format, frameBytes = f.channels * (f.bits / 8);
    const frames = Math.floor(wave.data.length / frameBytes);
    if (!frames) return null;
    let buffer;
    try {
      buffer = new AudioBuffer({ length: frames, numberOfChannels: f.channels, sampleRate: f.rate });
    } catch (e) {
      return null;
    }
    const view = new DataView(wave.data.buffer, wave.data.byteOffset, wave.data.length);
    for (let c = 0; c < f.channels; ++c) {
      const out = buffer.getChannelData(c);
      for (let i = 0; i < frames; ++i) {
        const at = i * frameBytes + c * (f.bits / 8);
        out[i] = f.bits === 8 ? (view.getUint8(at) - 128) / 128 : view.getInt16(at, true) / 32768;
      }
    }
    return buffer;
  }

  page.soundLoad = function (image, size) {
    if (!sounds.has(image)) sounds.set(image, makeBuffer(HEAPU8.slice(image, image + size)));
  };

  // A running context keeps the browser's audio thread waking hundreds of
  // times a second, in silence too: it is suspended whenever no sound plays,
  // and resumed for the next one (the page may, once a click has let it start).
  let sounding = 0;
  let resting = false; // a suspend asked for, which the state may not show yet
  function restAudio() {
    if (!audio || sounding !== 0 || resting || audio.state !== 'running') return;
    resting = true;
    audio.suspend().catch(function () {});
  }

  page.soundPlay = function (image, size) {
    page.soundLoad(image, size);
    const buffer = sounds.get(image);
    if (!buffer) return;
    if (!audio || audio.state === 'closed') { ++skipped; return; }
    // Taken in order after any suspend still on its way.
    if (audio.state === 'suspended' || resting) {
      resting = false;
      audio.resume().catch(function () {});
    }
    const source = audio.createBufferSource();
    source.buffer = buffer;
    source.connect(audio.destination);
    source.onended = function () { if (--sounding === 0) restAudio(); };
    ++sounding;
    source.start();
    playing = source;
    started.push(buffer.sampleRate);
  };

  page.soundStop = function () {
    if (!playing) return;
    try { playing.stop(); } catch (e) { /* already ended */ }
    playing = null;
  };

  function unlockAudio() {
    try {
      if (!audio) audio = new AudioContext();
      if (audio.state === 'suspended' && !resting) audio.resume().then(restAudio, function () {});
      // Let start by this gesture, then at rest until a sound plays: after the
      // game has handled the event, which may have started one.
      setTimeout(restAudio, 0);
    } catch (e) {
      audio = null; // no sound on this page
    }
  }

  page.soundInstall = function () {
    for (const type of ['pointerdown', 'keydown', 'touchend'])
      window.addEventListener(type, unlockAudio, true);
  };

  page.soundState = function () {
    return { started: started.slice(), skipped, context: audio ? audio.state : 'none' };
  };

  // ------------------------------------------------------------ storage

  // An entry of any length, read in two steps: its length in UTF-8 bytes
  // (-1 when there is none, -2 when the storage cannot be read), then its
  // bytes into a buffer of that size. Any string at all: characters that are
  // no text (a lone surrogate) become replacement characters, and a NUL stays
  // a byte of the file.
  let storageBytes = null;
  // Goes up at every write of the storage, this page's own and another page's
  // of the site (which the storage event tells), so that an entry is read
  // again only once it may have changed.
  let storageWrites = 0;
  window.addEventListener('storage', function () { storageWrites++; });
  page.storageStamp = function () { return storageWrites; };

  page.storageLength = function (name) {
    storageBytes = null;
    let text;
    try {
      text = window.localStorage.getItem(name);
    } catch (e) {
      return -2;
    }
    if (text === null) return -1;
    storageBytes = new TextEncoder().encode(text);
    return storageBytes.length;
  };

  page.storageRead = function (buffer) {
    if (storageBytes) HEAPU8.set(storageBytes, buffer);
    storageBytes = null;
  };

  page.storageWrite = function (name, pointer, length) {
    const text = new TextDecoder().decode(HEAPU8.subarray(pointer, pointer + length));
    storageWrites++;
    try {
      window.localStorage.setItem(name, text);
      return 1;
    } catch (e) {
      return 0; // unavailable or full
    }
  };
})(KolvanePage);
