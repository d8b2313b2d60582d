// Play on phones and a tablet as the browser emulates them (touch, device
// pixels): a whole game by taps, marks by a long press, the menu, the
// dialog and the boxes by taps with targets a finger can hit; the picture
// fits each screen at its proportions, drawn at device pixels as the headless
// backend draws it, and follows the screen when it turns; the hourglass shows
// while the computer thinks.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import {
  arrangement, canvasPixels, chooseMenu, clientPoint, DARK_RED, differencesOutsideText, FIREFOX,
  frameColour, headlessPicture, launchBrowser, longPress, moveNumber, newPage, OFF_BOARD, openGame, PHONE,
  PHONE_275, PHONE_LANDSCAPE, PHONE_NARROW, PHONE_WIDE, picturePoint, playToTheEnd, pressBoxButton, readBoard,
  squareCentre, squarePoint, startServer, state, TABLET, tapSquare, until, UPRIGHT, waitFor, waitIdle, WIDE,
} from './support.mjs';

let server, browser;
before(async () => { server = await startServer(); browser = await launchBrowser(); });
after(async () => { await browser.close(); await server.close(); });

// A page whose storage starts with the settings given.
async function openWith(settings, viewport, query = '') {
  const page = await newPage(browser);
  // (A document of no origin may come first, where the storage refuses.)
  if (settings) await page.evaluateOnNewDocument(text => { if (origin !== 'null') localStorage.setItem('KOLVANE.INI', text); }, settings);
  return openGame(browser, server.url, { page, viewport, query });
}

async function tapOffBoard(page) {
  const [x, y] = await picturePoint(page, ...OFF_BOARD);
  await page.touchscreen.tap(x, y);
}

test('a whole game against the computer with mines by taps only, on a phone', async () => {
  const page = await openWith('[KOLVANE]\r\nMINE=12\r\n', PHONE, '?tick=5');
  await chooseMenu(page, 1, 160, true); // 着手可能点表示
  await waitFor(page, () => kolvaneState().menu.open < 0 && kolvaneState().menu.bar < 0);
  await tapOffBoard(page);
  await waitFor(page, () => kolvaneState().texts.includes('次は 1 手目'));
  await playToTheEnd(page, {
    move: (column, row) => tapSquare(page, column, row),
    answer: () => pressBoxButton(page, 'OK', true),
  });
  await tapOffBoard(page);
  await waitFor(page, () => kolvaneState().texts.includes('★★Kolvane★★'));
  assert.deepEqual(page.problems, []);
});

// The mark a square shows: 'Ｘ', '○' or 'none'.
async function markOn(page, column, row) {
  const s = await state(page);
  const [cx, cy] = clientPoint(s, ...squareCentre(arrangement(s.canvas), column, row));
  return s.textBoxes.filter(b => b.whole && (b.text === 'Ｘ' || b.text === '○') &&
    b.left <= cx && cx < b.right && b.top <= cy && cy < b.bottom).map(b => b.text).join() || 'none';
}

