// While the page loads it says so at once, from the page itself: the game's
// name and a bar of the bytes loaded, in the language the game will speak;
// the module and the fonts are asked for before the game's script has come.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { launchBrowser, newPage, startServer, until, waitFor } from './support.mjs';

const loading = page => page.evaluate(() => {
  const box = document.getElementById('kv-loading');
  const text = document.getElementById('kv-loading-text');
  return {
    shown: getComputedStyle(box).display !== 'none' && box.getBoundingClientRect().width > 0,
    name: document.getElementById('kv-loading-name').textContent,
    text: text.textContent,
    lang: text.lang,
    share: Number(document.getElementById('kv-loading-bar').getAttribute('aria-valuenow')),
  };
});

// [the browser's languages, what the settings hold, the words, their language]
const CASES = [
  [['ja-JP', 'ja'], null, '読み込み中…', 'ja'],
  [['en-US'], null, 'Loading…', 'en'],
  [['de-DE', 'en'], null, 'Wird geladen …', 'de'],
  [['zh-HK'], null, '載入中…', 'zh-TW'],
  [['fi-FI'], null, 'Loading…', 'en'],
  // The player's choice in the game comes first, as the game's own does.
  [['ja-JP'], '[KOLVANE]\r\nLANGUAGE=fr\r\n', 'Chargement…', 'fr'],
];

test('the name and a bar show at once, in the game\'s language; the module is asked for before the script comes', async () => {
  const browser = await launchBrowser();
  for (const [languages, settings, words, lang] of CASES) {
    const server = await startServer(undefined, { hold: ['kolvane.js', 'kolvane.wasm'] });
    const page = await newPage(browser, { languages });
    if (settings) await page.evaluateOnNewDocument(text => localStorage.setItem('KOLVANE.INI', text), settings);
    await page.setViewport({ width: 800, height: 600 });
    // The page cannot finish loading before the script comes.
    const navigation = page.goto(server.url);
    // Neither the script nor the module has come, and both are asked for.
    await waitFor(page, () => location.href.startsWith('http') && (document.getElementById('kv-loading-text') || {}).textContent);
    const before = await loading(page);
    assert.deepEqual(before, { shown: true, name: 'Kolvane for Windows 95', text: words, lang, share: before.share }, languages.join());
    assert.ok(before.share < 100, 'not all loaded: ' + before.share);
    const asked = () => server.requests.includes('/kolvane.wasm') && server.requests.includes('/kolvane-gothic.woff2');
    await until(asked, 'the module and the font asked for before the script');

    // The script, then the module: the bar fills, and the game takes the page.
    server.release('kolvane.js');
    server.release('kolvane.wasm');
    await navigation;
    await waitFor(page, () => window.kolvaneState && kolvaneState().shown && kolvaneState().presents > 0);
    const after = await loading(page);
    assert.equal(after.shown, false);
    assert.equal(after.share, 100);
    assert.deepEqual(page.problems, []);
    await page.close();
    await server.close();
  }
  await browser.close();
});
