// The page as an installed app: Chromium's own installability check finds
// nothing missing, the manifest's icons are the game's pixel art at whole
// multiples, and the service worker plays the game with the host gone and
// takes a rebuilt site with a new build name at the next load. The site is
// served from a folder below the host's root, as many static hosts do; the
// phone is emulated.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import {
  FIREFOX, launchBrowser, newPage, OFF_BOARD, PHONE, picturePoint, readBoard, setLanguages, SITE, startServer,
  tapSquare, waitFor, withProblems,
} from './support.mjs';

const PREFIX = '/games/kolvane/';
let browser, folder;
before(async () => {
  browser = await launchBrowser();
  folder = fs.mkdtempSync(path.join(os.tmpdir(), 'kolvane-site-'));
  fs.cpSync(SITE, folder, { recursive: true });
});
after(async () => {
  await browser.close();
  fs.rmSync(folder, { recursive: true, force: true });
});

// The build's name and files, as its service worker has them.
function worker(site) {
  const text = fs.readFileSync(path.join(site, 'sw.js'), 'utf8');
  return {
    build: /^const BUILD = '([^']+)';$/m.exec(text)[1],
    files: /^const FILES = \[([^\]]*)\];$/m.exec(text)[1].split(',').map(f => f.trim().replace(/'/g, '')),
  };
}

// The site built again with a change to its page: a new worker with a new name.
function rebuild(site) {
  const index = path.join(site, 'index.html');
  fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('<head>', '<head>\n<meta name="kolvane-rebuilt" content="1">'));
  const source = process.env.KOLVANE_WEB_SOURCE;
  execFileSync(process.env.KOLVANE_CMAKE || 'cmake', ['-DSITE=' + site, '-DTEMPLATE=' + path.join(source, 'sw.js.in'),
    '-DVERSION=' + worker(site).build.split('-')[0], '-DFILES=' + worker(site).files.join(';'),
    '-P', path.join(source, 'make_worker.cmake')]);
}

async function shown(page) {
  await waitFor(page, () => window.kolvaneState && kolvaneState().shown && kolvaneState().presents > 0);
}

// The names of the caches the page's origin holds.
const cacheNames = page => page.evaluate(() => caches.keys());

test("Chromium's installability check finds nothing missing", { skip: FIREFOX && 'a check of Chromium\'s own' }, async () => {
  const server = await startServer(SITE, { prefix: PREFIX });
  // Chromium answers the check only outside incognito contexts, so this page
  // is in the browser's own (its profile is new).
  const page = withProblems(await browser.newPage());
  await setLanguages(page, ['ja-JP', 'ja']);
  await page.setViewport(PHONE);
  await page.goto(server.url);
  await shown(page);
  const cdp = await page.createCDPSession();
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, []);
  const { url: manifestUrl } = await cdp.send('Page.getAppManifest');
  assert.equal(manifestUrl, server.url + 'manifest.webmanifest');
  assert.deepEqual(page.problems, []);
  await page.close();
  await server.close();
});