test('a long press cycles a mark, a tap moves, a finger that strays does neither; the frame goes with the finger', async () => {
  const page = await openWith(null, PHONE_LANDSCAPE, '?tick=2');
  await page.evaluate(() => {
    window.seen = { vibrations: [], menus: [] };
    navigator.vibrate = ms => { seen.vibrations.push(ms); return true; };
    window.addEventListener('contextmenu', e => seen.menus.push(e.defaultPrevented));
  });
  // Marks in the no-game state, on an empty square out of the centre block.
  const [mx, my] = await squarePoint(page, 2, 2);
  for (const expected of ['Ｘ', '○', 'none'])
    await longPress(page, mx, my, async () => (await markOn(page, 2, 2)) === expected, expected);
  assert.deepEqual(await page.evaluate(() => seen.vibrations), [15, 15, 15]);

  await tapOffBoard(page);
  await waitFor(page, () => kolvaneState().texts.includes('次は 1 手目'));
  // While the finger is on d3 the frame shows there (d3 is legal: dark red);
  // held, it marks d3 instead of playing it; lifted, the frame goes.
  const [x, y] = await squarePoint(page, 4, 3);
  const next = { none: 'Ｘ', 'Ｘ': '○', '○': 'none' }[await markOn(page, 4, 3)];
  await longPress(page, x, y, async () => (await frameColour(page, 4, 3)) === DARK_RED &&
    (await markOn(page, 4, 3)) === next, 'the frame and the next mark on d3');
  await until(async () => (await frameColour(page, 4, 3)) !== DARK_RED, 'the frame to go');
  // A finger that strays more than 10 CSS pixels before lifting: no move.
  await page.touchscreen.touchStart(x, y);
  await page.touchscreen.touchMove(x + 12, y + 12);
  await page.touchscreen.touchEnd();
  await waitIdle(page);
  assert.equal(moveNumber(await state(page)), 1);
  assert.equal(await markOn(page, 4, 3), next);
  // Two fingers: the first lifts, the second goes on to d3 and lifts. Neither
  // plays, and no frame stays behind where the second one went.
  const first = await page.touchscreen.touchStart(...await picturePoint(page, ...OFF_BOARD));
  const second = await page.touchscreen.touchStart(...await squarePoint(page, 2, 2));
  await first.end();
  await second.move(x, y);
  await second.end();
  await waitIdle(page);
  assert.equal(moveNumber(await state(page)), 1);
  assert.notEqual(await frameColour(page, 4, 3), DARK_RED, 'a frame stayed on d3');
  // A tap plays the square (a mark does not keep a move off it).
  await tapSquare(page, 4, 3);
  await waitFor(page, () => !kolvaneState().texts.includes('次は 1 手目'));
  assert.equal((await readBoard(page))[2][3], 'X');
  // No menu of the page's own opened on the way.
  assert.ok((await page.evaluate(() => seen.menus)).every(Boolean));
  assert.deepEqual(page.problems, []);
});

test('a pen: hovering moves the frame, the tip plays, the side button marks', { skip: FIREFOX && 'pens are made through Chromium\'s protocol' }, async () => {
  const page = await openWith(null, TABLET, '?tick=2');
  const cdp = await page.createCDPSession();
  const pen = (type, [x, y], button = 'none', buttons = 0) => cdp.send('Input.dispatchMouseEvent',
    { type, x, y, button, buttons, clickCount: type === 'mouseMoved' ? 0 : 1, pointerType: 'pen' });
  const tap = async (point, button, buttons) => {
    await pen('mouseMoved', point);
    await pen('mousePressed', point, button, buttons);
    await pen('mouseReleased', point, button, 0);
  };
  await tap(await picturePoint(page, ...OFF_BOARD), 'left', 1);
  await waitFor(page, () => kolvaneState().texts.includes('次は 1 手目'));
  const d3 = await squarePoint(page, 4, 3);
  await pen('mouseMoved', d3);
  await until(async () => (await frameColour(page, 4, 3)) === DARK_RED, 'the frame under the hovering pen');
  const next = { none: 'Ｘ', 'Ｘ': '○', '○': 'none' }[await markOn(page, 2, 2)];
  await tap(await squarePoint(page, 2, 2), 'right', 2);
  await until(async () => (await markOn(page, 2, 2)) === next, 'the mark of the side button');
  await tap(d3, 'left', 1);
  await waitFor(page, () => !kolvaneState().texts.includes('次は 1 手目'));
  assert.equal((await readBoard(page))[2][3], 'X');
  assert.deepEqual(page.problems, []);
});

// Whether a finger at a target's middle and 15 CSS pixels above and below it
// hits the target: a target about 32 pixels high.
function fingerSized(page, selector) {
  return page.$$eval(selector, targets => targets.map(t => {
    const r = t.getBoundingClientRect();
    const x = r.left + r.width / 2, y = r.top + r.height / 2;
    return [-15, 0, 15].every(dy => t.contains(document.elementFromPoint(x, y + dy)));
  }).every(Boolean));
}

