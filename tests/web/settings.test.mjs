// The settings: the game settings dialog (radio groups, the mine count's
// length limit, the level list, Enter and Escape), the same KOLVANE.INI text
// kept in localStorage across reloads, and a game that plays on with the
// defaults whatever the storage holds or refuses.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import {
  chooseMenu, launchBrowser, newPage, openGame, startServer, state, waitFor,
} from './support.mjs';

let server, browser;
before(async () => { server = await startServer(); browser = await launchBrowser(); });
after(async () => { await browser.close(); await server.close(); });

const DEFAULT_PANEL = ['★★Kolvane★★', '<騎士級>', ' 2石:人間', ' 2石: CPU', '残り地雷 30'];
const panel = s => s.texts.filter(t => !/^[○Ｘ]$/.test(t));
const control = (s, id) => s.dialog.controls.find(c => c.id === id);
const stored = page => page.evaluate(() => localStorage.getItem('KOLVANE.INI'));

async function openSettings(page) {
  await chooseMenu(page, 1, 130);
  await waitFor(page, () => kolvaneState().dialog !== null);
  return state(page);
}

test('a setting changed in the dialog survives a reload', async () => {
  const page = await openGame(browser, server.url);
  assert.deepEqual(panel(await state(page)), DEFAULT_PANEL);

  let s = await openSettings(page);
  assert.equal(s.dialog.title, 'ゲーム設定');
  assert.deepEqual([501, 502, 503, 504].map(id => control(s, id).checked), [true, false, false, true]);
  assert.equal(control(s, 505).text, '30');
  assert.equal(control(s, 505).maxLength, 2, 'the limit came with the posted message');
  assert.deepEqual(control(s, 506).items, ['赤子', '平民', '騎士', '大臣', '国王']);
  assert.equal(control(s, 506).selection, 2);
  assert.ok(control(s, 1).focused, 'the first tab stop, OK, has the focus');

  // A change, then Escape: nothing is applied.
  await page.click('[data-id="503"]');
  await page.keyboard.press('Escape');
  await waitFor(page, () => kolvaneState().dialog === null);
  assert.deepEqual(panel(await state(page)), DEFAULT_PANEL);

  s = await openSettings(page);
  assert.equal(control(s, 503).checked, false, 'the dialog starts from the settings again');
  await page.click('[data-id="503"]'); // white: human
  await page.click('[data-id="505"]');
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyA');
  await page.keyboard.up('Control');
  await page.keyboard.type('123'); // two characters at most
  await page.select('[data-id="506"]', '国王');
  await page.keyboard.press('Tab'); // from the field to the list,
  assert.ok(control(await state(page), 506).focused);
  await page.keyboard.press('Tab'); // and round to OK
  s = await state(page);
  assert.equal(control(s, 505).text, '12');
  assert.ok(control(s, 1).focused);
  assert.deepEqual([501, 502, 503, 504].map(id => control(s, id).checked), [true, false, true, false]);
  await page.keyboard.press('Enter');
  await waitFor(page, () => kolvaneState().dialog === null);
  assert.deepEqual(panel(await state(page)), ['★★Kolvane★★', '<国王級>', ' 2石:人間', ' 2石:人間', '残り地雷 12']);

  // A switch of the menu too.
  await chooseMenu(page, 1, 140); // 効果音 off
  await reload(page);
  assert.deepEqual(panel(await state(page)), ['★★Kolvane★★', '<国王級>', ' 2石:人間', ' 2石:人間', '残り地雷 12']);
  await page.click('.kv-menu-title:nth-child(2)');
  assert.deepEqual((await state(page)).menu.checked, [135, 170]);
  await page.keyboard.press('Escape');
  const text = await stored(page);
  assert.match(text, /^\[KOLVANE\]\r?\n/);
  for (const line of ['MINE=12', 'LEVEL=4', 'BLACK=2', 'WHITE=2', 'SOUND=0', 'PASS=1', 'PUTABLE=0'])
    assert.match(text, new RegExp('^' + line + '\\r?$', 'm'));
  // A page cannot be placed or sized on the desktop, but the key is kept.
  assert.match(text, /^WINDOWSIZE=-?\d+,-?\d+,800,550\r?$/m);
  assert.deepEqual(page.problems, []);
});

test('closing the page with the dialog open saves the settings as they were', async () => {
  const page = await openGame(browser, server.url);
  await chooseMenu(page, 1, 160); // 着手可能点表示 on, to be saved
  const s = await openSettings(page);
  assert.equal(control(s, 506).selection, 2);
  await page.select('[data-id="506"]', '国王'); // not taken: OK is never pressed
  await reload(page);
  const text = await stored(page);
  assert.match(text, /^PUTABLE=1\r?$/m);
  assert.match(text, /^LEVEL=2\r?$/m);
  assert.equal((await state(page)).dialog, null);
  assert.deepEqual(panel(await state(page)), DEFAULT_PANEL);
  assert.deepEqual(page.problems, []);
});

// Opens the game on a fresh page whose storage the script prepares, starts a
// game with a click and makes sure the computer answers a move.
async function playsWithDefaults(prepare, value) {
  const page = await newPage(browser);
  await page.evaluateOnNewDocument(prepare, value);
  await openGame(browser, server.url, { page, query: '?tick=2' });
  assert.deepEqual(panel(await state(page)), DEFAULT_PANEL);
  await page.mouse.click(5, 300);
  await waitFor(page, () => kolvaneState().texts.includes('次は 1 手目'));
  return page;
}

