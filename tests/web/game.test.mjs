// Play with the mouse: a whole game of a human against the computer, with
// mines, by clicks to the result box; marks with the right button.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import {
  chooseMenu, clickSquare, clientPoint, launchBrowser, moveNumber, newPage, openGame, playToTheEnd,
  pressBoxButton, squarePoint, startServer, state, until, waitFor, waitIdle,
} from './support.mjs';

let server, browser;
before(async () => { server = await startServer(); browser = await launchBrowser(); });
after(async () => { await browser.close(); await server.close(); });

test('a whole game against the computer with mines, by clicks, to the result box', async () => {
  // Twelve mines keep the game short; at tick 5 black finds some of them.
  const page = await newPage(browser);
  await page.evaluateOnNewDocument(() => localStorage.setItem('KOLVANE.INI', '[KOLVANE]\r\nMINE=12\r\n'));
  await openGame(browser, server.url, { query: '?tick=5', page });
  await chooseMenu(page, 1, 160); // 着手可能点表示: the legal squares turn cyan
  await waitFor(page, () => kolvaneState().menu.open < 0);
  await page.mouse.click(5, 300); // the first click starts a game
  await waitFor(page, () => kolvaneState().texts.includes('次は 1 手目'));
  assert.ok((await state(page)).texts.includes('残り地雷 12'));
  await playToTheEnd(page, {
    move: (column, row) => clickSquare(page, column, row),
    answer: () => pressBoxButton(page, 'OK'),
  });
  // One more click clears the board to the no-game scene.
  await page.mouse.click(5, 300);
  await waitFor(page, () => kolvaneState().texts.includes('★★Kolvane★★'));
  assert.deepEqual(page.problems, []);
});

test('the right button marks empty squares and opens no context menu', async () => {
  const page = await openGame(browser, server.url, { query: '?tick=5' });
  await page.evaluate(() => {
    window.contextMenus = [];
    window.addEventListener('contextmenu', e => window.contextMenus.push(e.defaultPrevented));
  });
  const s0 = await state(page);
  const isMark = b => b.whole && (b.text === 'Ｘ' || b.text === '○');
  // Square (2, 2) is empty in the no-game scene, out of the centre block.
  const [cx, cy] = clientPoint(s0, 40 * 2 + 30, 40 * 2 + 40);
  const markOn = async () => (await state(page)).textBoxes
    .filter(b => isMark(b) && b.left <= cx && cx < b.right && b.top <= cy && cy < b.bottom)
    .map(b => b.text).join() || 'none';
  const [x, y] = await squarePoint(page, 2, 2);
  await page.mouse.move(x, y);
  const seen = [];
  const clickAndSee = async (options, expected) => {
    await page.mouse.click(x, y, Object.assign({ button: 'right' }, options));
    seen.push(await until(async () => { const m = await markOn(); return m === expected && m; }, expected));
  };
  await clickAndSee({}, 'Ｘ');
  // The second press of a quick pair comes as a double click, which marks too.
  await clickAndSee({ clickCount: 2 }, '○');
  await clickAndSee({}, 'none');
  assert.deepEqual(seen, ['Ｘ', '○', 'none']);

  // A stone takes no mark.
  const marks = (await state(page)).textBoxes.filter(isMark).length;
  const [sx, sy] = await squarePoint(page, 4, 4);
  await page.mouse.click(sx, sy, { button: 'right' });
  assert.equal((await state(page)).textBoxes.filter(isMark).length, marks);
  const menus = await page.evaluate(() => window.contextMenus);
  assert.equal(menus.length, 4);
  assert.ok(menus.every(Boolean), 'every context menu was kept closed');
  assert.deepEqual(page.problems, []);
});

