// The browser version's page weight and how soon it shows its first picture:
// the size of every file the page loads (and of those its service worker
// keeps besides, for playing offline), and the time from navigation to the
// first picture on the canvas over several loads in headless Chromium, each
// in a fresh browser context without a cache, at a desktop's 800 x 600 and
// on an emulated phone (390 x 844 CSS pixels, three device pixels each, at
// this machine's speed and four times slower); and over a slow mobile network
// (50 KB/s, 400 ms latency), how soon the page shows its first sign (the
// name and the loading bar: its first paint with content) and the first
// picture.
//
//   node tools/web/page_figures.mjs [SITE [LOADS]]    (defaults: build-web/site, 10)
//
// Needs the browser tests' modules (npm ci in tests/web).
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import { launchBrowser, PHONE, startServer } from '../../tests/web/support.mjs';

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const site = path.resolve(root, process.argv[2] || 'build-web/site');
const loads = Number(process.argv[3] || 10);
const PAGE_FILES = ['index.html', 'kolvane.js', 'kolvane.wasm', 'kolvane-gothic.woff2', 'kolvane-mono.woff2'];
const OFFLINE_FILES = ['manifest.webmanifest', 'sw.js', 'icon-192.png', 'icon-512.png'];

function weigh(names) {
  let total = 0, totalGzip = 0;
  for (const name of names) {
    const data = fs.readFileSync(path.join(site, name));
    const gzip = zlib.gzipSync(data, { level: 9 }).length;
    total += data.length;
    totalGzip += gzip;
    console.log(name.padEnd(22) + String(data.length).padStart(8) + String(gzip).padStart(10));
  }
  return [total, totalGzip];
}

const line = (what, [bytes, gzip]) => console.log(what.padEnd(22) + String(bytes).padStart(8) +
  String(gzip).padStart(10) + '   (' + (bytes / 1024 / 1024).toFixed(2) + ' MiB)');
console.log('file                     bytes   gzip -9');
const page = weigh(PAGE_FILES);
line('page', page);
const offline = weigh(OFFLINE_FILES);
line('page and offline', [page[0] + offline[0], page[1] + offline[1]]);
const licence = fs.statSync(path.join(site, 'kolvane-gothic-LICENSE.txt')).size;
console.log('(beside them, not loaded: kolvane-gothic-LICENSE.txt, ' + licence + ' bytes)');

const server = await startServer(site);
const browser = await launchBrowser();
// The phone once at this machine's speed and once with its processor slowed
// four times, as Chromium's tools take a middling phone to be.
for (const [what, viewport, slowdown] of [['800 x 600', { width: 800, height: 600 }, 1], ['phone', PHONE, 1],
  ['phone, processor 4 x slower', PHONE, 4]]) {
  const times = [];
  for (let i = 0; i < loads; ++i) {
    const context = await browser.createBrowserContext();
    const tab = await context.newPage();
    await tab.setCacheEnabled(false);
    await tab.setViewport(viewport);
    if (slowdown > 1) await tab.emulateCPUThrottling(slowdown);
    await tab.goto(server.url);
    await tab.waitForFunction(() => window.kolvaneState && kolvaneState().firstPicture !== null);
    times.push(await tab.evaluate(() => kolvaneState().firstPicture));
    await context.close();
  }
  times.sort((a, b) => a - b);
  const median = times.length % 2 ? times[(times.length - 1) / 2] : (times[times.length / 2 - 1] + times[times.length / 2]) / 2;
  console.log('first picture after navigation, ' + what + ': median ' + median.toFixed(0) + ' ms, slowest ' +
    times[times.length - 1].toFixed(0) + ' ms over ' + loads + ' loads (served from 127.0.0.1)');
}

// The slow network, as Chromium's tools throttle one: fewer loads, each takes
// seconds.
const slowLoads = Math.max(1, Math.min(loads, 3));
const signs = [], pictures = [];
for (let i = 0; i < slowLoads; ++i) {
  const context = await browser.createBrowserContext();
  const tab = await context.newPage();
  await tab.setCacheEnabled(false);
  await tab.setViewport(PHONE);
  const cdp = await tab.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', {
    offline: false, latency: 400, downloadThroughput: 50 * 1024, uploadThroughput: 50 * 1024,
  });
  await tab.goto(server.url, { timeout: 120000 });
  await tab.waitForFunction(() => window.kolvaneState && kolvaneState().firstPicture !== null, { timeout: 120000 });
  const [sign, picture] = await tab.evaluate(() => [
    (performance.getEntriesByName('first-contentful-paint')[0] || { startTime: NaN }).startTime,
    kolvaneState().firstPicture,
  ]);
  signs.push(sign);
  pictures.push(picture);
  await context.close();
}
const medianOf = (list) => {
  const t = list.slice().sort((a, b) => a - b);
  return t.length % 2 ? t[(t.length - 1) / 2] : (t[t.length / 2 - 1] + t[t.length / 2]) / 2;
};
console.log('over 50 KB/s with 400 ms latency, phone: first sign median ' + medianOf(signs).toFixed(0) +
  ' ms, first picture median ' + medianOf(pictures).toFixed(0) + ' ms over ' + slowLoads + ' loads');
await browser.close();
await server.close();
