// How often the idle page wakes the machine: the context switches of all of
// headless Chromium's processes and threads (voluntary and not, from
// /proc/PID/task/*/status) per second, with one tab open on the game before a
// game and during a human's turn, and on a page that holds only a canvas of
// the same size, which is what the browser costs by itself.
//
//   node tools/web/idle_wakeups.mjs [SITE [SECONDS]]    (defaults: build-web/site, 20)
//
// Linux only. Needs the browser tests' modules (npm ci in tests/web).
import fs from 'node:fs';
import path from 'node:path';

import { clickSquare, launchBrowser, newPage, openGame, startServer } from '../../tests/web/support.mjs';

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const site = path.resolve(root, process.argv[2] || 'build-web/site');
const seconds = Number(process.argv[3] || 20);

function processTree(top) {
  const parents = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      // The name may hold spaces and brackets: the fields start after the last ')'.
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parents.set(Number(entry), Number(fields[1]));
    } catch { /* gone */ }
  }
  const tree = [top];
  for (let i = 0; i < tree.length; ++i)
    for (const [pid, parent] of parents) if (parent === tree[i]) tree.push(pid);
  return tree;
}

function switches(top) {
  let total = 0;
  for (const pid of processTree(top)) {
    let tasks = [];
    try { tasks = fs.readdirSync(`/proc/${pid}/task`); } catch { continue; }
    for (const task of tasks) {
      try {
        const status = fs.readFileSync(`/proc/${pid}/task/${task}/status`, 'utf8');
        for (const m of status.matchAll(/^(?:non)?voluntary_ctxt_switches:\s+(\d+)$/gm)) total += Number(m[1]);
      } catch { /* gone */ }
    }
  }
  return total;
}

const sleep = (ms) => new Promise(r => setTimeout(r, ms));

async function rate(browser) {
  await sleep(2000); // what the last step set going settles first
  const pid = browser.process().pid;
  const before = switches(pid);
  await sleep(seconds * 1000);
  return (switches(pid) - before) / seconds;
}

const server = await startServer(site);
const figures = [];
for (const what of ['a page with only a canvas', 'the game before a game', "the game during a human's turn"]) {
  const browser = await launchBrowser();
  if (what.startsWith('a page')) {
    const tab = await newPage(browser);
    await tab.setViewport({ width: 800, height: 600 });
    await tab.setContent('<body style="margin:0;background:#000"><canvas width="640" height="440"></canvas></body>');
  } else {
    const tab = await openGame(browser, server.url, { query: '?tick=5' });
    await tab.waitForFunction(() => kolvaneState().idle !== false);
    if (what.endsWith('turn')) {
      await tab.mouse.click(5, 300);
      await tab.waitForFunction(() => kolvaneState().texts.includes('次は 1 手目'));
      await clickSquare(tab, 4, 3); // d3, black's; the computer answers
      await tab.waitForFunction(() => kolvaneState().texts.includes('次は 3 手目') && kolvaneState().idle !== false);
    }
  }
  figures.push([what, await rate(browser)]);
  await browser.close();
}
await server.close();
for (const [what, perSecond] of figures)
  console.log(`idle tab, ${what}: ${perSecond.toFixed(1)} context switches a second of the browser's processes (over ${seconds} s)`);
