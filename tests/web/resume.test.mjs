// A game that outlives the page: stored whenever the page is hidden, frozen
// or left, and taken back at the next start, so that a reload, or a phone
// ending a frozen page without a word, changes nothing in the game: the
// computer plays the moves it would have played anyway. A box that was open
// shows again; a finished game or a damaged entry does not come back.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import {
  FIREFOX, clickSquare, launchBrowser, moveNumber, newPage, openGame, pressBoxButton, readBoard,
  setLanguages, startServer, state, waitFor, withProblems,
} from './support.mjs';

let server, browser;
before(async () => { server = await startServer(); browser = await launchBrowser(); });
after(async () => { await browser.close(); await server.close(); });

const RESULT = /^(?:[黒白]の \d+ 石勝ちです|引き分けです)$/;

// The settings of the first load only: later loads keep what the game saved.
async function settingsOnce(page, ini) {
  await page.evaluateOnNewDocument(text => {
    if (localStorage.getItem('KOLVANE.INI') === null) localStorage.setItem('KOLVANE.INI', text);
  }, ini);
}

// Waits for a board that can be read: black to move (the panel says so, and
// the legal squares show) or a box.
async function nextStop(page) {
  try {
    await waitFor(page, () => {
      const s = kolvaneState();
      return s.shown && (s.box !== null || (s.texts.includes('黒番です') && s.presents > 0));
    });
  } catch (e) {
    const s = await page.evaluate(() => ({ texts: kolvaneState().texts.join('|'), ticks: kolvaneState().timerMessages,
      hidden: document.visibilityState, stored: localStorage.getItem('KOLVANE.SAV') }));
    throw new Error(e.message + ': ' + JSON.stringify(s));
  }
  return state(page);
}

// Black plays the first legal square in reading order until the result box
// (or until stop(record) says so, after a move of black's); every position
// black sees, and every box, goes into the record.
async function playBlack(page, record, stop = () => false) {
  for (;;) {
    const s = await nextStop(page);
    if (s.box) {
      record.push('box ' + s.box.text);
      if (RESULT.test(s.box.text)) return;
      await pressBoxButton(page, 'OK');
      await waitFor(page, () => kolvaneState().box === null);
      continue;
    }
    const board = await readBoard(page);
    // The panel and the board of one picture: a tick in between (a pass for
    // black) shows white's squares.
    if ((await state(page)).presents !== s.presents) continue;
    const r = board.findIndex(line => line.includes('+'));
    if (r < 0) {
      // Black must pass: the next tick says so.
      await waitFor(page, () => kolvaneState().box !== null || !kolvaneState().texts.includes('黒番です'));
      continue;
    }
    record.push(moveNumber(s) + ' ' + board.join('/'));
    const moved = moveNumber(s);
    await clickSquare(page, board[r].indexOf('+') + 1, r + 1);
    await waitFor(page, n => {
      const t = kolvaneState().texts.map(x => /^次は (\d+) 手目$/.exec(x)).find(Boolean);
      return kolvaneState().box !== null || kolvaneState().texts.includes('終局です') || (t && Number(t[1]) > n);
    }, moved);
    if (stop(record)) return;
  }
}

// White the computer at the second level, black played by the test, no mines:
// every position black sees is the computer's answer to a known move.
const HUMAN_GAME = '[KOLVANE]\r\nMINE=0\r\nLEVEL=1\r\nBLACK=2\r\nWHITE=1\r\nPUTABLE=1\r\n';

async function startGame(ini, query) {
  const page = await newPage(browser);
  await settingsOnce(page, ini);
  await openGame(browser, server.url, { query, page });
  await page.keyboard.press('Enter');
  // Two computers may be past the first move by the time the page is read.
  await waitFor(page, () => kolvaneState().texts.some(t => /^次は \d+ 手目$/.test(t)));
  return page;
}

// A second page of the same browser profile, as the next start of the game.
async function nextPage(page, query) {
  const next = withProblems(await page.browserContext().newPage());
  await setLanguages(next, ['ja-JP', 'ja']);
  await next.setViewport({ width: 800, height: 600 });
  await next.goto(server.url + query);
  await waitFor(next, () => window.kolvaneState && kolvaneState().shown && kolvaneState().presents > 0);
  return next;
}

let uninterrupted = null;
async function uninterruptedGame(query) {
  if (!uninterrupted) {
    const page = await startGame(HUMAN_GAME, query);
    uninterrupted = [];
    await playBlack(page, uninterrupted);
    assert.deepEqual(page.problems, []);
    await page.close();
  }
  return uninterrupted;
}

