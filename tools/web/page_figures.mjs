// The browser version's page weight and how soon it shows its first picture:
// the size of every file the page loads, and the time from navigation to the
// first picture on the canvas over several loads in headless Chromium, each
// in a fresh browser context without a cache.
//
//   node tools/web/page_figures.mjs [SITE [LOADS]]    (defaults: build-web/site, 10)
//
// Needs the browser tests' modules (npm ci in tests/web).
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import { launchBrowser, startServer } from '../../tests/web/support.mjs';

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const site = path.resolve(root, process.argv[2] || 'build-web/site');
const loads = Number(process.argv[3] || 10);
const PAGE_FILES = ['index.html', 'kolvane.js', 'kolvane.wasm', 'kolvane-gothic.woff2'];

let total = 0, totalGzip = 0;
console.log('file                     bytes   gzip -9');
for (const name of PAGE_FILES) {
  const data = fs.readFileSync(path.join(site, name));
  const gzip = zlib.gzipSync(data, { level: 9 }).length;
  total += data.length;
  totalGzip += gzip;
  console.log(name.padEnd(22) + String(data.length).padStart(8) + String(gzip).padStart(10));
}
console.log('page'.padEnd(22) + String(total).padStart(8) + String(totalGzip).padStart(10) +
  '   (' + (total / 1024 / 1024).toFixed(2) + ' MiB)');
const licence = fs.statSync(path.join(site, 'kolvane-gothic-LICENSE.txt')).size;
console.log('(beside it, not loaded: kolvane-gothic-LICENSE.txt, ' + licence + ' bytes)');

const server = await startServer(site);
const browser = await launchBrowser();
const times = [];
for (let i = 0; i < loads; ++i) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setCacheEnabled(false);
  await page.setViewport({ width: 800, height: 600 });
  await page.goto(server.url);
  await page.waitForFunction(() => window.kolvaneState && kolvaneState().firstPicture !== null);
  times.push(await page.evaluate(() => kolvaneState().firstPicture));
  await context.close();
}
await browser.close();
await server.close();
times.sort((a, b) => a - b);
const median = times.length % 2 ? times[(times.length - 1) / 2] : (times[times.length / 2 - 1] + times[times.length / 2]) / 2;
console.log('first picture after navigation: median ' + median.toFixed(0) + ' ms, slowest ' +
  times[times.length - 1].toFixed(0) + ' ms over ' + loads + ' loads (served from 127.0.0.1)');