test('the menu, the settings dialog and the boxes by taps, each target about 32 pixels high', async () => {
  const page = await openWith(null, PHONE, '?tick=2');
  const checkSizes = !FIREFOX; // Firefox's emulation keeps its pointer fine
  if (checkSizes) assert.ok(await page.evaluate(() => matchMedia('(pointer: coarse)').matches));
  if (checkSizes) assert.ok(await fingerSized(page, '.kv-menu-title'), 'menu titles');
  await page.tap('.kv-menu-title:nth-child(2)');
  assert.equal((await state(page)).menu.open, 1);
  if (checkSizes) assert.ok(await fingerSized(page, '.kv-item'), 'menu items');
  await page.tap('.kv-item[data-command="130"]');
  await waitFor(page, () => kolvaneState().dialog !== null);
  if (checkSizes) {
    for (const id of [1, 2, 501, 502, 503, 504, 505, 506])
      assert.ok(await fingerSized(page, '.kv-dialog [data-id="' + id + '"]'), 'control ' + id);
    assert.ok(await fingerSized(page, '.kv-dialog .kv-close'), 'the close box');
    // The dialog fits the page.
    const r = await page.$eval('.kv-dialog', d => { const r = d.getBoundingClientRect(); return [r.left, r.right, r.top, r.bottom]; });
    assert.ok(r[0] >= 0 && r[1] <= PHONE.width && r[2] >= 0 && r[3] <= PHONE.height, JSON.stringify(r));
  }
  await page.tap('.kv-dialog [data-id="503"]'); // white: human
  await page.tap('.kv-dialog [data-id="1"]');
  await waitFor(page, () => kolvaneState().dialog === null);
  assert.ok((await state(page)).texts.includes(' 2石:人間'));
  assert.equal((await state(page)).texts.filter(t => t === ' 2石:人間').length, 2);

  // Two moves, then starting over asks: Cancel keeps the game, OK starts anew.
  await tapOffBoard(page);
  await waitFor(page, () => kolvaneState().texts.includes('次は 1 手目'));
  await tapSquare(page, 4, 3);
  await waitFor(page, () => kolvaneState().texts.includes('次は 2 手目'));
  for (const answer of ['キャンセル', 'OK']) {
    await chooseMenu(page, 0, 110, true);
    await waitFor(page, () => kolvaneState().box !== null);
    if (checkSizes) assert.ok(await fingerSized(page, '.kv-box .kv-button'), 'box buttons');
    const r = await page.$eval('.kv-box', d => { const r = d.getBoundingClientRect(); return [r.left, r.right, r.top, r.bottom]; });
    assert.ok(r[0] >= 0 && r[1] <= PHONE.width && r[2] >= 0 && r[3] <= PHONE.height, JSON.stringify(r));
    await pressBoxButton(page, answer, true);
    await waitFor(page, () => kolvaneState().box === null);
  }
  await waitFor(page, () => kolvaneState().texts.includes('次は 1 手目'));
  // The about box, closed by its OK.
  await chooseMenu(page, 2, 150, true);
  await waitFor(page, () => kolvaneState().dialog !== null);
  await page.tap('.kv-dialog [data-id="1"]');
  await waitFor(page, () => kolvaneState().dialog === null);
  assert.deepEqual(page.problems, []);
});

