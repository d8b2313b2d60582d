// The page shows the desktop's picture: the no-game scene equals the
// headless backend's pixel for pixel outside text, its texts are drawn in
// the game font, and a resize of the viewport rescales both the picture and
// the hit testing; a narrow page wraps the menu bar.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import {
  canvasPixels, clickSquare, differencesOutsideText, fitted, headlessPicture, launchBrowser, moveNumber,
  openGame, pixelAt, readBoard, startServer, state, waitFor,
} from './support.mjs';

let server, browser;
before(async () => { server = await startServer(); browser = await launchBrowser(); });
after(async () => { await browser.close(); await server.close(); });

async function assertSameAsHeadless(page) {
  const s = await state(page);
  assert.deepEqual(s.canvas, s.client, 'the canvas is the client area');
  const canvas = await canvasPixels(page);
  const headless = headlessPicture('no-game', canvas.width, canvas.height);
  assert.equal(headless.width, canvas.width);
  assert.equal(headless.height, canvas.height);
  const { compared, differing } = differencesOutsideText(canvas, headless, s.textBoxes);
  assert.deepEqual(differing.slice(0, 5), [], differing.length + ' pixels differ');
  // The text boxes leave most of the picture to compare.
  assert.ok(compared > canvas.width * canvas.height * 3 / 4, 'compared ' + compared);
  return { s, canvas };
}

test('the page opens on the no-game scene, the headless picture outside text', async () => {
  const page = await openGame(browser, server.url, { width: 800, height: 600 });
  const { s, canvas } = await assertSameAsHeadless(page);
  // The largest 640 x 440 box below the 20-pixel menu bar, centred.
  assert.deepEqual(s.client, [800, 550]);
  assert.deepEqual(await page.$eval('#kv-client', c => { const r = c.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; }),
    [0, 20 + 15, 800, 550]);
  assert.deepEqual(s.texts.filter(t => !/^[○Ｘ]$/.test(t)),
    ['★★Kolvane★★', '<騎士級>', ' 2石:人間', ' 2石: CPU', '残り地雷 30']);
  assert.equal(s.texts.filter(t => t === '○').length, 12, 'the revealed centre block');
  // The text is there, in the game font, without blended edges.
  assert.ok(await page.evaluate(() => document.fonts.check('16px "ＭＳ ゴシック"', '黒')));
  const title = s.textBoxes.find(b => b.text === '★★Kolvane★★');
  let black = 0, other = 0;
  for (let y = title.top; y < title.bottom; ++y)
    for (let x = title.left; x < title.right; ++x) {
      const p = pixelAt(canvas, x, y);
      if (p.join() === '0,0,0') ++black;
      else if (p.join() !== '0,128,128') ++other;
    }
  assert.ok(black > 200, 'black text pixels: ' + black);
  assert.equal(other, 0, 'only text and background colours');
  assert.equal(await page.title(), 'Kolvane for Windows 95');
  // No sound before the player's first click or key, and no complaint either.
  assert.deepEqual(s.sounds, { started: [], skipped: 0, context: 'none' });
  assert.deepEqual(page.problems, []);
});

test('a resize of the viewport rescales the picture and the hit testing', async () => {
  const page = await openGame(browser, server.url, { width: 640, height: 460, query: '?tick=2' });
  assert.deepEqual((await state(page)).client, [640, 440]);
  await page.setViewport({ width: 1023, height: 717 });
  await waitFor(page, () => kolvaneState().canvas.join() === '1013,696');
  await assertSameAsHeadless(page);

  // One of black's openings, clicked at the new scale (no mine there at tick 2).
  await page.mouse.click(5, 300); // a click on the picture starts a game
  await waitFor(page, () => kolvaneState().texts.includes('次は 1 手目'));
  const before = await readBoard(page);
  assert.deepEqual(before.slice(2, 6), ['--------', '---OX---', '---XO---', '--------']);
  await clickSquare(page, 4, 3);
  await waitFor(page, () => !kolvaneState().texts.includes('次は 1 手目'));
  const after = await readBoard(page);
  assert.equal(after[2][3], 'X', 'the stone is on the clicked square: ' + after.join('/'));
  assert.ok(moveNumber(await state(page)) >= 2);
  assert.deepEqual(page.problems, []);
});

test('a smaller then larger viewport shows the headless picture again', async () => {
  const page = await openGame(browser, server.url, { width: 1300, height: 920 });
  for (const [width, height] of [[700, 500], [517, 373], [1300, 920], [1500, 1040]]) {
    await page.setViewport({ width, height });
    await waitFor(page, (size) => kolvaneState().canvas.join() === size, fitted(width, height).join());
    await assertSameAsHeadless(page);
  }
  assert.deepEqual(page.problems, []);
});

