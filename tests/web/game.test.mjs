// Play with the mouse: a whole game of a human against the computer, with
// mines, by clicks to the result box; marks with the right button.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import {
  chooseMenu, clickSquare, clientPoint, launchBrowser, moveNumber, newPage, openGame,
  pressBoxButton, readBoard, squarePoint, startServer, state, until, waitFor,
} from './support.mjs';

let server, browser;
before(async () => { server = await startServer(); browser = await launchBrowser(); });
after(async () => { await browser.close(); await server.close(); });

// Something new on the page: a box, other texts, or two more ticks.
function waitForChange(page, s) {
  return waitFor(page, (texts, ticks) => {
    const now = kolvaneState();
    return now.box !== null || now.texts.join('|') !== texts || now.timerMessages >= ticks;
  }, s.texts.join('|'), s.timerMessages + 2);
}

const RESULT = /^(?:[黒白]の \d+ 石勝ちです|引き分けです)$/;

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

  const passes = [];
  let result = null, blackMoves = 0;
  for (let step = 0; step < 2000 && !result; ++step) {
    const s = await state(page);
    if (s.box) {
      assert.equal(s.box.caption, '情報');
      if (RESULT.test(s.box.text)) result = s.box.text;
      else passes.push(s.box.text);
      await pressBoxButton(page, 'OK');
      await waitFor(page, () => kolvaneState().box === null);
      continue;
    }
    if (s.texts.includes('黒番です')) {
      const legal = [];
      (await readBoard(page)).forEach((line, r) => {
        for (let c = 0; c < 8; ++c) if (line[c] === '+') legal.push([c + 1, r + 1]);
      });
      if (legal.length) {
        // The first legal square in reading order; a click during an
        // explosion waits for its end and is dropped if the square is no
        // longer legal then, and the next round clicks again.
        await clickSquare(page, legal[0][0], legal[0][1]);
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
  const [x, y] = await squarePoint(page, 2, 2, s0);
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
  const [sx, sy] = await squarePoint(page, 4, 4, s0);
  await page.mouse.click(sx, sy, { button: 'right' });
  assert.equal((await state(page)).textBoxes.filter(isMark).length, marks);
  const menus = await page.evaluate(() => window.contextMenus);
  assert.equal(menus.length, 4);
  assert.ok(menus.every(Boolean), 'every context menu was kept closed');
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
