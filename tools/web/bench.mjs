// The computer player's speed in WebAssembly against the native build, in
// one run: "kolvane-engine bench" of both, taken in turns, and the median
// think time per level side by side.
//
//   node tools/web/bench.mjs [NATIVE_BUILD [WEB_BUILD [RUNS]]]
//
// (defaults: build, build-web, 3 runs of each).
import { execFileSync } from 'node:child_process';
import path from 'node:path';

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const native = path.resolve(root, process.argv[2] || 'build', 'bin/kolvane-engine');
const wasm = path.resolve(root, process.argv[3] || 'build-web', 'bin/kolvane-engine.js');
const runs = Number(process.argv[4] || 3);

function bench(command, args) {
  const out = execFileSync(command, args, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
  const levels = {};
  for (const m of out.matchAll(/^level (\d): median ([0-9.]+) ms/gm)) levels[m[1]] = Number(m[2]);
  const evaluation = /^evaluation: ([0-9.]+) million/m.exec(out);
  const solver = /^solver: ([0-9.]+) million/m.exec(out);
  return { levels, evaluation: evaluation ? Number(evaluation[1]) : NaN, solver: solver ? Number(solver[1]) : NaN };
}

function median(values) {
  const v = values.slice().sort(function (a, b) { return a - b; });
  const n = v.length;
  return n % 2 ? v[(n - 1) / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

const results = { native: [], wasm: [] };
for (let i = 0; i < runs; ++i) {
  results.native.push(bench(native, ['bench']));
  results.wasm.push(bench(process.execPath, [wasm, 'bench']));
}

console.log('kolvane-engine bench, median of ' + runs + ' runs each (node ' + process.version + ')');
console.log('level   native ms   wasm ms   wasm/native');
let worst = 0;
for (const level of Object.keys(results.native[0].levels)) {
  const a = median(results.native.map(function (r) { return r.levels[level]; }));
  const b = median(results.wasm.map(function (r) { return r.levels[level]; }));
  worst = Math.max(worst, b / a);
  console.log('  ' + level + '   ' + a.toFixed(3).padStart(9) + '   ' + b.toFixed(3).padStart(7) + '   ' + (b / a).toFixed(2).padStart(11));
}
const evalNative = median(results.native.map(function (r) { return r.evaluation; }));
const evalWasm = median(results.wasm.map(function (r) { return r.evaluation; }));
const solveNative = median(results.native.map(function (r) { return r.solver; }));
const solveWasm = median(results.wasm.map(function (r) { return r.solver; }));
console.log('evaluations   ' + evalNative.toFixed(2) + ' / ' + evalWasm.toFixed(2) + ' million a second');
console.log('solver nodes  ' + solveNative.toFixed(2) + ' / ' + solveWasm.toFixed(2) + ' million a second');
console.log('largest ratio: ' + worst.toFixed(2));
