// What the browser tests share: a static server for the site on a free port
// of 127.0.0.1, Debian's Chromium or Firefox ESR started headless through
// puppeteer-core, and ways to read the page as a player sees it (the texts
// the window shows, the canvas' pixels, the boxes and dialogs) and to act on
// the board.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { after } from 'node:test';
import puppeteer from 'puppeteer-core';

export const SITE = process.env.KOLVANE_SITE || path.resolve(import.meta.dirname || path.dirname(new URL(import.meta.url).pathname), '../../build-web/site');
const SCENE_DUMP = process.env.KOLVANE_SCENE_DUMP || '';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.woff2': 'font/woff2', '.txt': 'text/plain; charset=utf-8',
  '.png': 'image/png', '.webmanifest': 'application/manifest+json',
};

// The servers and browsers still open. A test that fails before it closes
// what it opened would otherwise keep the process (and CTest) waiting until
// the timeout; they are closed once every test of the file has run.
const stillOpen = new Set();
after(async function () {
  for (const item of [...stillOpen]) await item.close();
});

// The site served from a folder of the server (prefix, '/' by default), on a
// free port. While it is down, every connection is cut at once, as by a host
// that has gone away; it keeps its port for when it comes back. Each file goes
// out with the Cache-Control given (none for null), and without validators;
// requests lists the paths asked for. The files named in hold are answered
// only once release(name) is called.
export function startServer(root = SITE, { prefix = '/', cacheControl = 'no-store', hold = [] } = {}) {
  let down = false;
  const requests = [];
  const held = new Map(hold.map(name => [name, []]));
  const server = http.createServer(function (request, response) {
    const pathname = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    requests.push(pathname);
    const waiting = held.get(pathname.slice(prefix.length));
    if (waiting) {
      waiting.push(() => answer(request, response, pathname));
      return;
    }
    answer(request, response, pathname);
  });
  function answer(request, response, pathname) {
    if (!pathname.startsWith(prefix)) {
      response.writeHead(404);
      response.end();
      return;
    }
    const name = '/' + pathname.slice(prefix.length);
    const file = path.resolve(root, '.' + (name.endsWith('/') ? name + 'index.html' : name));
    if (!file.startsWith(path.resolve(root) + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    const headers = { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' };
    if (cacheControl !== null) headers['Cache-Control'] = cacheControl;
    response.writeHead(200, headers);
    fs.createReadStream(file).pipe(response);
  }
  server.on('connection', socket => { if (down) socket.destroy(); });
  return new Promise(function (resolve) {
    server.listen(0, '127.0.0.1', function () {
      const site = {
        url: 'http://127.0.0.1:' + server.address().port + prefix,
        requests,
        release: (name) => {
          const waiting = held.get(name) || [];
          held.delete(name);
          for (const go of waiting) go();
        },
        // Open connections go too, as when a host goes away.
        close: () => new Promise(r => { stillOpen.delete(site); server.close(r); server.closeAllConnections(); }),
        goDown: () => { down = true; server.closeAllConnections(); },
        comeBack: () => { down = false; },
      };
      stillOpen.add(site);
      resolve(site);
    });
  });
}

// The engine the tests run in: Debian's Chromium, or with
// KOLVANE_BROWSER=firefox Debian's Firefox ESR (over WebDriver BiDi): the
// installed one, or the program FIREFOX names (KOLVANE_FIREFOX_VERSION, when
// set, is the version it must be).
export const BROWSER = process.env.KOLVANE_BROWSER === 'firefox' ? 'firefox' : 'chromium';
export const FIREFOX = BROWSER === 'firefox';

function program(name, variable) {
  if (process.env[variable]) return process.env[variable];
  for (const dir of (process.env.PATH || '').split(':')) {
    const file = path.join(dir, name);
    if (dir && fs.existsSync(file)) return file;
  }
  throw new Error('no ' + name + ' on PATH (or set ' + variable + ')');
}

// puppeteer's setViewport over WebDriver BiDi sends
// emulation.setScreenOrientationOverride at every call, which Firefox ESR 140
// does not know ("unknown command"); there the viewport is set without it, as
// puppeteer already does for a touch override the browser lacks. The
// override lives on every browsing context's prototype, so one page's context
// mends them all.
function withoutOrientation(page) {
  const context = Object.getPrototypeOf(page.mainFrame().browsingContext);
  const override = context.setScreenOrientationOverride;
  if (override.tolerant) return;
  context.setScreenOrientationOverride = async function (orientation) {
    try {
      await override.call(this, orientation);
    } catch (e) {
      if (!/unknown command/.test(e.message)) throw e;
    }
  };
  context.setScreenOrientationOverride.tolerant = true;
}

// A fresh profile each time, so that storage starts empty.
export async function launchBrowser(extra = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kolvane-' + BROWSER + '-'));
  let options;
  if (FIREFOX) {
    options = { browser: 'firefox', executablePath: program('firefox-esr', 'FIREFOX'), headless: true, userDataDir: profile };
  } else {
    const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--disable-quic', '--disable-dev-shm-usage',
      '--user-data-dir=' + profile];
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    options = { executablePath: program('chromium', 'CHROMIUM'), headless: true, args };
  }
  const browser = await puppeteer.launch(Object.assign(options, extra));
  const close = browser.close.bind(browser);
  browser.close = async function () {
    stillOpen.delete(browser);
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  stillOpen.add(browser);
  if (FIREFOX) {
    // A test named for one Firefox ESR runs in that one.
    const wanted = process.env.KOLVANE_FIREFOX_VERSION;
    if (wanted) assert.equal(await browser.version(), 'firefox/' + wanted, 'the Firefox ESR the test is named for');
    withoutOrientation((await browser.pages())[0]);
  }
  return browser;
}

// Firefox ESR 140's WebDriver BiDi agent now and then reports an error of its
// own in a sandboxed frame, whose initial empty document it sets up (with the
// page's preload scripts) while the frame turns cross-origin: a denied
// property with no script on the stack. The page's own errors always name
// the script they come from.
function agentError(e) {
  return FIREFOX && /^Error: Permission denied to access property "\w+"$/.test(e.message) &&
    !/\n\s+at /.test(e.stack);
}

// Page errors and console errors are collected in page.problems.
export function withProblems(page) {
  if (page.problems) return page;
  page.problems = [];
  page.on('pageerror', e => { if (!agentError(e)) page.problems.push('page error: ' + e.message); });
  page.on('console', m => { if (m.type() === 'error') page.problems.push('console: ' + m.text()); });
  return page;
}

// From the next load on, the page hears these as the user's languages.
export async function setLanguages(page, languages) {
  await page.evaluateOnNewDocument(function (list) {
    Object.defineProperty(Navigator.prototype, 'languages', { get: () => list.slice() });
    Object.defineProperty(Navigator.prototype, 'language', { get: () => list[0] });
  }, languages);
}

// A page of its own browser context: storage starts empty and is kept
// across reloads of that page only. The user's languages are Japanese first
// unless the test says otherwise.
export async function newPage(browser, { languages = ['ja-JP', 'ja'] } = {}) {
  const context = await browser.createBrowserContext();
  const page = withProblems(await context.newPage());
  await setLanguages(page, languages);
  const close = page.close.bind(page);
  page.close = async function () { await close(); await context.close(); };
  return page;
}

// Phones and a tablet as the browser emulates them: CSS size, device pixels
// per CSS pixel, a touch screen.
export const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
export const PHONE_LANDSCAPE = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
export const TABLET = { width: 820, height: 1180, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
// Android phones at fractional ratios.
export const PHONE_NARROW = { width: 360, height: 800, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };
export const PHONE_WIDE = { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };
export const PHONE_275 = { width: 393, height: 851, deviceScaleFactor: 2.75, isMobile: true, hasTouch: true };

// The scene's two arrangements, by the picture's shape: the design's wide one
// (640 x 440, the board at the left), and the upright one of a picture taller
// than wide (350 x 580, the board at the top, the panel below), each with
// the top-left corner of square (1, 1) in its logical space.
export const WIDE = { width: 640, height: 440, gridLeft: 50, gridTop: 60 };
export const UPRIGHT = { width: 350, height: 580, gridLeft: 15, gridTop: 15 };
export function arrangement([width, height]) { return height > width ? UPRIGHT : WIDE; }

// The picture's size on a desktop page of width x height CSS pixels (one
// device pixel each) under a menu bar of one row: the largest 640 x 440 box
// that fits.
export function fitted(width, height, bar = 20) {
  const w = Math.min(width, Math.floor((height - bar) * 640 / 440));
  return [w, Math.min(height - bar, Math.round(w * 440 / 640))];
}

export async function openGame(browser, url, { width = 800, height = 600, viewport = null, query = '', page = null } = {}) {
  page = page || await newPage(browser);
  await page.setViewport(viewport || { width, height });
  await page.goto(url + query);
  await page.waitForFunction(() => window.kolvaneState && kolvaneState().shown && kolvaneState().presents > 0);
  return page;
}

export function state(page) { return page.evaluate(() => kolvaneState()); }

export function waitFor(page, predicate, ...args) {
  return page.waitForFunction(predicate, { polling: 20, timeout: 60000 }, ...args);
}

// Waits until the game has had n more timer messages.
// Until nothing is left to happen by itself: every event handled, and no
// timer running (the game runs none while it waits for a player).
export async function waitIdle(page) {
  await waitFor(page, () => kolvaneState().idle);
}

export async function waitTicks(page, n) {
  const from = (await state(page)).timerMessages;
  await waitFor(page, (target) => kolvaneState().timerMessages >= target, from + n);
}

// Polls until check() gives something true, and returns it.
export async function until(check, what, timeout = 60000) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) throw new Error('timed out waiting for ' + what);
    await new Promise(r => setTimeout(r, 20));
  }
}

export async function waitForText(page, text) {
  await waitFor(page, (t) => kolvaneState().texts.includes(t), text);
}

// Something new on the page: a box, other texts, two more ticks, or nothing
// left to happen.
function waitForChange(page, s) {
  return waitFor(page, (texts, ticks) => {
    const now = kolvaneState();
    return now.box !== null || now.texts.join('|') !== texts || now.timerMessages >= ticks || now.idle;
  }, s.texts.join('|'), s.timerMessages + 2);
}

const RESULT = /^(?:[黒白]の \d+ 石勝ちです|引き分けです)$/;

// Plays black in a running game with the legal squares shown (in cyan)
// until the result box, answering every box on the way: move(column, row)
// plays a square, answer() presses a box's OK. Checks that the passes and the
// result are told as they should be and that the result agrees with the
// final count, and returns the number of black's moves.
export async function playToTheEnd(page, { move, answer }) {
  const passes = [];
  let result = null, blackMoves = 0;
  for (let step = 0; step < 2000 && !result; ++step) {
    const s = await state(page);
    if (s.box) {
      assert.equal(s.box.caption, '情報');
      if (RESULT.test(s.box.text)) result = s.box.text;
      else passes.push(s.box.text);
      await answer();
      await waitFor(page, () => kolvaneState().box === null);
      continue;
    }
    if (s.texts.includes('黒番です')) {
      const legal = [];
      (await readBoard(page)).forEach((line, r) => {
        for (let c = 0; c < 8; ++c) if (line[c] === '+') legal.push([c + 1, r + 1]);
      });
      if (legal.length) {
        // The first legal square in reading order; a move asked for during
        // an explosion waits for its end.
        await move(legal[0][0], legal[0][1]);
        const moved = moveNumber(s);
        await waitForChange(page, s);
        if (moveNumber(await state(page)) > moved) ++blackMoves;
        continue;
      }
    }
    await waitForChange(page, s);
  }
  assert.ok(result, 'the game ended with a result box');
  for (const p of passes) assert.match(p, /^[黒白]はパスです$/);
  const s = await state(page);
  assert.equal(moveNumber(s), -1, 'the panel says the game is over');
  assert.ok(blackMoves > 10, 'black moved ' + blackMoves + ' times');
  // Every move clicked or chosen played the click, a mine the explosion.
  const rates = s.sounds.started;
  assert.ok(rates.filter(r => r === 44100).length > 20, 'put sounds: ' + rates.length);
  assert.ok(rates.includes(8000), 'at least one mine went off');
  // The final count agrees with the result (a wipe-out counts as 64).
  const counts = s.texts.map(t => /^ ?(\d+)石:/.exec(t)).filter(Boolean).map(m => Number(m[1]));
  assert.equal(counts.length, 2);
  const m = /^([黒白])の (\d+) 石勝ちです$/.exec(result);
  const margin = counts[0] === 0 || counts[1] === 0 ? 64 : Math.abs(counts[0] - counts[1]);
  if (m) {
    assert.equal(m[1], counts[0] > counts[1] ? '黒' : '白');
    assert.equal(Number(m[2]), margin);
  } else {
    assert.equal(counts[0], counts[1]);
  }
  return blackMoves;
}

// "次は 5 手目" gives 5; 0 before a game, -1 after one.
export function moveNumber(s) {
  if (s.texts.includes('終局です')) return -1;
  for (const t of s.texts) {
    const m = /^次は (\d+) 手目$/.exec(t);
    if (m) return Number(m[1]);
  }
  return 0;
}

// A logical point of the picture's arrangement scaled to the client as the
// game scales it: (x * width) / 640 and (y * height) / 440 in the wide one,
// truncated.
export function clientPoint(s, x, y) {
  const a = arrangement(s.canvas);
  return [Math.trunc((x * s.canvas[0]) / a.width), Math.trunc((y * s.canvas[1]) / a.height)];
}

// The logical centre of a square in the arrangement.
export function squareCentre(a, column, row) {
  return [a.gridLeft + 40 * column - 20, a.gridTop + 40 * row - 20];
}

// The page point (CSS pixels) of a logical point of the picture's
// arrangement: the middle of the canvas pixel the game puts it on (the
// canvas holds device pixels; the client area is centred below the menu bar).
export async function picturePoint(page, x, y) {
  const s = await state(page);
  const [px, py] = clientPoint(s, x, y);
  return page.evaluate((px, py) => {
    const c = document.getElementById('kv-screen');
    const r = c.getBoundingClientRect();
    return [r.left + (px + 0.5) * r.width / c.width, r.top + (py + 0.5) * r.height / c.height];
  }, px, py);
}

// The page point of a square's centre.
export async function squarePoint(page, column, row) {
  const s = await state(page);
  return picturePoint(page, ...squareCentre(arrangement(s.canvas), column, row));
}

export async function clickSquare(page, column, row, button = 'left') {
  const [x, y] = await squarePoint(page, column, row);
  await page.mouse.move(x, y);
  await page.mouse.click(x, y, { button });
}

export async function tapSquare(page, column, row) {
  const [x, y] = await squarePoint(page, column, row);
  await page.touchscreen.tap(x, y);
}

// A point of the picture off the board in either arrangement (a click there
// starts a game): left of the board in the wide one, in the panel upright.
export const OFF_BOARD = [20, 420];

// A finger held on a point until done() holds (the page's long press has
// answered), then lifted.
export async function longPress(page, x, y, done, what = 'the long press') {
  await page.touchscreen.touchStart(x, y);
  await until(done, what);
  await page.touchscreen.touchEnd();
}

// The canvas' pixels as RGBA bytes.
export async function canvasPixels(page) {
  const data = await page.evaluate(() => {
    // The picture is in the top-left corner of the canvas' bitmap.
    const [width, height] = kolvaneState().canvas;
    const c = document.getElementById('kv-screen');
    const bytes = c.getContext('2d').getImageData(0, 0, width, height).data;
    let s = '';
    for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return { width, height, base64: btoa(s) };
  });
  return { width: data.width, height: data.height, rgba: Buffer.from(data.base64, 'base64') };
}

export function pixelAt(picture, x, y) {
  const i = 4 * (y * picture.width + x);
  return [picture.rgba[i], picture.rgba[i + 1], picture.rgba[i + 2]];
}

const SAME = (a, b) => a[0] === b[0] && a[1] === b[1] && a[2] === b[2];
// The colour of the cursor frame's left edge on a square, as 'r,g,b': DARK_RED
// or RED where a frame shows there, another colour where none does.
export async function frameColour(page, column, row) {
  const s = await state(page);
  const a = arrangement(s.canvas);
  const [left, top] = clientPoint(s, a.gridLeft + 40 * (column - 1), a.gridTop + 40 * (row - 1));
  const x = left + 1, y = top + clientPoint(s, 20, 20)[1];
  return page.evaluate((x, y) => {
    const p = document.getElementById('kv-screen').getContext('2d').getImageData(x, y, 1, 1).data;
    return p[0] + ',' + p[1] + ',' + p[2];
  }, x, y);
}
export const DARK_RED = '128,0,0', RED = '255,0,0';
export const GREEN = [0, 255, 0], CYAN = [0, 255, 255], BLACK = [0, 0, 0], WHITE = [255, 255, 255];

// What each square shows, by the colour most pixels of a line across its
// stone box have (a stone's number or a mark covers only a few): 'X' black,
// 'O' white, '+' legal (cyan), '-' empty.
export async function readBoard(page) {
  const a = arrangement((await state(page)).canvas);
  return page.evaluate((a) => {
    const c = document.getElementById('kv-screen');
    const [width, height] = kolvaneState().canvas; // the picture, at the bitmap's top left
    const picture = c.getContext('2d').getImageData(0, 0, width, height).data;
    const scale = (x, y) => [Math.trunc((x * width) / a.width), Math.trunc((y * height) / a.height)];
    const colours = { '0,0,0': 'X', '255,255,255': 'O', '0,255,255': '+', '0,255,0': '-' };
    const rows = [];
    for (let row = 1; row <= 8; ++row) {
      let line = '';
      for (let column = 1; column <= 8; ++column) {
        const cx = a.gridLeft + 40 * column - 20, cy = a.gridTop + 40 * row - 20;
        const [left, y] = scale(cx - 12, cy - 4);
        const [right] = scale(cx + 12, cy - 4);
        const counts = { X: 0, O: 0, '+': 0, '-': 0 };
        for (let x = left; x <= right; ++x) {
          const i = 4 * (y * width + x);
          const kind = colours[picture[i] + ',' + picture[i + 1] + ',' + picture[i + 2]];
          if (kind) ++counts[kind];
        }
        line += Object.keys(counts).reduce((a, b) => (counts[b] > counts[a] ? b : a));
      }
      rows.push(line);
    }
    return rows;
  }, a);
}

// The headless backend's picture of a scene at a client size, from the
// native build's scene_dump_headless.
export function headlessPicture(scene, width, height) {
  if (!SCENE_DUMP || !fs.existsSync(SCENE_DUMP)) throw new Error('KOLVANE_SCENE_DUMP names no scene_dump_headless: ' + SCENE_DUMP);
  const out = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'kolvane-scene-')), 'scene.ppm');
  execFileSync(SCENE_DUMP, [scene, String(width), String(height), out]);
  const data = fs.readFileSync(out);
  fs.rmSync(path.dirname(out), { recursive: true, force: true });
  const header = /^P6\s+(\d+)\s+(\d+)\s+255\s/.exec(data.subarray(0, 40).toString('latin1'));
  if (!header) throw new Error('not a picture: ' + out);
  return { width: Number(header[1]), height: Number(header[2]), rgb: data.subarray(header[0].length) };
}

