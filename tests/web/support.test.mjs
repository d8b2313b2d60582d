// The tests' own support: a test that fails before it closes its server and
// browser ends its file at once, with the failure, rather than keeping the
// process alive until CTest's timeout.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import path from 'node:path';
import { test } from 'node:test';

const FIXTURE = path.join(path.dirname(new URL(import.meta.url).pathname), 'fixtures', 'fails-while-open.mjs');

test('a file whose test fails with a server and a browser open ends by itself, failed', () => {
  // The limit only stops a hang (puppeteer catches SIGTERM); the file ends
  // in a few seconds.
  const env = Object.assign({}, process.env);
  delete env.NODE_TEST_CONTEXT; // the fixture runs as a test file of its own
  const run = spawnSync(process.execPath, [FIXTURE], { env, encoding: 'utf8', timeout: 150000, killSignal: 'SIGKILL' });
  assert.equal(run.signal, null, 'the file ended by itself:\n' + run.stdout);
  assert.equal(run.status, 1, run.stdout + run.stderr);
  assert.match(run.stdout, /^not ok 1 - fails while its server and browser are open$/m);
  assert.match(run.stdout, /failed on purpose/);
});