test('a game interrupted by reloads goes on move for move as the same game uninterrupted', async () => {
  const expected = await uninterruptedGame('?tick=7');
  const page = await startGame(HUMAN_GAME, '?tick=7');
  const record = [];
  // Reloads right after a move of black's, while the computer may be
  // thinking, and again a few moves on.
  for (const at of [3, 9, 16]) {
    await playBlack(page, record, r => r.length >= at);
    await page.reload();
    await waitFor(page, () => kolvaneState().shown && kolvaneState().presents > 0);
  }
  await playBlack(page, record);
  assert.deepEqual(record, expected);
  assert.ok(expected.length > 25, 'a whole game: ' + expected.length);
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('a page frozen and then ended without pagehide comes back to the same game', { skip: FIREFOX }, async () => {
  const expected = await uninterruptedGame('?tick=7');
  let page = await startGame(HUMAN_GAME, '?tick=7');
  const record = [];
  for (const at of [5, 14]) {
    await playBlack(page, record, r => r.length >= at);
    const earlier = await page.evaluate(() => {
      window.addEventListener('pagehide', () => localStorage.setItem('pagehide seen', '1'));
      return localStorage.getItem('KOLVANE.SAV');
    });
    const cdp = await page.createCDPSession();
    await cdp.send('Page.setWebLifecycleState', { state: 'frozen' });
    // A phone ends a frozen page later, once the storage has taken what the
    // page wrote (a busy browser may take a while); a page of the same site
    // sees it there.
    const probe = withProblems(await page.browserContext().newPage());
    await probe.goto(server.url + 'manifest.webmanifest');
    await waitFor(probe, (text) => localStorage.getItem('KOLVANE.SAV') !== text, earlier);
    await Object.getPrototypeOf(probe).close.call(probe);
    const before = page;
    const crashed = new Promise(resolve => before.once('error', resolve));
    cdp.send('Page.crash').catch(() => {});
    await crashed;
    // Only its tab: the profile's storage stays. (A page opened before the
    // tab has gone can go down with it.)
    await Object.getPrototypeOf(before).close.call(before);
    page = await nextPage(before, '?tick=7');
    assert.equal(await page.evaluate(() => localStorage.getItem('pagehide seen')), null, 'ended without pagehide');
  }
  await playBlack(page, record);
  assert.deepEqual(record, expected);
  assert.deepEqual(page.problems, []);
  const context = page.browserContext();
  await page.close();
  await context.close();
});

test('two computers with mines, reloaded, end the same; a pass or result box shows again', async () => {
  const ini = '[KOLVANE]\r\nMINE=24\r\nLEVEL=1\r\nBLACK=1\r\nWHITE=1\r\nPASS=1\r\n';
  const reloaded = async (page) => {
    await page.reload();
    await waitFor(page, () => kolvaneState().shown && kolvaneState().presents > 0);
    return state(page);
  };
  // Plays to the result box, reloading once the move number reaches each of
  // reloadAt and whenever a box is open; the boxes, the result and the final
  // position come back.
  const play = async (page, reloadAt, reloadBoxes) => {
    const boxes = [];
    for (;;) {
      // A game of two computers takes longer than one wait is allowed.
      await page.waitForFunction(n => kolvaneState().box !== null || kolvaneState().texts.some(t => {
        const x = /^次は (\d+) 手目$/.exec(t);
        return x && Number(x[1]) >= n;
      }), { polling: 20, timeout: 150000 }, reloadAt.length ? reloadAt[0] : 999);
      let s = await state(page);
      if (!s.box) {
        const n = reloadAt.shift();
        s = await reloaded(page);
        assert.ok(moveNumber(s) >= n, 'the game came back at move ' + moveNumber(s));
        continue;
      }
      const text = s.box.text;
      if (reloadBoxes) {
        await reloaded(page);
        await waitFor(page, () => kolvaneState().box !== null);
        assert.equal((await state(page)).box.text, text, 'the box shows again');
      }
      boxes.push(text);
      if (RESULT.test(text)) {
        s = await state(page);
        return [boxes, s.texts.filter(t => /石:|残り地雷/.test(t)).join('|'), (await readBoard(page)).join('/')];
      }
      await pressBoxButton(page, 'OK');
      await waitFor(page, () => kolvaneState().box === null);
    }
  };
  const plain = await startGame(ini, '?tick=31');
  const expected = await play(plain, [], false);
  assert.ok(expected[0].some(t => /パスです$/.test(t)), 'a pass in the game: ' + expected[0]);
  await plain.close();

  const page = await startGame(ini, '?tick=31');
  assert.deepEqual(await play(page, [12, 30], true), expected);
  // Once the result box is closed, the game is over and does not come back.
  await pressBoxButton(page, 'OK');
  await waitFor(page, () => kolvaneState().box === null && kolvaneState().texts.includes('終局です'));
  const s = await reloaded(page);
  assert.equal(moveNumber(s), 0, 'a finished game is not brought back');
  assert.equal(s.box, null);
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('a damaged stored game is dropped without a word, and the settings stay as they are', async () => {
  const ini = '[KOLVANE]\r\nMINE=17\r\nLEVEL=3\r\nBLACK=2\r\nWHITE=1\r\nSOUND=0\r\n';
  const page = await startGame(ini, '?tick=3');
  const damages = [
    ['cut short', t => t.slice(0, Math.floor(t.length / 2))],
    ['a byte changed', t => t.replace('SIDE=1', 'SIDE=2')],
    ['not a game', () => 'hello'],
  ];
  for (const [what, damage] of damages) {
    if (moveNumber(await state(page)) !== 1) {
      await page.keyboard.press('Enter');
      await waitFor(page, () => kolvaneState().texts.includes('次は 1 手目'));
    }
    // Hidden, the page stores the game; it is damaged once the page has gone.
    await page.evaluate(() => document.dispatchEvent(new Event('freeze')));
    const [stored, settings] = await page.evaluate(() => [localStorage.getItem('KOLVANE.SAV'), localStorage.getItem('KOLVANE.INI')]);
    assert.match(stored, /^KOLVANE GAME 1\n/, what);
    await page.evaluate(text => window.addEventListener('pagehide', () => localStorage.setItem('KOLVANE.SAV', text)), damage(stored));
    await page.reload();
    await waitFor(page, () => kolvaneState().shown && kolvaneState().presents > 0);
    const s = await state(page);
    assert.equal(moveNumber(s), 0, what + ': no game');
    assert.equal(s.box, null, what);
    assert.equal(s.notice, null, what);
    assert.ok(s.texts.includes('残り地雷 17') && s.texts.includes('<大臣級>'), what + ': ' + s.texts.join('|'));
    assert.equal(await page.evaluate(() => localStorage.getItem('KOLVANE.INI')), settings, what);
  }
  assert.deepEqual(page.problems, []);
  await page.close();
});