// The client box the page chooses: as large as fits below the menu bar at
// the arrangement's proportions (640 : 440, or 350 : 580 on a screen taller
// than wide), centred, in whole device pixels, which the screen shows pixel
// for pixel at fractional ratios too; upright, a square is a fingertip wide.
// It is the headless picture at that size outside text.
async function assertFits(page, viewport) {
  const s = await state(page);
  const layout = await page.evaluate(() => {
    const r = document.getElementById('kv-client').getBoundingClientRect();
    return { bar: document.getElementById('kv-menubar').getBoundingClientRect().bottom, rect: [r.left, r.top, r.width, r.height] };
  });
  const scale = viewport.deviceScaleFactor;
  const [width, height] = s.canvas;
  assert.deepEqual(s.client, s.canvas);
  const areaWidth = viewport.width * scale, areaHeight = (viewport.height - layout.bar) * scale;
  const shape = arrangement(s.canvas);
  assert.equal(shape, areaHeight > areaWidth ? UPRIGHT : WIDE, 'the arrangement at ' + JSON.stringify(viewport));
  // Within 1 % of the proportions, filling the width or the height but for
  // less than 8 CSS pixels (the whole device pixels the browser places
  // exactly come in steps of up to 21 at 2.625).
  assert.ok(Math.abs(width * shape.height / shape.width / height - 1) < 0.01, 'proportions ' + width + ' x ' + height);
  assert.ok(areaWidth - width < 8 * scale || areaHeight - height < 8 * scale, width + ' x ' + height + ' of ' + areaWidth + ' x ' + areaHeight);
  const [left, top, cssWidth, cssHeight] = layout.rect.map(v => v * scale);
  assert.deepEqual([cssWidth, cssHeight].map(Math.round), [width, height]);
  assert.ok(top >= layout.bar * scale - 1e-6 && top + height <= viewport.height * scale && left >= 0 && left + width <= areaWidth,
    'below the menu bar, on the page: ' + layout.rect);
  assert.ok(Math.abs(left - (areaWidth - width) / 2) < 8 * scale && Math.abs(top - layout.bar * scale - (areaHeight - height) / 2) < 8 * scale,
    'centred: ' + layout.rect);
  if (shape === UPRIGHT && viewport.width <= 412) {
    const square = Math.trunc(40 * width / UPRIGHT.width) / scale;
    assert.ok(square >= (viewport.width >= 390 ? 44 : 40), 'a square of ' + square + ' CSS pixels');
  }
  // Every text inside the picture; upright, the panel's below the board.
  const boardBottom = clientPoint(s, 0, UPRIGHT.gridTop + 330)[1];
  for (const b of s.textBoxes) {
    assert.ok(b.left >= 0 && b.right <= width && b.top >= 0 && b.bottom <= height, JSON.stringify(b));
    if (shape === UPRIGHT && !/^[○Ｘ]$/.test(b.text)) assert.ok(b.top >= boardBottom, JSON.stringify(b));
  }
  // What the screen shows is the canvas pixel for pixel: nothing scaled.
  const screen = await page.screenshot({ encoding: 'base64' });
  const shown = await page.evaluate(async (png) => {
    const bytes = Uint8Array.from(atob(png), c => c.charCodeAt(0));
    const image = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
    const c = document.getElementById('kv-screen');
    const [width, height] = kolvaneState().canvas;
    const r = document.getElementById('kv-client').getBoundingClientRect();
    const x = Math.round(r.left * devicePixelRatio), y = Math.round(r.top * devicePixelRatio);
    const o = new OffscreenCanvas(width, height);
    o.getContext('2d').drawImage(image, -x, -y);
    const a = o.getContext('2d').getImageData(0, 0, width, height).data;
    const b = c.getContext('2d').getImageData(0, 0, width, height).data;
    let differing = 0;
    for (let i = 0; i < a.length; i += 4) if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) ++differing;
    return { size: [image.width, image.height], differing };
  }, screen);
  // (A page of fractional device pixels: Chromium rounds the shot's size, Firefox drops the part.)
  assert.ok(Math.abs(shown.size[0] - viewport.width * scale) < 1 && Math.abs(shown.size[1] - viewport.height * scale) < 1,
    'a screenshot of ' + shown.size);
  assert.equal(shown.differing, 0, 'the screen shows the canvas unscaled at ' + JSON.stringify(viewport));
  const canvas = await canvasPixels(page);
  const headless = headlessPicture('no-game', width, height);
  const { compared, differing } = differencesOutsideText(canvas, headless, s.textBoxes);
  assert.deepEqual(differing.slice(0, 5), [], differing.length + ' pixels differ at ' + width + ' x ' + height);
  assert.ok(compared > width * height * 3 / 4, 'compared ' + compared);
}

