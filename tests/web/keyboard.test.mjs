// Play with the keyboard: Enter starts a game and moves, the arrows and the
// keypad move the cursor frame, Space marks; the menu by Alt with its access
// letters and by F10; the confirmation box when starting over mid-game.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import {
  chooseMenu, DARK_RED, FIREFOX, frameColour, launchBrowser, moveNumber, openGame, pressBoxButton, pressKey,
  readBoard, RED, startServer, state, until, waitFor,
} from './support.mjs';

let server, browser;
before(async () => { server = await startServer(); browser = await launchBrowser(); });
after(async () => { await browser.close(); await server.close(); });

// The keypad's digits with NumLock on are sent over Chromium's own protocol.
const ONLY_CHROMIUM = FIREFOX && 'the keypad keys are sent through Chromium\'s protocol';

test('a game by keyboard: Enter, arrows, keypad and Space', { skip: ONLY_CHROMIUM }, async () => {
  // No mine on d3 at tick 2.
  const page = await openGame(browser, server.url, { query: '?tick=2' });
  await page.keyboard.press('Enter'); // starts a game; the cursor comes to (1, 1)
  await waitFor(page, () => kolvaneState().texts.includes('次は 1 手目'));
  assert.equal(await frameColour(page, 1, 1), RED, 'a square where black cannot play');
  for (const key of ['ArrowRight', 'ArrowRight', 'ArrowRight', 'ArrowDown', 'ArrowDown']) await page.keyboard.press(key);
  assert.equal(await frameColour(page, 4, 3), DARK_RED, 'd3 is legal for black');
  assert.notEqual(await frameColour(page, 1, 1), RED, 'the old frame is gone');
  await page.keyboard.press('Enter');
  await waitFor(page, () => kolvaneState().texts.includes('黒番です') && !kolvaneState().texts.includes('次は 1 手目'));
  assert.equal((await readBoard(page))[2][3], 'X');
  assert.ok(moveNumber(await state(page)) >= 3, 'the computer has answered');

  // The keypad with NumLock moves as the arrows do; an arrow stops at the edge.
  const cursorAt = async () => {
    for (let row = 1; row <= 8; ++row)
      for (let column = 1; column <= 8; ++column) {
        const colour = await frameColour(page, column, row);
        if (colour === RED || colour === DARK_RED) return column + ',' + row;
      }
    return 'none';
  };
  const start = await cursorAt(); // the computer's square
  assert.notEqual(start, 'none');
  for (let i = 0; i < 8; ++i) await pressKey(page, 'Numpad4', '4');
  for (let i = 0; i < 8; ++i) await pressKey(page, 'Numpad8', '8');
  assert.equal(await cursorAt(), '1,1');
  await pressKey(page, 'Numpad6', '6');
  await pressKey(page, 'Numpad2', '2');
  assert.equal(await cursorAt(), '2,2');
  // Without NumLock the same keys are arrows.
  await page.keyboard.press('Numpad6'); // ArrowRight
  assert.equal(await cursorAt(), '3,2');

  // Space marks the empty square under the cursor: "Ｘ", "○", none.
  const marks = async () => (await state(page)).textBoxes.filter(b => b.whole && (b.text === 'Ｘ' || b.text === '○')).length;
  const before = await marks();
  await page.keyboard.press('Space');
  assert.equal(await marks(), before + 1);
  assert.ok((await state(page)).texts.includes('Ｘ'));
  await page.keyboard.press('Space');
  await page.keyboard.press('Space');
  assert.equal(await marks(), before);
  assert.deepEqual(page.problems, []);
});

test("keys reach the game as the desktop's virtual-key codes", { skip: ONLY_CHROMIUM }, async () => {
  const page = await openGame(browser, server.url);
  const keys = [
    ['KeyA', 0x41], ['Digit7', 0x37], ['Numpad5', 0x0C], ['NumpadAdd', 0x6B], ['NumpadEnter', 0x0D],
    ['Comma', 0xBC], ['Minus', 0xBD], ['Period', 0xBE], ['Slash', 0xBF], ['Semicolon', 0xBA],
    ['BracketLeft', 0xDB], ['BracketRight', 0xDD], ['Backslash', 0xDC], ['Quote', 0xDE],
    ['Backquote', 0xC0], ['Equal', 0xBB], ['ContextMenu', 0x5D],
    ['F2', 0x71], ['F9', 0x78], ['ShiftLeft', 0x10], ['ControlRight', 0x11], ['Tab', 0x09],
    ['Backspace', 0x08], ['Escape', 0x1B], ['Home', 0x24], ['Delete', 0x2E],
  ];
  for (const [code] of keys) await page.keyboard.press(code);
  // With NumLock on, the keypad's digits; a key of no code of its own.
  await pressKey(page, 'Numpad5', '5');
  await pressKey(page, 'IntlBackslash', '\\');
  await pressKey(page, 'IntlRo', '\\');
  await pressKey(page, 'KanaMode', 'KanaMode');
  await pressKey(page, 'Fn', 'Fn');
  keys.push(['Numpad5', 0x65], ['IntlBackslash', 0xE2], ['IntlRo', 0xE2], ['KanaMode', 0xF2], ['Fn', 0xFF]);
  assert.deepEqual((await state(page)).keys.slice(-keys.length), keys.map(k => k[1]));
  // Alt and F10 belong to the menu (and Escape then closes it).
  const sent = (await state(page)).keys;
  await page.keyboard.press('F10');
  await page.keyboard.press('Escape');
  await page.keyboard.press('Alt');
  await page.keyboard.press('Escape');
  assert.deepEqual((await state(page)).keys, sent);
  assert.deepEqual(page.problems, []);
});