test('the icons are the pixel art; the page plays with the host gone, and takes a rebuilt site at the next load', async () => {
  const server = await startServer(folder, { prefix: PREFIX });
  const page = await newPage(browser);
  await page.setViewport(PHONE);
  await page.goto(server.url + '?tick=2');
  await shown(page);

  // Each icon repeats every pixel of the game's 32 x 32 icon size / 32 times.
  const icons = await page.evaluate(async () => {
    const pixels = async (url) => {
      const image = await createImageBitmap(await (await fetch(url)).blob());
      const c = new OffscreenCanvas(image.width, image.height);
      c.getContext('2d').drawImage(image, 0, 0);
      return { size: image.width, data: c.getContext('2d').getImageData(0, 0, image.width, image.height).data };
    };
    const small = await pixels(KolvanePage.iconUrl());
    const manifest = await (await fetch('manifest.webmanifest')).json();
    const result = [];
    for (const icon of manifest.icons) {
      const big = await pixels(icon.src);
      const factor = big.size / small.size;
      let differing = 0;
      for (let y = 0; y < big.size; ++y)
        for (let x = 0; x < big.size; ++x)
          for (let k = 0; k < 4; ++k)
            if (big.data[4 * (y * big.size + x) + k] !== small.data[4 * (Math.floor(y / factor) * small.size + Math.floor(x / factor)) + k]) ++differing;
      result.push({ sizes: icon.sizes, size: big.size, factor, differing });
    }
    return { small: small.size, display: manifest.display, id: manifest.id, result };
  });
  assert.equal(icons.small, 32);
  assert.equal(icons.display, 'standalone');
  // The page is one app wherever its start address leads.
  assert.equal(icons.id, './');
  assert.deepEqual(icons.result, [
    { sizes: '192x192', size: 192, factor: 6, differing: 0 },
    { sizes: '512x512', size: 512, factor: 16, differing: 0 },
  ]);

  // With the worker's cache filled, the host goes away; a reload plays.
  const first = worker(folder).build;
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => undefined));
  await waitFor(page, (name) => caches.keys().then(names => names.some(n => n.endsWith(' ' + name))), first);
  server.goDown();
  await page.reload();
  await shown(page);
  assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null), 'the worker serves the page');
  await page.touchscreen.tap(...await picturePoint(page, ...OFF_BOARD)); // a game starts,
  await waitFor(page, () => kolvaneState().texts.includes('次は 1 手目'));
  await tapSquare(page, 4, 3); // and black's move is made
  await waitFor(page, () => !kolvaneState().texts.includes('次は 1 手目'));
  assert.equal((await readBoard(page))[2][3], 'X');

  // The site is built again and served on the same address: the reload still
  // shows the build it has, fetches the new one, and the next load shows that.
  rebuild(folder);
  const second = worker(folder).build;
  assert.notEqual(second, first);
  server.comeBack();
  await page.reload();
  await shown(page);
  assert.equal(await page.$('meta[name="kolvane-rebuilt"]'), null);
  await waitFor(page, (name) => caches.keys().then(names => names.length === 1 && names[0].endsWith(' ' + name)), second);
  assert.deepEqual(await cacheNames(page), ['kolvane ' + server.url + ' ' + second]);
  await page.reload();
  await shown(page);
  assert.notEqual(await page.$('meta[name="kolvane-rebuilt"]'), null, 'the new build is served');
  assert.deepEqual(page.problems, []);
  await page.close();
  await server.close();
});

test('the first install keeps what the page has just loaded, and the offline files stay small', async () => {
  // A host that sends no validators and no caching rule, as many static
  // hosts do: the browser keeps its copies, and the worker takes them.
  const server = await startServer(folder, { prefix: PREFIX, cacheControl: null });
  const page = await newPage(browser);
  await page.goto(server.url);
  await shown(page);
  const { build, files } = worker(folder);
  // Active once its install has filled the cache.
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => undefined));
  const asked = name => server.requests.filter(p => p === PREFIX + name).length;
  for (const name of ['kolvane.js', 'kolvane.wasm', 'kolvane-gothic.woff2'])
    assert.equal(asked(name), 1, name + ' asked for ' + asked(name) + ' times');
  // The worker's copies are the files of the build, whichever way they came.
  const kept = await page.evaluate(async (list, name) => {
    const cache = await caches.open((await caches.keys()).find(n => n.endsWith(' ' + name)));
    const sizes = {};
    for (const name of list) sizes[name] = (await (await cache.match(name)).arrayBuffer()).byteLength;
    return sizes;
  }, files, build);
  let total = 0;
  for (const name of files) {
    assert.equal(kept[name], fs.statSync(path.join(folder, name)).size, name);
    total += kept[name];
  }
  // The page within 1.5 MB, every file of it kept for playing offline.
  assert.ok(total <= 1.5 * 1024 * 1024, 'the offline files weigh ' + total + ' bytes');
  assert.ok(kept['icon-192.png'] + kept['icon-512.png'] <= 4096, 'the icons weigh ' + (kept['icon-192.png'] + kept['icon-512.png']));
  assert.deepEqual(page.problems, []);
  await page.close();
  await server.close();
});
