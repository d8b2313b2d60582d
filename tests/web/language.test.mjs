// The page in the player's language, each of the ten for a browser that
// prefers it, English for one the game does not speak; the language
// menu at the end of the options menu switches every text at once, and the
// choice is kept across a reload. Every dialog and box shows each of its
// texts whole.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';

import {
  chooseMenu, clickSquare, launchBrowser, newPage, openGame, PHONE, SITE, startServer, state, waitFor,
} from './support.mjs';

let server, browser;
before(async () => { server = await startServer(); browser = await launchBrowser(); });
after(async () => { await browser.close(); await server.close(); });

const panel = s => s.texts.filter(t => !/^[○Ｘ]$/.test(t));
const menuTitles = page => page.$$eval('.kv-menu-title', titles => titles.map(t => t.textContent));
const stored = page => page.evaluate(() => localStorage.getItem('KOLVANE.INI'));
const JAPANESE = {
  panel: ['★★Kolvane★★', '<騎士級>', ' 2石:人間', ' 2石: CPU', '残り地雷 30'],
  menu: ['ﾌｧｲﾙ(F)', 'ｵﾌﾟｼｮﾝ(O)', '情報(I)'],
  lang: 'ja',
  ended: ['Kolvane for Windows 95 は終了しました。', 'もう一度'],
};
const ENGLISH = {
  panel: ['★★Kolvane★★', 'Level: Knight', ' 2: Human', ' 2: CPU', 'Mines left 30'],
  menu: ['File', 'Options', 'Help'],
  lang: 'en',
  ended: ['Kolvane for Windows 95 has ended.', 'Play again'],
};
const GERMAN = {
  panel: ['★★Kolvane★★', 'Stufe: Ritter', ' 2: Mensch', ' 2: CPU', 'Restminen: 30'],
  menu: ['Datei', 'Optionen', 'Hilfe'],
  lang: 'de',
  ended: ['Kolvane for Windows 95 wurde beendet.', 'Erneut spielen'],
};

async function assertSpeaks(page, expected) {
  await waitFor(page, (first) => kolvaneState().texts.includes(first), expected.panel[1]);
  assert.deepEqual(panel(await state(page)), expected.panel);
  assert.deepEqual(await menuTitles(page), expected.menu);
  assert.equal(await page.evaluate(() => document.documentElement.lang), expected.lang);
}

// Each of the ten languages, chosen by a browser that prefers it: the page's
// language and the panel's level line (level 2 before a game).
const BROWSER_LANGUAGES = [
  [['ja-JP', 'ja'], 'ja', '<騎士級>'],
  [['en-US'], 'en', 'Level: Knight'],
  [['zh-CN', 'zh'], 'zh-CN', '<骑士级>'],
  [['zh-HK'], 'zh-TW', '<騎士級>'],
  [['ko-KR', 'ko'], 'ko', '<기사 등급>'],
  [['de-DE', 'de', 'en'], 'de', 'Stufe: Ritter'],
  [['fr-CA', 'fr'], 'fr', 'Niv. Chevalier'],
  [['es-MX'], 'es', 'Nivel Caballero'],
  [['pt-PT', 'pt'], 'pt-BR', 'Nível Cavaleiro'],
  [['ru-RU', 'ru'], 'ru', 'Сила: Рыцарь'],
];

test('a browser gets the game in the language it prefers, in English when the game does not speak it', async () => {
  const cases = BROWSER_LANGUAGES.map(([languages, lang, level]) => [languages, { lang, level }])
    .concat([[['it-IT', 'it'], { lang: 'en', level: 'Level: Knight' }]]);
  for (const [languages, expected] of cases) {
    const page = await newPage(browser, { languages });
    await openGame(browser, server.url, { page });
    await waitFor(page, (level) => kolvaneState().texts.includes(level), expected.level);
    assert.equal(await page.evaluate(() => document.documentElement.lang), expected.lang, languages[0]);
    assert.equal(await stored(page), null, 'nothing is written before the game ends');
    assert.deepEqual(page.problems, []);
    await page.close();
  }
  // The page's own words after the game, in its language.
  for (const [languages, expected] of [[['de-DE', 'de', 'en'], GERMAN], [['ja-JP', 'ja'], JAPANESE],
    [['en-US'], ENGLISH]]) {
    const page = await newPage(browser, { languages });
    await openGame(browser, server.url, { page });
    await assertSpeaks(page, expected);
    await chooseMenu(page, 0, 120);
    await waitFor(page, () => kolvaneState().ended);
    assert.deepEqual(await page.$$eval('#kv-ended-text, #kv-ended-again', e => e.map(x => x.textContent)),
      expected.ended);
    assert.doesNotMatch(await stored(page), /LANGUAGE/, 'a language nobody chose');
    assert.deepEqual(page.problems, []);
    await page.close();
  }
});