// A new screen, and the wait until the page has it and the game has drawn
// its picture at the size that fits it.
async function turnTo(page, viewport) {
  await page.setViewport(viewport);
  await waitFor(page, (v) => {
    if (innerWidth !== v.width || innerHeight !== v.height || devicePixelRatio !== v.deviceScaleFactor) return false;
    const now = kolvaneState();
    return now.canvas.join() === now.client.join() && now.texts.includes('★★Kolvane★★');
  }, viewport);
}

test('the picture fits phones and a tablet at its proportions, in device pixels, and turns with the screen', async () => {
  const page = await openWith(null, PHONE, '?tick=2');
  const turned = v => Object.assign({}, v, { width: v.height, height: v.width });
  for (const viewport of [PHONE, PHONE_LANDSCAPE, TABLET, PHONE_NARROW, turned(PHONE_NARROW), PHONE_WIDE, PHONE_275,
    turned(PHONE_275), PHONE]) {
    await turnTo(page, viewport);
    await assertFits(page, viewport);
  }
  // Turned to landscape, a tap lands on the square under the finger.
  await turnTo(page, PHONE_LANDSCAPE);
  await tapOffBoard(page);
  await waitFor(page, () => kolvaneState().texts.includes('次は 1 手目'));
  await tapSquare(page, 4, 3);
  await waitFor(page, () => !kolvaneState().texts.includes('次は 1 手目'));
  assert.equal((await readBoard(page))[2][3], 'X');
  assert.deepEqual(page.problems, []);
});

// A drag on the black bands around the picture takes no gesture of the
// browser's (a pull to reload, a scroll), as on the picture; the mines field
// asks for the digits keyboard; after Exit, "Play again" is finger-sized too.
test('the black bands, the mines field and the page after Exit on a touch screen', async () => {
  const page = await openWith(null, PHONE, '?tick=2');
  const gestures = await page.evaluate(() => {
    const r = document.getElementById('kv-client').getBoundingClientRect();
    const bar = document.getElementById('kv-menubar').getBoundingClientRect().bottom;
    const at = (x, y) => getComputedStyle(document.elementFromPoint(x, y)).touchAction;
    return {
      above: at(r.width / 2, (bar + r.top) / 2), below: at(r.width / 2, (r.bottom + innerHeight) / 2),
      picture: at(r.left + r.width / 2, r.top + r.height / 2),
      overscroll: [document.documentElement, document.body].map(e => getComputedStyle(e).overscrollBehaviorY),
    };
  });
  assert.deepEqual(gestures, { above: 'none', below: 'none', picture: 'none', overscroll: ['none', 'none'] });
  await chooseMenu(page, 1, 130, true);
  await waitFor(page, () => kolvaneState().dialog !== null);
  assert.equal(await page.$eval('.kv-dialog [data-id="505"]', e => e.inputMode), 'numeric');
  await page.tap('.kv-dialog [data-id="2"]');
  await waitFor(page, () => kolvaneState().dialog === null);
  await chooseMenu(page, 0, 120, true); // 終了
  await waitFor(page, () => kolvaneState().ended);
  if (!FIREFOX) assert.ok(await fingerSized(page, '#kv-ended .kv-button'), 'Play again');
  await Promise.all([page.waitForNavigation(), page.tap('#kv-ended .kv-button')]);
  await waitFor(page, () => window.kolvaneState && kolvaneState().shown);
  assert.deepEqual(page.problems, []);
});

