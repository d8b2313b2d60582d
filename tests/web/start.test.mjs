// A page that cannot start the game says why, in Japanese and in English,
// instead of staying black: no WebAssembly, no SIMD, a module that cannot be
// fetched (a page opened as a file where the browser forbids it, a sandboxed
// frame, a missing file).
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { FIREFOX, launchBrowser, newPage, SITE, startServer, waitFor } from './support.mjs';

let server, browser;
before(async () => { server = await startServer(); browser = await launchBrowser(); });
after(async () => { await browser.close(); await server.close(); });

// The failure the page reports, with its words in each language.
function failure(frame) {
  return frame.evaluate(() => ({
    failure: kolvaneState().failure,
    shown: kolvaneState().shown,
    texts: Array.from(document.querySelectorAll('#kv-failure-text p')).map(p => [p.lang, p.textContent]),
    visible: getComputedStyle(document.getElementById('kv-failure')).display !== 'none',
  }));
}

// Errors of the page's own scripts, leaving out the refused requests that
// Firefox reports as errors of the page too.
const scriptErrors = page => page.problems.filter(p => p.startsWith('page error') &&
  !/Cross-Origin Request Blocked|downloadable font/.test(p));

const CASES = [
  // [what, how the page is opened, the failure, a word each language's text holds]
  ['no SIMD', { prepare: () => { WebAssembly.validate = () => false; } }, 'noSimd', ['SIMD', 'SIMD']],
  ['no WebAssembly', { prepare: () => { delete window.WebAssembly; } }, 'noWasm', ['WebAssembly', 'WebAssembly']],
  ['the module missing on the host', {
    prepare: () => {
      const fetch = window.fetch;
      window.fetch = (url, options) => fetch(String(url).replace(/kolvane\.wasm$/, 'missing.wasm'), options);
    },
  }, 'load', ['読み込み直して', 'reload']],
];

for (const [what, how, expected, words] of CASES) {
  test('the page says what is wrong: ' + what, async () => {
    const page = await newPage(browser);
    if (how.prepare) await page.evaluateOnNewDocument(how.prepare);
    await page.goto(how.file ? 'file://' + path.join(SITE, 'index.html') : server.url);
    await waitFor(page, () => window.kolvaneState && kolvaneState().failure !== null);
    const f = await failure(page);
    assert.equal(f.failure, expected);
    assert.equal(f.shown, false);
    assert.ok(f.visible);
    assert.deepEqual(f.texts.map(t => t[0]), ['ja', 'en']);
    assert.ok(f.texts[0][1].includes(words[0]) && /[ぁ-んァ-ン]/.test(f.texts[0][1]), f.texts[0][1]);
    assert.ok(f.texts[1][1].includes(words[1]) && /^[ -~]+$/.test(f.texts[1][1]), f.texts[1][1]);
    // The page itself runs without an error of its own (without WebAssembly
    // the runtime's own check still throws one).
    if (expected !== 'noWasm') assert.deepEqual(scriptErrors(page), []);
    await page.close();
  });
}

test('a page opened as a file says so where the browser cannot fetch the game from files', async () => {
  const page = await newPage(browser);
  await page.goto('file://' + path.join(SITE, 'index.html'));
  await waitFor(page, () => window.kolvaneState && (kolvaneState().failure !== null || kolvaneState().shown));
  const f = await failure(page);
  if (FIREFOX) {
    // Firefox lets a page read the files of its own folder: the game plays.
    assert.deepEqual([f.failure, f.shown], [null, true]);
  } else {
    assert.equal(f.failure, 'file');
    assert.deepEqual(f.texts.map(t => t[0]), ['ja', 'en']);
    assert.ok(f.texts[0][1].includes('http://') && f.texts[1][1].includes('http://'));
  }
  assert.deepEqual(scriptErrors(page), []);
  await page.close();
});

test('the page says what is wrong: a frame sandboxed away from its origin', async () => {
  const page = await newPage(browser);
  await page.goto(server.url + 'host.html'); // any page of the server's origin
  await page.setContent('<iframe sandbox="allow-scripts" width="400" height="500" src="' + server.url + '"></iframe>');
  const frame = await (await page.$('iframe')).contentFrame();
  await waitFor(frame, () => window.kolvaneState && kolvaneState().failure !== null);
  const f = await failure(frame);
  assert.equal(f.failure, 'sandbox');
  assert.ok(f.visible);
  assert.deepEqual(f.texts.map(t => t[0]), ['ja', 'en']);
  assert.deepEqual(scriptErrors(page), []);
  await page.close();
});