test('the page with the texts of every language and their fonts stays within 1.5 MB', () => {
  const bytes = ['index.html', 'kolvane.js', 'kolvane.wasm', 'kolvane-gothic.woff2', 'kolvane-mono.woff2']
    .reduce((sum, name) => sum + fs.statSync(path.join(SITE, name)).size, 0);
  assert.ok(bytes <= 1.5 * 1024 * 1024, bytes + ' bytes');
});

test('the switch in the options menu turns every text at once, and a reload keeps it', async () => {
  const page = await newPage(browser, { languages: ['ja-JP', 'ja'] });
  await openGame(browser, server.url, { page, query: '?tick=2' });
  await assertSpeaks(page, JAPANESE);
  // The last item of the options menu, after a separator, opens the languages,
  // each in its own name, the current one checked.
  await page.click('.kv-menu-title:nth-child(2)');
  assert.deepEqual(await page.$$eval('.kv-dropdown > *', items => items.slice(-2).map(i => i.className + ' ' + i.textContent)),
    ['kv-separator ', 'kv-item kv-submenu 言語(L)']);
  await page.click('.kv-item.kv-submenu');
  assert.deepEqual(await page.$$eval('.kv-dropdown:last-child .kv-item', items => items.map(i => i.textContent)),
    ['日本語', 'English', '简体中文', '繁體中文', '한국어', 'Deutsch', 'Français', 'Español', 'Português (Brasil)', 'Русский']);
  // Each name in its own language's face.
  assert.deepEqual(await page.$$eval('.kv-dropdown:last-child .kv-item',
    items => items.map(i => getComputedStyle(i).fontFamily.split(',')[0].replace(/"/g, ''))),
  ['ＭＳ ゴシック', 'ＭＳ ゴシック', 'SimHei', 'MingLiU', 'GulimChe', 'ＭＳ ゴシック', 'ＭＳ ゴシック', 'ＭＳ ゴシック',
    'ＭＳ ゴシック', 'Consolas']);
  await waitFor(page, () => kolvaneState().menu.checked.includes(170));
  assert.deepEqual((await state(page)).menu.checked.filter(c => c >= 170), [170]);
  await page.click('.kv-item[data-command="171"]');
  await assertSpeaks(page, ENGLISH);
  // Kept with the other settings when the page closes.
  assert.doesNotMatch(await stored(page) || '', /LANGUAGE/);
  // The next dialog and box too.
  await chooseMenu(page, 1, 130);
  await waitFor(page, () => kolvaneState().dialog !== null);
  assert.equal((await state(page)).dialog.title, 'Game settings');
  await page.keyboard.press('Escape');
  await waitFor(page, () => kolvaneState().dialog === null);

  const reload = async () => {
    await page.reload();
    await page.waitForFunction(() => window.kolvaneState && kolvaneState().shown && kolvaneState().presents > 0);
  };
  await reload();
  assert.match(await stored(page), /^PUTABLE=0\nLANGUAGE=en$/m);
  await assertSpeaks(page, ENGLISH);
  await chooseMenu(page, 1, 170);
  await assertSpeaks(page, JAPANESE);
  await reload();
  assert.match(await stored(page), /^PUTABLE=0\nLANGUAGE=ja$/m);
  await assertSpeaks(page, JAPANESE);
  assert.deepEqual(page.problems, []);
  await page.close();
});

// Each language by the keys (Alt+O, Up to the last item, Right into the
// languages, Down, Enter) and by a finger on a phone (a tap opens the
// languages, a tap chooses one).
test('the language menu by keyboard and by touch', async () => {
  const page = await newPage(browser, { languages: ['ja-JP', 'ja'] });
  await openGame(browser, server.url, { page });
  await page.keyboard.down('Alt');
  await page.keyboard.press('KeyO');
  await page.keyboard.up('Alt');
  await page.keyboard.press('ArrowUp');
  await page.keyboard.press('ArrowRight');
  let menu = (await state(page)).menu;
  assert.equal(menu.submenu, true);
  assert.equal(menu.hot, 170, 'the first language is highlighted');
  for (let i = 0; i < 5; ++i) await page.keyboard.press('ArrowDown');
  assert.equal((await state(page)).menu.hot, 175);
  // Left leaves the languages for the options again, Right goes back in.
  await page.keyboard.press('ArrowLeft');
  assert.equal((await state(page)).menu.submenu, false);
  await page.keyboard.press('ArrowRight');
  for (let i = 0; i < 5; ++i) await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Enter');
  await assertSpeaks(page, GERMAN);
  assert.equal((await state(page)).menu.open, -1);
  // German access letters: Alt+O, then R for "Sp&rache".
  await page.keyboard.down('Alt');
  await page.keyboard.press('KeyO');
  await page.keyboard.up('Alt');
  await page.keyboard.press('KeyR');
  assert.equal((await state(page)).menu.submenu, true);
  await page.keyboard.press('Escape');
  await page.keyboard.press('Escape');
  await page.keyboard.press('Escape');
  await page.close();

  const phone = await newPage(browser, { languages: ['de-DE'] });
  await openGame(browser, server.url, { page: phone, viewport: PHONE });
  await assertSpeaks(phone, GERMAN);
  await chooseMenu(phone, 1, 179, true);
  await waitFor(phone, () => kolvaneState().texts.includes('Мины: 30'));
  assert.equal(await phone.evaluate(() => document.documentElement.lang), 'ru');
  // On the page: the languages beside their item, inside the screen.
  await chooseMenu(phone, 1, 176, true);
  await waitFor(phone, () => document.documentElement.lang === 'fr');
  assert.deepEqual(phone.problems, []);
  await phone.close();
});

// A dialog's access letters: Alt with a radio button's letter presses it, with
// a label's letter the focus goes to the control after the label.
test('the access letters of a dialog', async () => {
  const page = await newPage(browser, { languages: ['en-US'] });
  await openGame(browser, server.url, { page });
  await chooseMenu(page, 1, 130);
  await waitFor(page, () => kolvaneState().dialog !== null);
  const control = async (id) => (await page.evaluate(() => kolvaneState().dialog)).controls.find(c => c.id === id);
  const alt = async (code) => {
    await page.keyboard.down('Alt');
    await page.keyboard.press(code);
    await page.keyboard.up('Alt');
  };
  assert.equal((await control(501)).checked, true);
  await alt('KeyC'); // "&CPU": black's computer, the first with that letter
  assert.equal((await control(502)).checked, true);
  assert.equal((await control(501)).checked, false);
  await alt('KeyM'); // "&Mines" leads to the mine count
  assert.equal((await control(505)).focused, true);
  await alt('KeyW'); // "&White" leads to white's first radio button
  assert.equal((await control(503)).focused, true);
  // The letters show underlined, without their "&".
  assert.equal((await control(502)).text, 'CPU');
  await page.keyboard.press('Enter');
  await waitFor(page, () => kolvaneState().dialog === null);
  assert.deepEqual(page.problems, []);
  await page.close();
});

// The texts of the newest dialog or box that its controls cannot show whole.
function textsCutOff(page) {
  return page.evaluate(() => {
    const layers = document.querySelectorAll('.kv-modal-layer');
    const win = layers[layers.length - 1].querySelector('.kv-window');
    const cut = [];
    const check = (text, needed, room) => { if (needed > room + 0.5) cut.push(text + ': ' + needed + ' > ' + room); };
    // The box of a control's text, which must stay on one line.
    const textWidth = (node) => {
      const range = document.createRange();
      range.selectNodeContents(node);
      const lines = new Set(Array.from(range.getClientRects(), r => Math.round(r.top)));
      if (lines.size > 1) cut.push(node.textContent + ': on ' + lines.size + ' lines');
      return range.getBoundingClientRect();
    };
    for (const e of win.querySelectorAll('.kv-static, .kv-box-text, .kv-caption-text')) {
      if (!e.textContent) continue;
      check(e.textContent, e.scrollWidth, e.clientWidth);
      check(e.textContent + ' (height)', e.scrollHeight, e.clientHeight);
    }
    for (const e of win.querySelectorAll('.kv-radio')) {
      const text = e.lastElementChild;
      check(text.textContent, textWidth(text).right, e.getBoundingClientRect().right);
    }
    for (const e of win.querySelectorAll('.kv-button')) {
      const box = e.getBoundingClientRect();
      // Inside the two-pixel bevel on either side.
      check(e.textContent, textWidth(e).width, box.width - 4);
    }
    const context = document.createElement('canvas').getContext('2d');
    for (const e of win.querySelectorAll('select')) {
      const style = getComputedStyle(e);
      context.font = style.font;
      const room = e.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
      for (const option of e.options) check(option.text, context.measureText(option.text).width, room);
    }
    return cut;
  });
}

// Each language as a browser names it, with the panel's first line once a
// move has been made.
const EVERY_LANGUAGE = [
  [['ja-JP'], 'ja', '次は 2 手目'], [['en-GB'], 'en', 'Move 2'], [['zh-CN'], 'zh-CN', '第 2 手'],
  [['zh-TW'], 'zh-TW', '第 2 手'], [['ko-KR'], 'ko', '2번째 수'], [['de-DE'], 'de', 'Zug 2'],
  [['fr-FR'], 'fr', 'Coup 2'], [['es-ES'], 'es', 'Jugada 2'], [['pt-BR'], 'pt-BR', 'Jogada 2'],
  [['ru-RU'], 'ru', 'Ход 2'],
];

test('every dialog and box shows its texts whole in every language', async () => {
  for (const [languages, lang, secondMove] of EVERY_LANGUAGE) {
    const page = await newPage(browser, { languages });
    await openGame(browser, server.url, { page, query: '?tick=2' });
    await waitFor(page, (l) => document.documentElement.lang === l, lang);
    const seen = [];
    // The settings dialog and the about box.
    for (const [command, key] of [[130, 'Escape'], [150, 'Enter']]) {
      await chooseMenu(page, command === 130 ? 1 : 2, command);
      await waitFor(page, () => kolvaneState().dialog !== null);
      seen.push([(await state(page)).dialog.title, await textsCutOff(page)]);
      await page.keyboard.press(key);
      await waitFor(page, () => kolvaneState().dialog === null);
    }
    // The question before a game is abandoned: a game with a move made.
    await page.mouse.click(5, 300); // a click on the picture starts a game
    await waitFor(page, () => !kolvaneState().texts.includes('★★Kolvane★★'));
    await clickSquare(page, 4, 3); // no mine there at tick 2
    // Move 2 or later: the computer may have answered already.
    const later = '^' + secondMove.replace('2', '([2-9]|\\d\\d)') + '$';
    await waitFor(page, (pattern) => kolvaneState().texts.some(t => new RegExp(pattern).test(t)), later);
    await chooseMenu(page, 0, 110);
    await waitFor(page, () => kolvaneState().box !== null);
    seen.push([(await state(page)).box.caption, await textsCutOff(page)]);
    await page.keyboard.press('Escape');
    await waitFor(page, () => kolvaneState().box === null);
    assert.deepEqual(seen.map(s => s[1]), seen.map(() => []), lang + ' ' + JSON.stringify(seen));
    assert.equal(seen.length, 3);
    assert.deepEqual(page.problems, []);
    await page.close();
  }
});