test('a quick second press of the left button is a double click, which plays nothing', async () => {
  const page = await openGame(browser, server.url, { query: '?tick=2' });
  // On d3, legal for black: the first press starts a game, the second of the
  // quick pair would play d3 were it a plain press.
  const [x, y] = await squarePoint(page, 4, 3);
  await page.mouse.click(x, y, { count: 2 });
  await waitFor(page, () => kolvaneState().texts.includes('次は 1 手目'));
  await waitIdle(page);
  assert.ok((await state(page)).texts.includes('次は 1 手目'), 'no move was made');
  // A click of its own plays it.
  await page.mouse.click(x, y);
  await waitFor(page, () => !kolvaneState().texts.includes('次は 1 手目'));
  assert.deepEqual(page.problems, []);
});

test('the game goes on behind a dialog opened from the menu, as on the desktop', async () => {
  // Two computers at the weakest level play by themselves.
  const page = await newPage(browser);
  await page.evaluateOnNewDocument(() => localStorage.setItem('KOLVANE.INI', '[KOLVANE]\nBLACK=1\nWHITE=1\nLEVEL=0\nMINE=0\n'));
  await openGame(browser, server.url, { query: '?tick=5', page });
  const reached = (n) => {
    const m = kolvaneState().texts.map(t => /^次は (\d+) 手目$/.exec(t)).find(Boolean);
    return m && Number(m[1]) >= n;
  };
  await page.mouse.click(5, 300);
  await waitFor(page, reached, 3);
  await chooseMenu(page, 2, 150); // the about box
  await waitFor(page, () => kolvaneState().dialog !== null);
  await waitFor(page, reached, moveNumber(await state(page)) + 3);
  assert.equal((await state(page)).dialog.title, 'Kolvaneについて', 'moves were made with the dialog open');
  await page.keyboard.press('Enter');
  await waitFor(page, () => kolvaneState().dialog === null);
  assert.deepEqual(page.problems, []);
});

test('the timer runs only while the game has something to do, and never on a hidden page', async () => {
  const page = await openGame(browser, server.url, { query: '?tick=5' });
  // Before a game, and on the human's turn: no timer at all.
  await waitIdle(page);
  await page.mouse.click(5, 300);
  await waitFor(page, () => kolvaneState().texts.includes('次は 1 手目'));
  await waitIdle(page);
  assert.deepEqual((await state(page)).timers, []);
  // Black's move gives the computer the turn; it answers, and the timer stops.
  // The sound, once both stones have sounded, is at rest too.
  await clickSquare(page, 4, 3);
  await waitFor(page, () => kolvaneState().texts.includes('次は 3 手目'));
  await waitIdle(page);
  assert.equal((await state(page)).sounds.started.length, 2);
  await waitFor(page, () => kolvaneState().sounds.context !== 'running');
  await page.close();

  // Two computers play by themselves; hidden, the page keeps no timer and the
  // game stands still; shown again, it goes on.
  const both = await newPage(browser);
  await both.evaluateOnNewDocument(() => {
    localStorage.setItem('KOLVANE.INI', '[KOLVANE]\nBLACK=1\nWHITE=1\nLEVEL=0\nMINE=0\n');
    window.pageHidden = false;
    Object.defineProperty(document, 'visibilityState', { get: () => (window.pageHidden ? 'hidden' : 'visible') });
    Object.defineProperty(document, 'hidden', { get: () => window.pageHidden });
  });
  await openGame(browser, server.url, { query: '?tick=5', page: both });
  await both.mouse.click(5, 300);
  await waitFor(both, () => kolvaneState().timers.some(t => t.armed));
  await both.evaluate(() => { window.pageHidden = true; document.dispatchEvent(new Event('visibilitychange')); });
  const hidden = await state(both);
  assert.deepEqual(hidden.timers, [{ milliseconds: 100, armed: false }]);
  await both.evaluate(() => { window.pageHidden = false; document.dispatchEvent(new Event('visibilitychange')); });
  await waitFor(both, (n) => kolvaneState().timerMessages > n + 2, hidden.timerMessages);
  assert.deepEqual(both.problems, []);
  await both.close();
});