test('moving the cursor frame puts only the squares around it on the canvas', async () => {
  const page = await openGame(browser, server.url, { width: 1280, height: 900, query: '?tick=2' });
  await page.mouse.click(5, 300);
  await waitFor(page, () => kolvaneState().texts.includes('次は 1 手目'));
  const area = 1280 * 880;
  for (const [column, row] of [[4, 3], [6, 5], [1, 8], [5, 6]]) {
    const before = (await state(page)).presents;
    const put = (await state(page)).putPixels;
    await page.mouse.move(2 * (40 * column + 30), 20 + 2 * (40 * row + 40));
    await waitFor(page, (n) => kolvaneState().presents > n, before);
    const now = await state(page);
    assert.ok(now.putPixels - put <= area / 8, 'put ' + (now.putPixels - put) + ' pixels of ' + area);
  }
  assert.deepEqual(page.problems, []);
});

// WebAssembly memory grows and never shrinks: the picture's memory is kept
// for the next large size, and is no more than the surface and the window
// need (one copy each, with room to grow).
test('a huge viewport, a small one and the huge one again grow the memory once', async () => {
  const page = await openGame(browser, server.url, { width: 800, height: 600 });
  const start = (await state(page)).memory;
  const huge = async () => {
    await page.setViewport({ width: 4000, height: 3020 });
    await waitFor(page, () => kolvaneState().canvas.join() === '4000,2750');
    return (await state(page)).memory;
  };
  const first = await huge();
  const picture = 4000 * 2750 * 4;
  assert.ok(first - start <= 2.5 * picture, 'grew by ' + (first - start) + ' bytes for pictures of ' + picture);
  await page.setViewport({ width: 800, height: 600 });
  await waitFor(page, () => kolvaneState().canvas.join() === '800,550');
  await assertSameAsHeadless(page);
  // The canvas gives its big bitmap back.
  const [bitmapWidth, bitmapHeight] = (await state(page)).bitmap;
  assert.ok(bitmapWidth * bitmapHeight <= 2 * 800 * 550, 'a bitmap of ' + bitmapWidth + 'x' + bitmapHeight);
  assert.equal(await huge(), first);
  assert.deepEqual(page.problems, []);
});

// A new canvas bitmap costs the browser more than drawing the whole picture:
// a drag of the window's corner keeps the one it has while the picture fits.
test('a drag of the viewport keeps the canvas bitmap and shows the headless picture', async () => {
  const page = await openGame(browser, server.url, { width: 1000, height: 720 });
  const bitmap = (await state(page)).bitmap;
  for (const [width, height] of [[996, 716], [990, 700], [1004, 724], [1020, 740], [960, 690]]) {
    await page.setViewport({ width, height });
    await waitFor(page, (size) => kolvaneState().canvas.join() === size, fitted(width, height).join());
    assert.deepEqual((await state(page)).bitmap, bitmap, 'at ' + width + 'x' + height);
  }
  await assertSameAsHeadless(page);
  // Beyond what it holds: a new one.
  await page.setViewport({ width: 1300, height: 920 });
  await waitFor(page, () => kolvaneState().canvas.join() === '1300,894');
  assert.notDeepEqual((await state(page)).bitmap, bitmap);
  await assertSameAsHeadless(page);
  assert.deepEqual(page.problems, []);
});

test('a narrow page wraps the menu bar onto a second row, every title within reach', async () => {
  const page = await openGame(browser, server.url, { width: 180, height: 400 });
  const titles = await page.$$eval('.kv-menu-title', ts => ts.map(t => { const r = t.getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]; }));
  assert.equal(titles.length, 3);
  for (const [, , right] of titles) assert.ok(right <= 180, 'a title reaches past the page: ' + right);
  assert.equal(new Set(titles.map(t => t[1])).size, 2, 'two rows: ' + JSON.stringify(titles));
  const bar = await page.$eval('#kv-menubar', b => b.getBoundingClientRect().bottom);
  assert.equal(bar, 1 + 2 * 18 + 1);
  const picture = await page.$eval('#kv-client', c => c.getBoundingClientRect().top);
  assert.ok(picture >= bar, 'the picture starts below the bar');
  // 情報, on the second row, opens its menu.
  await page.click('.kv-menu-title:nth-child(3)');
  assert.equal((await state(page)).menu.open, 2);
  // Wide again: one row, and the picture moves up.
  await page.setViewport({ width: 800, height: 600 });
  await waitFor(page, () => kolvaneState().canvas.join() === '800,550');
  assert.equal(await page.$eval('#kv-menubar', b => b.getBoundingClientRect().height), 20);
  assert.deepEqual(page.problems, []);
});