// Pixels that differ outside the boxes where the page drew text (a glyph
// may reach a pixel past its box).
export function differencesOutsideText(canvas, headless, boxes) {
  const inText = (x, y) => boxes.some(b => x >= b.left - 1 && x <= b.right && y >= b.top - 1 && y <= b.bottom);
  let compared = 0;
  const differing = [];
  for (let y = 0; y < canvas.height; ++y) {
    for (let x = 0; x < canvas.width; ++x) {
      if (inText(x, y)) continue;
      ++compared;
      const i = 4 * (y * canvas.width + x), j = 3 * (y * headless.width + x);
      if (canvas.rgba[i] !== headless.rgb[j] || canvas.rgba[i + 1] !== headless.rgb[j + 1] || canvas.rgba[i + 2] !== headless.rgb[j + 2])
        differing.push([x, y]);
    }
  }
  return { compared, differing };
}

// A key press as the keyboard sends it, with a key value of its own (the
// keypad's digits with NumLock on, which puppeteer's layout does not have).
export async function pressKey(page, code, key) {
  if (!page.cdp) page.cdp = await page.createCDPSession();
  const event = { code, key, text: key.length === 1 ? key : '', unmodifiedText: key.length === 1 ? key : '' };
  await page.cdp.send('Input.dispatchKeyEvent', Object.assign({ type: event.text ? 'keyDown' : 'rawKeyDown' }, event));
  await page.cdp.send('Input.dispatchKeyEvent', Object.assign({ type: 'keyUp' }, event));
}

// A box's button by its label, clicked or (tap true) tapped.
export async function pressBoxButton(page, label, tap = false) {
  const buttons = await page.$$('.kv-box .kv-button');
  for (const b of buttons) {
    if ((await b.evaluate(e => e.textContent)) === label) {
      await (tap ? b.tap() : b.click());
      return;
    }
  }
  throw new Error('no box button ' + label);
}

// The item of a command in a drop-down, or in a submenu of it (a language).
export async function chooseMenu(page, titleIndex, command, tap = false) {
  const title = '.kv-menu-title:nth-child(' + (titleIndex + 1) + ')';
  const item = '.kv-item[data-command="' + command + '"]';
  const press = selector => (tap ? page.tap(selector) : page.click(selector));
  await press(title);
  // Not in the drop-down itself: behind its submenu item.
  if (await page.$(item) === null) await press('.kv-item.kv-submenu');
  await press(item);
}