// Upright on the narrowest phone, in a game: each line of the panel is within
// the picture, below the board, clear of the others, in every language; a
// tap plays the square under the finger.
const MOVES = [['ja-JP', '次は %d 手目'], ['en-US', 'Move %d'], ['zh-CN', '第 %d 手'], ['zh-TW', '第 %d 手'],
  ['ko-KR', '%d번째 수'], ['de-DE', 'Zug %d'], ['fr-FR', 'Coup %d'], ['es-ES', 'Jugada %d'], ['pt-BR', 'Jogada %d'],
  ['ru-RU', 'Ход %d']];
test('the upright panel\'s lines fit a phone 360 wide in every language', async () => {
  for (const [language, move] of MOVES) {
    const languages = [language], first = move.replace('%d', 1);
    const page = await newPage(browser, { languages });
    await openGame(browser, server.url, { page, viewport: PHONE_NARROW, query: '?tick=2' });
    await tapOffBoard(page);
    await waitFor(page, (t) => kolvaneState().texts.includes(t), first);
    await tapSquare(page, 4, 3);
    // The computer may have answered too by now.
    await waitFor(page, (t) => !kolvaneState().texts.includes(t) && kolvaneState().texts.length > 0, first);
    const s = await state(page);
    assert.equal(arrangement(s.canvas), UPRIGHT);
    assert.equal((await readBoard(page))[2][3], 'X');
    const boardBottom = clientPoint(s, 0, UPRIGHT.gridTop + 330)[1];
    const lines = s.textBoxes.filter(b => !/^[○Ｘ\d]$/.test(b.text));
    assert.equal(lines.length, 5, JSON.stringify(lines));
    for (const b of lines) {
      assert.ok(b.left >= 0 && b.right <= s.canvas[0] && b.top >= boardBottom && b.bottom <= s.canvas[1], JSON.stringify(b));
      for (const o of lines)
        if (o !== b) assert.ok(o.bottom <= b.top || o.top >= b.bottom, JSON.stringify([b, o]));
    }
    assert.deepEqual(page.problems, []);
    await page.close();
  }
});

// Counts the frames drawn while the computer thinks: each time the cursor
// became the hourglass, a frame must have shown it (as the cursor over the
// picture, and on a touch screen as the sign in the menu bar too), unless the
// browser drew no frame for a whole second (a machine busy with other tests),
// after which the page goes on without one.
async function hourglassSeen(viewport, touch) {
  // Two computers at a searching level play by themselves.
  const page = await openWith('[KOLVANE]\nBLACK=1\nWHITE=1\nLEVEL=2\nMINE=10\n', viewport, '?tick=3');
  await page.evaluate(() => {
    window.frames = { periods: 0, sign: 0, waiting: false };
    const busy = document.getElementById('kv-busy'), screen = document.getElementById('kv-screen');
    const look = () => {
      const waiting = getComputedStyle(screen).cursor === 'wait';
      if (waiting && !frames.waiting) {
        ++frames.periods;
        if (getComputedStyle(busy).display !== 'none') ++frames.sign;
      }
      frames.waiting = waiting;
      requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  });
  if (touch) await tapOffBoard(page);
  else await page.mouse.click(...await picturePoint(page, ...OFF_BOARD));
  // Every wait a frame came for was seen; one whose frame came just as the
  // page gave up on it may be seen too.
  await waitFor(page, () => frames.periods >= 5 && !document.body.classList.contains('kv-wait') &&
    frames.periods >= kolvaneState().waits - kolvaneState().waitsUndrawn &&
    frames.periods <= kolvaneState().waits);
  const seen = await page.evaluate(() => frames);
  assert.deepEqual(page.problems, []);
  await page.close();
  return seen;
}

test('the hourglass shows in a frame drawn before each search: the cursor, and on a touch screen a sign', async () => {
  const phone = await hourglassSeen(PHONE, true);
  assert.equal(phone.sign, phone.periods, 'the sign in the menu bar with every hourglass');
  const desktop = await hourglassSeen({ width: 800, height: 600 }, false);
  assert.equal(desktop.sign, 0, 'no sign where the mouse shows the cursor');
});