// Puts a value into the storage before the first load only.
function seed(value) {
  if (sessionStorage.getItem('seeded')) return;
  sessionStorage.setItem('seeded', '1');
  localStorage.setItem('KOLVANE.INI', value);
}

async function reload(page) {
  await page.reload();
  await waitFor(page, () => kolvaneState().shown && kolvaneState().presents > 0);
}

test('garbled settings give the defaults; the garbage stays', async () => {
  const garbage = '\u0000\uFFFE\uD800[KOLV\u00ff\nMINE\n=\n\u0001';
  const page = await playsWithDefaults(seed, garbage);
  // The game's own section goes after it.
  await reload(page);
  const text = await stored(page);
  assert.ok(text.startsWith('\u0000\uFFFE'), JSON.stringify(text.slice(0, 10)));
  assert.match(text, /\[KOLVANE\]\r?\nWINDOWSIZE=/);
  // The game started comes back, with the defaults' players and mines.
  const shown = (await state(page)).texts;
  for (const t of ['次は 1 手目', '黒番です', ' 2石:人間', ' 2石: CPU', '残り地雷 30'])
    assert.ok(shown.includes(t), t + ' in ' + shown.join('|'));
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('an entry of any length is read, and one that cannot be read is never replaced', async () => {
  // Far beyond any settings file (and beyond the 64 KiB a buffer once held).
  const filler = ';' + '地雷'.repeat(300 * 1024) + '\n';
  let page = await newPage(browser);
  await page.evaluateOnNewDocument(seed, '[KOLVANE]\nMINE=5\nLEVEL=0\n' + filler);
  await page.evaluateOnNewDocument(() => {
    window.settingsReads = 0;
    const getItem = Storage.prototype.getItem;
    Storage.prototype.getItem = function (name) {
      if (name === 'KOLVANE.INI') window.settingsReads++;
      return getItem.call(this, name);
    };
  });
  await openGame(browser, server.url, { page });
  assert.deepEqual(panel(await state(page)), ['★★Kolvane★★', '<赤子級>', ' 2石:人間', ' 2石: CPU', '残り地雷 5']);
  // The page's look whether the storage may be read, the loading words' look
  // for the player's language, then the game's one read.
  assert.equal(await page.evaluate(() => window.settingsReads), 3, 'the start reads the entry once');
  await reload(page);
  const text = await stored(page);
  assert.ok(text.includes(filler), 'the filler is kept whole');
  assert.match(text, /^MINE=5\r?$/m);
  assert.match(text, /^WINDOWSIZE=/m);
  assert.deepEqual(page.problems, []);
  await page.close();

  // Reading fails but writing would work: the entry is left as it is.
  const kept = '[KOLVANE]\nMINE=7\n';
  page = await playsWithDefaults((value) => {
    if (!sessionStorage.getItem('seeded')) {
      sessionStorage.setItem('seeded', '1');
      localStorage.setItem('KOLVANE.INI', value);
    }
    const getItem = Storage.prototype.getItem;
    Storage.prototype.getItem = function (name) {
      if (name === 'KOLVANE.INI') throw new DOMException('refused', 'SecurityError');
      return getItem.call(this, name);
    };
  }, kept);
  await reload(page);
  assert.equal(await page.evaluate(() => localStorage['KOLVANE.INI']), kept);
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('storage that is unavailable or full leaves the game playable with defaults', async () => {
  // Unavailable: touching localStorage throws, as in some privacy modes. A
  // notice says so until its button closes it.
  let page = await playsWithDefaults(() => {
    Object.defineProperty(window, 'localStorage', {
      get() { throw new DOMException('The operation is insecure.', 'SecurityError'); },
    });
  });
  assert.equal((await state(page)).notice, 'storage');
  assert.deepEqual(await page.$$eval('#kv-notice p', ps => ps.map(p => p.lang)), ['ja', 'en']);
  await page.click('#kv-notice .kv-button');
  assert.equal((await state(page)).notice, null);
  assert.ok(await page.$eval('#kv-notice', e => getComputedStyle(e).display === 'none'));
  await reload(page);
  assert.deepEqual(page.problems, []);
  await page.close();

  // Full: every write fails. Reading works, so the start says nothing; the
  // save at the exit command says that the settings were not saved.
  page = await playsWithDefaults(() => {
    Storage.prototype.setItem = function () { throw new DOMException('full', 'QuotaExceededError'); };
  });
  assert.equal((await state(page)).notice, null, 'reading works: no notice');
  await chooseMenu(page, 0, 120); // 終了
  await waitFor(page, () => kolvaneState().ended);
  assert.equal((await state(page)).notice, 'unsaved');
  assert.ok(await page.$eval('#kv-notice', e => getComputedStyle(e).display !== 'none'));
  assert.equal(await stored(page), null);
  await reload(page);
  assert.equal(await stored(page), null);
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('the exit command saves and ends the game; the page offers to start again', async () => {
  const page = await openGame(browser, server.url);
  await chooseMenu(page, 1, 160); // 着手可能点表示 on
  await chooseMenu(page, 0, 120); // 終了
  await waitFor(page, () => kolvaneState().ended);
  assert.match(await stored(page), /^PUTABLE=1\r?$/m);
  assert.ok(await page.$eval('#kv-ended', e => getComputedStyle(e).display !== 'none'));
  await Promise.all([page.waitForNavigation(), page.click('#kv-ended .kv-button')]);
  await waitFor(page, () => kolvaneState().shown && kolvaneState().presents > 0);
  await page.click('.kv-menu-title:nth-child(2)');
  assert.deepEqual((await state(page)).menu.checked.sort(), [135, 140, 160, 170]);
  assert.deepEqual(page.problems, []);
});