test('the menu by keyboard: Alt with access letters, F10 and the arrows, Escape', async () => {
  const page = await openGame(browser, server.url);
  await page.keyboard.down('Alt');
  await page.keyboard.press('KeyO');
  await page.keyboard.up('Alt');
  let menu = (await state(page)).menu;
  assert.equal(menu.open, 1, 'ｵﾌﾟｼｮﾝ(&O) is open');
  assert.equal(menu.hot, 130, 'its first item is highlighted');
  assert.deepEqual(menu.checked.sort(), [135, 140, 170], 'the switches as loaded: sound and pass notice on; the language');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('ArrowDown');
  assert.equal((await state(page)).menu.hot, 160);
  await page.keyboard.press('Enter'); // 着手可能点表示 on
  await until(async () => (await readBoard(page)).join('').includes('+'), 'the legal squares in cyan');
  assert.equal((await state(page)).menu.open, -1);

  // F10 gives the bar the keyboard; Right and Down open the next menu.
  await page.keyboard.press('F10');
  assert.equal((await state(page)).menu.bar, 0);
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('ArrowDown');
  menu = (await state(page)).menu;
  assert.equal(menu.open, 1);
  assert.deepEqual(menu.checked.sort(), [135, 140, 160, 170]);
  // Escape closes the drop-down, then leaves the bar; keys reach the game again.
  await page.keyboard.press('Escape');
  assert.deepEqual([(await state(page)).menu.open, (await state(page)).menu.bar], [-1, 1]);
  await page.keyboard.press('Escape');
  assert.equal((await state(page)).menu.bar, -1);
  await page.keyboard.press('Enter');
  await waitFor(page, () => kolvaneState().texts.includes('次は 1 手目'));

  // Alt alone, then the access letter of the information menu and Enter: the about box.
  await page.keyboard.press('Alt');
  await page.keyboard.press('KeyI');
  await page.keyboard.press('Enter');
  await waitFor(page, () => kolvaneState().dialog !== null);
  assert.equal((await state(page)).dialog.title, 'Kolvaneについて');
  await page.keyboard.press('Escape');
  await waitFor(page, () => kolvaneState().dialog === null);
  assert.deepEqual(page.problems, []);
});

test('starting over mid-game asks first; Cancel keeps the game, OK starts a new one', async () => {
  const page = await openGame(browser, server.url, { query: '?tick=2' });
  await page.keyboard.press('Enter');
  await waitFor(page, () => kolvaneState().texts.includes('次は 1 手目'));
  // Move 1 made: starting over needs no question yet.
  await chooseMenu(page, 0, 110);
  assert.equal((await state(page)).box, null);
  for (const key of ['ArrowRight', 'ArrowRight', 'ArrowRight', 'ArrowDown', 'ArrowDown', 'Enter']) await page.keyboard.press(key);
  await waitFor(page, () => kolvaneState().texts.includes('黒番です') && !kolvaneState().texts.includes('次は 1 手目'));
  const board = await readBoard(page);
  const move = moveNumber(await state(page));

  for (const [how, answer] of [['mouse', 'キャンセル'], ['keys', 'Escape'], ['mouse', 'OK']]) {
    if (how === 'mouse') await chooseMenu(page, 0, 110);
    else {
      await page.keyboard.down('Alt');
      await page.keyboard.press('KeyF');
      await page.keyboard.up('Alt');
      await page.keyboard.press('KeyG');
    }
    await waitFor(page, () => kolvaneState().box !== null);
    const box = (await state(page)).box;
    assert.deepEqual([box.caption, box.text, box.buttons], ['試合中止', '最初からやり直しますか？', ['OK', 'キャンセル']]);
    assert.equal(box.focused, 0, 'OK has the focus');
    // The box is modal: a click on the board and keys do not reach the game.
    await page.mouse.click(5, 300);
    if (how === 'mouse') await pressBoxButton(page, answer);
    else await page.keyboard.press(answer);
    await waitFor(page, () => kolvaneState().box === null);
    if (answer !== 'OK') {
      assert.equal(moveNumber(await state(page)), move);
      assert.deepEqual(await readBoard(page), board);
    }
  }
  await waitFor(page, () => kolvaneState().texts.includes('次は 1 手目'));
  assert.deepEqual((await readBoard(page)).slice(3, 5), ['---OX---', '---XO---']);
  assert.deepEqual(page.problems, []);
});
