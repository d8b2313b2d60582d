// The drawing bench of the browser version, in headless Chromium: at each
// client size, how long a full redraw takes (a menu command, which redraws
// the whole scene and puts it on the canvas) and one step of a drag of the
// window's corner (a viewport 2 pixels bigger or smaller: the page's resize
// event, the new client size, the whole scene drawn again and put on the
// canvas). The game handles a page event at once, inside it, so each time is
// taken around the event in the page. Then the memory: the WebAssembly
// memory and the resident memory of Chromium's page and compositor
// processes, after each size and again a second after the window went back
// to the first size.
//
//   node tools/web/draw_bench.mjs [SITE] [--sizes WxH,...] [--rounds N]
//   (defaults: build-web/site, 640x440,1280x880,1920x1320, 3)
//
// Needs the browser tests' modules (npm ci in tests/web).
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

import { fitted, launchBrowser, newPage, startServer } from '../../tests/web/support.mjs';

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
let site = path.resolve(root, 'build-web/site');
let sizes = [[640, 440], [1280, 880], [1920, 1320]];
let rounds = 3;
const args = process.argv.slice(2);
for (let i = 0; i < args.length; ++i) {
  if (args[i] === '--sizes') sizes = args[++i].split(',').map(s => s.split('x').map(Number));
  else if (args[i] === '--rounds') rounds = Number(args[++i]);
  else site = path.resolve(args[i]);
}
const CMD_PASS_NOTICE = 135;
const DRAG_STEPS = 24, DRAG_PIXELS = 2;

function summary(times) {
  const t = times.slice().sort((a, b) => a - b);
  const n = t.length;
  const median = n % 2 ? t[(n - 1) / 2] : (t[n / 2 - 1] + t[n / 2]) / 2;
  return median.toFixed(2) + ' ms (' + t[Math.min(n - 1, Math.floor(n * 9 / 10))].toFixed(2) + ')';
}

// Resident KiB of Chromium's page processes (renderers) and of its
// compositor (the GPU process, which holds the canvas' tiles), from /proc:
// the proportional set, so that pages the processes share count once.
function resident(pid, sums = { page: 0, compositor: 0 }) {
  let status = '', command = '';
  try {
    status = fs.readFileSync('/proc/' + pid + '/smaps_rollup', 'utf8');
    command = fs.readFileSync('/proc/' + pid + '/cmdline', 'utf8');
  } catch (e) {
    return sums; // gone meanwhile
  }
  const m = /\nPss:\s+(\d+)/.exec(status);
  if (m && command.includes('--type=renderer')) sums.page += Number(m[1]);
  if (m && command.includes('--type=gpu-process')) sums.compositor += Number(m[1]);
  let children = '';
  try { children = execFileSync('pgrep', ['-P', String(pid)], { encoding: 'utf8' }); } catch (e) { /* none */ }
  for (const child of children.split('\n').filter(Boolean)) resident(Number(child), sums);
  return sums;
}

function residentText() {
  const sums = resident(browserPid);
  return 'Chromium resident: page ' + (sums.page / 1024).toFixed(0) + ' MiB, compositor ' +
    (sums.compositor / 1024).toFixed(0) + ' MiB';
}

const server = await startServer(site);
const browser = await launchBrowser();
const page = await newPage(browser); // Japanese, as the tests have it
// Before the page's own listener: the start of a resize.
await page.evaluateOnNewDocument(() => {
  window.benchResizes = [];
  window.addEventListener('resize', () => { window.benchResizeStart = performance.now(); });
});
const [firstWidth, firstHeight] = sizes[0];
await page.setViewport({ width: firstWidth, height: firstHeight + 40 });
await page.goto(server.url + '?tick=2');
await page.waitForFunction(() => window.kolvaneState && kolvaneState().shown && kolvaneState().presents > 0);
const menuBar = await page.evaluate(() => document.getElementById('kv-menubar').getBoundingClientRect().bottom);
// After it: the end (the page has handled the event, the game has drawn).
await page.evaluate(() => {
  window.addEventListener('resize', () => {
    if (window.benchResizeStart !== undefined) benchResizes.push(performance.now() - benchResizeStart);
  });
});
// A game under way: a click on the picture starts one, then the cursor on a square.
await page.mouse.click(5, 300);
await page.waitForFunction(() => kolvaneState().texts.includes('次は 1 手目'));

// The page below the menu bar becomes width x height; the picture is the
// largest 640 x 440 box in it.
async function resize(width, height) {
  await page.setViewport({ width, height: height + menuBar });
  await page.waitForFunction((size) => kolvaneState().canvas.join() === size, { polling: 5 },
    fitted(width, height + menuBar, menuBar).join());
}

function memory() {
  return page.evaluate(() => HEAPU8.buffer.byteLength);
}

const browserPid = browser.process().pid;
console.log('drawing bench, page in headless Chromium: medians (slowest tenth) of ' + rounds + ' rounds');
for (const [width, height] of sizes) {
  await resize(width, height);
  await page.mouse.move(Math.floor(width * 170 / 640), Math.floor(height * 180 / 440));
  const redraws = [];
  let resizes = [];
  for (let round = 0; round < rounds; ++round) {
    redraws.push(...await page.evaluate((command) => {
      const times = [];
      for (let i = 0; i < 10; ++i) {
        const start = performance.now();
        KolvanePage.push(KolvanePage.EV_COMMAND, command, 0, 0);
        times.push(performance.now() - start);
      }
      return times;
    }, CMD_PASS_NOTICE));
    await page.evaluate(() => { benchResizes = []; });
    for (let step = 1; step <= 2 * DRAG_STEPS; ++step) {
      const back = step <= DRAG_STEPS ? DRAG_STEPS - step : step - DRAG_STEPS;
      await resize(Math.max(64, width - DRAG_PIXELS * back), Math.max(44, height - DRAG_PIXELS * back));
    }
    resizes = resizes.concat(await page.evaluate(() => benchResizes));
  }
  console.log(width + 'x' + height + ': redraw ' + summary(redraws) + ', resize step ' + summary(resizes) +
    ', wasm memory ' + ((await memory()) / 1048576).toFixed(1) + ' MiB, ' + residentText());
}
await resize(firstWidth, firstHeight);
await new Promise(r => setTimeout(r, 1000));
console.log('back at ' + firstWidth + 'x' + firstHeight + ': wasm memory ' + ((await memory()) / 1048576).toFixed(1) +
  ' MiB, ' + residentText());
await browser.close();
await server.close();
