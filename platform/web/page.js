// The page of the browser backend: everything the browser shows and hears.
// The game (platform_web.cpp) calls the functions at the bottom through
// EM_JS; the page never calls the game while it runs. Browser events go into
// one queue, timers only mark themselves due, and the game's message loop,
// asleep in wait(), is woken to take them (at once, inside the event, so that
// a menu opens with its check marks set and closing the page saves).
//
// The rest of the page: menu.js (the menu bar), modal.js (message boxes and
// dialogs), media.js (text, sound, storage). All of it lives in KolvanePage.
var KolvanePage = (function () {
  'use strict';

  // Event codes, as in platform_web.cpp.
  const EV_MOUSE = 1, EV_KEY = 2, EV_SIZE = 3, EV_COMMAND = 4, EV_MENU_OPEN = 5, EV_CLOSE = 6,
    EV_BOX = 7, EV_DIALOG = 8, EV_SUSPEND = 9;
  const WM_MOUSEMOVE = 512, WM_LBUTTONDOWN = 513, WM_LBUTTONUP = 514, WM_LBUTTONDBLCLK = 515,
    WM_RBUTTONDOWN = 516, WM_RBUTTONUP = 517, WM_RBUTTONDBLCLK = 518;

  const page = {
    EV_MOUSE, EV_KEY, EV_SIZE, EV_COMMAND, EV_MENU_OPEN, EV_CLOSE, EV_BOX, EV_DIALOG, EV_SUSPEND,
  };

  const queue = [];
  const timers = new Map(); // id -> { handle, due, milliseconds }
  let waiter = null;
  let windowShown = false;
  let windowGone = false;
  let ended = false;
  let fixedTickValue = null;
  let canvas = null, context = null;
  let visibleTexts = [];
  let timerMessages = 0;
  let firstPicture = null;
  let presents = 0;
  let putPixels = 0; // pixels put on the canvas so far

  function wake() {
    const w = waiter;
    if (!w) return;
    // Cleared first: what the game does now may queue more, which must not
    // wake it a second time.
    waiter = null;
    try {
      w();
    } catch (e) {
      // The game ended itself (exit after its last box); nothing runs now.
      showEnded();
      if (!(e && e.name === 'ExitStatus')) throw e;
    }
  }

  function push(type, a, b, c) {
    if (ended) return;
    queue.push([type, a | 0, b | 0, c | 0]);
    wake();
  }
  page.push = push;

  // A pointer move or a size replaces one still waiting, as the classic loop
  // merges them.
  function pushMerged(type, a, b, c) {
    const last = queue[queue.length - 1];
    const merges = last && last[0] === type && (type === EV_SIZE || (last[1] === WM_MOUSEMOVE && a === WM_MOUSEMOVE));
    if (!merges) { push(type, a, b, c); return; }
    last[1] = a | 0;
    last[2] = b | 0;
    last[3] = c | 0;
  }

  // ------------------------------------------------------------ the loop's side

  page.nextEvent = function (pointer) {
    const e = queue.shift();
    if (!e) return 0;
    const at = pointer >> 2;
    for (let i = 0; i < 4; ++i) HEAP32[at + i] = e[i];
    return 1;
  };

  page.nextTimer = function () {
    // (No destructuring here: the toolchain's JavaScript optimizer breaks it.)
    for (const id of timers.keys()) {
      const timer = timers.get(id);
      if (timer.due) {
        timer.due = false;
        if (!windowGone) ++timerMessages;
        return id;
      }
    }
    return 0;
  };

  function anyTimerDue() {
    for (const timer of timers.values()) if (timer.due) return true;
    return false;
  }

  page.wait = function (wakeUp) {
    if (queue.length || anyTimerDue()) wakeUp();
    else waiter = wakeUp;
  };

  // The game runs its timer only while it has something to do. A hidden page
  // keeps no timer at all: the game stands still until the page is shown
  // again, and the browser has nothing to wake it for.
  function armTimer(timer) {
    clearInterval(timer.handle);
    timer.handle = 0;
    if (document.visibilityState === 'hidden') return;
    timer.handle = setInterval(function () { timer.due = true; wake(); }, timer.milliseconds);
  }

  page.setTimer = function (id, milliseconds) {
    page.killTimer(id);
    const timer = { due: false, handle: 0, milliseconds };
    timers.set(id, timer);
    armTimer(timer);
  };

  page.killTimer = function (id) {
    const timer = timers.get(id);
    if (!timer) return;
    clearInterval(timer.handle);
    timers.delete(id);
  };

  document.addEventListener('visibilitychange', function () {
    for (const timer of timers.values()) armTimer(timer);
  });

  // ------------------------------------------------------------ start and end

  // ?tick=N fixes the tick count the game seeds its random numbers from, so
  // that tests can replay a game; nothing else reads the address.
  function readQuery() {
    const tick = new URLSearchParams(location.search).get('tick');
    if (tick !== null && /^[0-9]{1,10}$/.test(tick) && Number(tick) <= 0xFFFFFFFF) fixedTickValue = Number(tick);
  }

  page.startup = function () {
    readQuery();
    checkStorage();
    sayPageWords();
    canvas = document.getElementById('kv-screen');
    context = canvas.getContext('2d', { alpha: false });
    page.menuInstall();
    page.soundInstall();
    installInput();
  };

  page.shutdown = function () {
    for (const id of Array.from(timers.keys())) page.killTimer(id);
    queue.length = 0;
    showEnded();
  };

  function showEnded() {
    if (ended) return;
    ended = true;
    document.getElementById('kv-ended-text').textContent = words('ended').join(' / ');
    document.getElementById('kv-ended-again').textContent = words('again').join(' / ');
    page.closeAllMenus();
    document.body.classList.remove('kv-shown');
    document.body.classList.add('kv-ended');
  }
  page.showEnded = showEnded;

  // ------------------------------------------------------------ when it cannot start

  // The module is beside this script, wherever the site is served.
  const scriptUrl = document.currentScript && document.currentScript.src ? document.currentScript.src : location.href;
  // The smallest module with a SIMD instruction (i8x16.popcnt of a splat): a
  // browser that takes it runs the game's vectors (the other features the
  // game is built with are older than SIMD everywhere).
  const SIMD_PROBE = new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1, 0,
    10, 10, 1, 8, 0, 65, 0, 253, 15, 253, 98, 11]);
  let started = false;   // the game's main() has made its window
  let startFailure = ''; // what kept it from starting, a key of the texts

  page.startProblem = function () {
    if (typeof WebAssembly !== 'object') return 'noWasm';
    try {
      if (!WebAssembly.validate(SIMD_PROBE)) return 'noSimd';
    } catch (e) {
      return 'noSimd';
    }
    return '';
  };

  // Why the module did not come: a page opened as a file, or one in a frame
  // sandboxed away from its own origin, cannot fetch it; anything else is the
  // network or the host.
  function loadProblem(error) {
    if (error instanceof WebAssembly.CompileError || error instanceof WebAssembly.LinkError) return 'compile';
    if (location.protocol === 'file:') return 'file';
    if (self.origin === 'null') return 'sandbox';
    return 'load';
  }

  // The module's bytes as they come, for the loading bar of the page.
  function countingLoad(response, name) {
    if (!window.TransformStream || !response.body || !window.KolvaneLoading) return response;
    let bytes = 0;
    const counter = new TransformStream({
      transform: function (chunk, controller) {
        bytes += chunk.byteLength;
        KolvaneLoading.loaded(name, bytes);
        controller.enqueue(chunk);
      },
    });
    return new Response(response.body.pipeThrough(counter), { status: response.status, headers: response.headers });
  }

  page.instantiate = function (imports) {
    const url = new URL('kolvane.wasm', scriptUrl).href;
    return fetch(url, { credentials: 'same-origin' }).then(function (response) {
      if (!response.ok) throw new Error(url + ': HTTP ' + response.status);
      // A host that gives the module another type still gets it compiled.
      response = countingLoad(response, 'kolvane.wasm');
      const type = response.headers.get('Content-Type') || '';
      if (WebAssembly.instantiateStreaming && type.split(';')[0].trim() === 'application/wasm')
        return WebAssembly.instantiateStreaming(response, imports);
      return response.arrayBuffer().then(function (bytes) { return WebAssembly.instantiate(bytes, imports); });
    }).catch(function (error) {
      page.showStartFailure(loadProblem(error));
      throw error;
    });
  };

  // The page's own words (texts.js, written from the game's table of texts)
  // come in the game's language once the game has chosen it; before, the page
  // cannot tell, and says them in the language closest to the browser's first
  // (as the game would choose it), then in Japanese and English.
  let language = '';
  function browserLanguage() {
    const first = (navigator.languages && navigator.languages[0]) || navigator.language || '';
    return (window.KolvaneLoading && KolvaneLoading.languageFromName(first)) || 'en';
  }
  function languagesToSay() {
    if (language) return [language];
    const closest = browserLanguage();
    return (closest === 'ja' || closest === 'en' ? [] : [closest]).concat(['ja', 'en']);
  }
  function words(key) {
    return languagesToSay().map(function (l) { return page.TEXTS[l][key]; });
  }

  function sayPageWords() {
    document.getElementById('kv-busy').setAttribute('aria-label', words('busy').join(' / '));
    document.querySelector('#kv-notice .kv-button').textContent = words('ok')[0];
  }

  // The game's language: its texts, its boxes' buttons, the page's words.
  page.setLanguage = function (code, ok, cancel) {
    if (page.TEXTS[code]) language = code;
    document.documentElement.lang = code;
    page.setBoxButtons(ok, cancel);
    sayPageWords();
  };

  function sayIn(element, key) {
    element.textContent = '';
    for (const l of languagesToSay()) {
      const p = document.createElement('p');
      p.lang = l;
      p.textContent = page.TEXTS[l][key];
      element.appendChild(p);
    }
  }

  // The page says what is wrong, instead of staying black.
  page.showStartFailure = function (problem) {
    if (startFailure) return;
    startFailure = problem;
    sayIn(document.getElementById('kv-failure-text'), problem);
    document.body.classList.add('kv-failed');
  };

  // A notice the game plays on under, closed by its button.
  function showNotice(key) {
    const notice = document.getElementById('kv-notice');
    sayIn(document.getElementById('kv-notice-text'), key);
    notice.dataset.key = key;
    notice.querySelector('.kv-button').onclick = function () { delete notice.dataset.key; };
  }

  // A save that the storage refused (full, or closed to the page).
  page.noticeUnsaved = function () { showNotice('unsaved'); };

  function checkStorage() {
    try {
      window.localStorage.getItem('KOLVANE.INI');
    } catch (e) {
      showNotice('storage');
    }
  }

  page.started = function () { return started; };

  page.fixedTick = function (pointer) {
    if (fixedTickValue === null) return 0;
    HEAPU32[pointer >> 2] = fixedTickValue;
    return 1;
  };

  page.clock = function () { return performance.timeOrigin + performance.now(); };

  page.desktopSize = function (pointer) {
    HEAP32[pointer >> 2] = screen.width | 0;
    HEAP32[(pointer >> 2) + 1] = screen.height | 0;
  };

  // The client area: the largest box of the picture's proportions that fits
  // the page below the menu bar, centred, the rest black. Where that area is
  // wider than tall the proportions are the default client's (640 x 440);
  // where it is taller (a phone held upright) they are those of the game's
  // upright arrangement (350 x 580, the board above the panel), which the
  // game draws in a client taller than wide. The box is laid out in device
  // pixels, and is the game's client size: the game draws at the screen's
  // own resolution, and the canvas lies on the screen one pixel to a pixel
  // at any device pixel ratio, as long as its place and its size are whole
  // device pixels as the browser lays them out (a box that starts or ends
  // within a device pixel is resampled: a row blended, a column lost).
  const WIDE = { width: 640, height: 440 }, UPRIGHT = { width: 350, height: 580 };
  function clientLayout() {
    const root = document.documentElement;
    const scale = window.devicePixelRatio || 1;
    const step = deviceStep(scale);
    const steps = function (pixels) { return Math.floor(pixels / step + 1e-6) * step; };
    // (Device pixels from here on.)
    const top = Math.ceil(page.menuBarBottom() * scale / step - 1e-6) * step;
    const areaWidth = steps(root.clientWidth * scale);
    const areaHeight = Math.max(0, steps(root.clientHeight * scale - top));
    const shape = areaHeight > areaWidth ? UPRIGHT : WIDE;
    const width = Math.max(step, steps(Math.min(areaWidth, areaHeight * shape.width / shape.height)));
    const height = Math.max(step, Math.min(areaHeight, Math.round(width * shape.height / shape.width / step) * step));
    return {
      width, height, scale,
      left: steps((areaWidth - width) / 2), top: top + steps((areaHeight - height) / 2),
    };
  }

  // A box lies on the screen as laid out only where its place and its size
  // are whole CSS pixels as well as whole device pixels (Chromium snaps to
  // CSS pixels first): multiples of this step, the fewest device pixels that
  // make a whole number of CSS pixels (the ratio itself where it is whole, 3
  // at 1.5, 11 at 2.75, 21 at 2.625). Where no step up to 64 does, the box
  // is placed to the device pixel, as near as the browser allows.
  function deviceStep(scale) {
    for (let step = 1; step <= 64; ++step)
      if (Math.abs(step / scale - Math.round(step / scale)) < 1e-6) return step;
    return 1;
  }

  function clientSize() {
    const l = clientLayout();
    return [l.width, l.height];
  }

  // Puts the canvas where the layout says; the game hears of a new size
  // through the queue and draws its next picture at it.
  // The client area is the box itself, which clips the canvas' bitmap.
  function placeClient(l) {
    const client = document.getElementById('kv-client');
    client.style.left = l.left / l.scale + 'px';
    client.style.top = l.top / l.scale + 'px';
    client.style.width = l.width / l.scale + 'px';
    client.style.height = l.height / l.scale + 'px';
    canvas.style.width = canvas.width / l.scale + 'px';
    canvas.style.height = canvas.height / l.scale + 'px';
  }

  page.clientSize = function (pointer) {
    const size = clientSize();
    HEAP32[pointer >> 2] = size[0];
    HEAP32[(pointer >> 2) + 1] = size[1];
  };

  page.clientOrigin = function (pointer) {
    const r = canvas.getBoundingClientRect();
    HEAP32[pointer >> 2] = Math.round(r.left + window.screenX);
    HEAP32[(pointer >> 2) + 1] = Math.round(r.top + window.screenY);
  };

  // ------------------------------------------------------------ the window

  let iconUrl = '';
  page.iconUrl = function () { return iconUrl; };

  page.createWindow = function (title, icon) {
    started = true;
    document.title = title;
    windowGone = false;
    if (icon.length) {
      iconUrl = URL.createObjectURL(new Blob([icon], { type: 'image/png' }));
      const link = document.createElement('link');
      link.rel = 'icon';
      link.href = iconUrl;
      document.head.appendChild(link);
    }
  };

  page.showWindow = function () {
    windowShown = true;
    document.body.classList.add('kv-shown');
  };

  page.destroyWindow = function () {
    windowGone = true;
    windowShown = false;
    page.closeAllMenus();
    document.body.classList.remove('kv-shown');
  };

  // The canvas keeps its bitmap while the picture fits in it and fills at
  // least half of it: a new bitmap costs the browser more than a whole redraw
  // (8 ms at 1920 x 1320, every step of a drag). The picture is in its
  // top-left corner at one bitmap pixel per device pixel; the rest of the
  // bitmap is black and lies beyond the client area, which clips it.
  let pictureWidth = 0, pictureHeight = 0;

  // The bitmap's size is a whole number of the layout's steps, or the browser
  // would resample it: a bitmap made for another ratio is made anew. True
  // when the whole picture must go on the canvas again.
  function fitCanvas(width, height) {
    if (width === pictureWidth && height === pictureHeight) return false;
    const scale = window.devicePixelRatio || 1;
    const step = deviceStep(scale);
    const fits = width <= canvas.width && height <= canvas.height &&
      2 * width * height >= canvas.width * canvas.height &&
      canvas.width % step === 0 && canvas.height % step === 0;
    if (fits) {
      // Where the last picture reached beyond this one.
      context.fillStyle = '#000';
      if (pictureWidth > width) context.fillRect(width, 0, pictureWidth - width, pictureHeight);
      if (pictureHeight > height) context.fillRect(0, height, pictureWidth, pictureHeight - height);
    } else {
      // Room for a window dragged a little bigger; a new bitmap is black.
      canvas.width = width + Math.ceil((width >> 4) / step) * step;
      canvas.height = height + Math.ceil((height >> 4) / step) * step;
      canvas.style.width = canvas.width / scale + 'px';
      canvas.style.height = canvas.height / scale + 'px';
    }
    pictureWidth = width;
    pictureHeight = height;
    return true;
  }

  // Puts the part left..right-1 x top..bottom-1 of a picture in the game's
  // memory (bytes red, green, blue, alpha) on the canvas; all of it when the
  // picture has a new size.
  page.present = function (pointer, width, height, left, top, right, bottom) {
    const whole = fitCanvas(width, height);
    const pixels = new Uint8ClampedArray(HEAPU8.buffer, pointer, width * height * 4);
    const picture = new ImageData(pixels, width, height);
    if (whole) {
      context.putImageData(picture, 0, 0);
      putPixels += width * height;
    } else {
      context.putImageData(picture, 0, 0, left, top, right - left, bottom - top);
      putPixels += (right - left) * (bottom - top);
    }
    ++presents;
    if (firstPicture === null) {
      firstPicture = performance.now();
      registerWorker();
    }
  };

  // The service worker keeps the page's files for playing offline; it is
  // asked for once the game shows, so that it does not slow the start.
  // Browsers have it only in a secure context (https, or this machine).
  function registerWorker() {
    if (!window.isSecureContext || !('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register(new URL('sw.js', scriptUrl).href).catch(function () {});
  }

  page.setVisibleTexts = function (json) { visibleTexts = JSON.parse(json); };

  // The hourglass: the cursor over the page, and on a screen without one (or
  // under a finger) the sign at the end of the menu bar (index.html).
  let waits = 0;
  page.setCursor = function (wait) {
    if (wait && !document.body.classList.contains('kv-wait')) ++waits;
    document.body.classList.toggle('kv-wait', !!wait);
  };

  // Wakes the game once the browser has drawn a frame (a task after the
  // frame's callbacks runs after its drawing). A hidden page draws nothing
  // and is not waited for; one whose frames stop (a frame scrolled out of
  // sight) is waited for at most RENDER_WAIT_MS.
  const RENDER_WAIT_MS = 1000;
  let waitsUndrawn = 0; // the waits that no frame came for
  let renderWait = null; // wakes the game waiting for a frame
  page.renderOnce = function (wakeUp) {
    if (document.visibilityState === 'hidden') {
      wakeUp();
      return;
    }
    let woken = false;
    const wake = function (drawn) {
      if (woken) return;
      woken = true;
      renderWait = null;
      if (!drawn) ++waitsUndrawn;
      wakeUp();
    };
    renderWait = wake;
    requestAnimationFrame(function () { setTimeout(wake, 0, true); });
    setTimeout(wake, RENDER_WAIT_MS, false);
  };

  // ------------------------------------------------------------ input

  // Windows virtual-key codes by the key's place on the keyboard, as the
  // desktop's backend gives them. VK_OEM_1 ;:  VK_OEM_PLUS =+  VK_OEM_COMMA ,<
  // VK_OEM_MINUS -_  VK_OEM_PERIOD .>  VK_OEM_2 /?  VK_OEM_3 `~  VK_OEM_4 [{
  // VK_OEM_5 \|  VK_OEM_6 ]}  VK_OEM_7 '"  VK_OEM_102 (the key beside the
  // left Shift, and the Japanese ろ).
  const VK_BY_CODE = {
    Cancel: 0x03, Backspace: 0x08, Tab: 0x09, Enter: 0x0D, NumpadEnter: 0x0D, ShiftLeft: 0x10,
    ShiftRight: 0x10, ControlLeft: 0x11, ControlRight: 0x11, Pause: 0x13, CapsLock: 0x14,
    Lang1: 0x15, Lang2: 0x19, Convert: 0x1C, NonConvert: 0x1D, Escape: 0x1B, Space: 0x20,
    PageUp: 0x21, PageDown: 0x22, End: 0x23, Home: 0x24, ArrowLeft: 0x25, ArrowUp: 0x26,
    ArrowRight: 0x27, ArrowDown: 0x28, Select: 0x29, PrintScreen: 0x2C, Insert: 0x2D, Delete: 0x2E,
    Help: 0x2F, MetaLeft: 0x5B, MetaRight: 0x5C, ContextMenu: 0x5D, Sleep: 0x5F,
    NumpadMultiply: 0x6A, NumpadAdd: 0x6B, NumpadComma: 0x6C, NumpadSubtract: 0x6D,
    NumpadDivide: 0x6F, NumLock: 0x90, ScrollLock: 0x91, BrowserBack: 0xA6, BrowserForward: 0xA7,
    BrowserRefresh: 0xA8, BrowserStop: 0xA9, BrowserSearch: 0xAA, BrowserFavorites: 0xAB,
    BrowserHome: 0xAC, AudioVolumeMute: 0xAD, AudioVolumeDown: 0xAE, AudioVolumeUp: 0xAF,
    MediaTrackNext: 0xB0, MediaTrackPrevious: 0xB1, MediaStop: 0xB2, MediaPlayPause: 0xB3,
    LaunchMail: 0xB4, MediaSelect: 0xB5, LaunchApp1: 0xB6, LaunchApp2: 0xB7,
    Semicolon: 0xBA, Equal: 0xBB, Comma: 0xBC, Minus: 0xBD, Period: 0xBE, Slash: 0xBF,
    Backquote: 0xC0, BracketLeft: 0xDB, Backslash: 0xDC, IntlYen: 0xDC, BracketRight: 0xDD,
    Quote: 0xDE, IntlBackslash: 0xE2, IntlRo: 0xE2, KanaMode: 0xF2,
  };
  // Windows' code for a key with no code of its own.
  const VK_NONE_OF_ITS_OWN = 0xFF;
  // The keypad without NumLock gives the keys printed under the digits.
  const VK_BY_KEY = {
    Insert: 45, End: 35, ArrowDown: 40, PageDown: 34, ArrowLeft: 37, Clear: 12, ArrowRight: 39,
    Home: 36, ArrowUp: 38, PageUp: 33, Delete: 46,
  };

  // The Windows virtual-key code of a key, 0 for keys the window never gets
  // as a plain key press (Alt and F10 belong to the menu).
  function virtualKey(e) {
    const code = e.code || '';
    if (code === 'AltLeft' || code === 'AltRight' || code === 'F10') return 0;
    // Some on-screen keyboards give no place, only the character.
    if (!code && /^[A-Za-z0-9]$/.test(e.key)) return e.key.toUpperCase().charCodeAt(0);
    let m = /^Key([A-Z])$/.exec(code);
    if (m) return m[1].charCodeAt(0);
    m = /^Digit([0-9])$/.exec(code);
    if (m) return 48 + Number(m[1]);
    m = /^Numpad([0-9])$/.exec(code);
    if (m) return /^[0-9]$/.test(e.key) ? 96 + Number(m[1]) : (VK_BY_KEY[e.key] || VK_NONE_OF_ITS_OWN);
    if (code === 'NumpadDecimal') return e.key === 'Delete' ? 46 : 110;
    m = /^F([0-9]{1,2})$/.exec(code);
    if (m && Number(m[1]) >= 1 && Number(m[1]) <= 24) return 0x6F + Number(m[1]);
    return VK_BY_CODE[code] || VK_NONE_OF_ITS_OWN;
  }
  page.virtualKey = virtualKey;

  // Keys whose browser action (scrolling, moving the focus, going back) the
  // game's window would not have; function keys and shortcuts with Control
  // keep theirs.
  function keepFromBrowser(e, key) {
    if (e.ctrlKey || e.metaKey) return false;
    if (key >= 0x70 && key <= 0x87) return false; // F1 to F24
    if (key >= 0xA6 && key <= 0xB7) return false; // the browser's and the media keys
    return key !== VK_NONE_OF_ITS_OWN;
  }

  function mouseFlags(e) {
    let flags = 0;
    if (e.buttons & 1) flags |= 0x1;
    if (e.buttons & 2) flags |= 0x2;
    if (e.shiftKey) flags |= 0x4;
    if (e.ctrlKey) flags |= 0x8;
    if (e.buttons & 4) flags |= 0x10;
    return flags;
  }

  // The pointer in the canvas' own (device) pixels.
  function clientPoint(e) {
    const r = canvas.getBoundingClientRect();
    const x = Math.floor((e.clientX - r.left) * canvas.width / r.width);
    const y = Math.floor((e.clientY - r.top) * canvas.height / r.height);
    return ((y & 0xFFFF) << 16) | (x & 0xFFFF);
  }

  function windowTakesInput() {
    return windowShown && !ended && !page.modalOpen();
  }

  let altAlone = false;
  const keysSent = []; // the last key codes the window got, for tests

  function onKeyDown(e) {
    if (ended || e.isComposing) return;
    // A box can be up before the window is (the one that says it cannot be made).
    if (page.modalOpen()) { page.modalKey(e); return; }
    if (!windowShown) return;
    if (e.code !== 'AltLeft' && e.code !== 'AltRight') altAlone = false;
    if (page.menuKey(e)) { e.preventDefault(); return; }
    if (e.code === 'AltLeft' || e.code === 'AltRight') {
      altAlone = !e.repeat;
      e.preventDefault();
      return;
    }
    if (e.altKey) {
      // System keys: the menu's access letters; nothing else reaches the window.
      if (page.menuAccess(e)) e.preventDefault();
      return;
    }
    if (e.code === 'F10') {
      page.menuBarMode();
      e.preventDefault();
      return;
    }
    const key = virtualKey(e);
    if (!key) return;
    if (keepFromBrowser(e, key)) e.preventDefault();
    keysSent.push(key);
    if (keysSent.length > 32) keysSent.shift();
    push(EV_KEY, key, 1 | (e.repeat ? 1 << 30 : 0), 0);
  }

  function onKeyUp(e) {
    if (!windowShown || ended) return;
    if ((e.code === 'AltLeft' || e.code === 'AltRight') && altAlone) {
      altAlone = false;
      if (!page.modalOpen()) page.menuBarMode();
      e.preventDefault();
    }
  }

  // ------------------------------------------------------------ pointer input

  // Mouse, pen and touch all come as Pointer Events and reach the game as the
  // classic window's mouse messages:
  // - a mouse as it is: its moves, both buttons, and a second press of a
  //   button within the double-click time and box of the first as a double
  //   click (the pointer events carry no click count);
  // - a finger, or a pen's tip: the cursor frame follows it while it is down;
  //   lifted before LONG_PRESS_MS without straying more than TAP_SLOP CSS
  //   pixels it is a left click there, held that long a right click there
  //   (with a short vibration), and a press that strayed, or that a second
  //   finger joined, is no click at all;
  // - a pen's barrel button is the right button at once.
  // A lifted finger takes the cursor frame with it (a move off the board): no
  // pointer rests over the board, so a frame left behind would mark a square
  // nobody points at. A pen that hovers moves the frame as a mouse does.
  const DOUBLE_CLICK_MS = 500, DOUBLE_CLICK_BOX = 2; // Windows' defaults: 500 ms, 4 x 4 pixels
  const LONG_PRESS_MS = 500, TAP_SLOP = 10, LONG_PRESS_VIBRATION_MS = 15;
  const MK_LBUTTON = 0x1, MK_RBUTTON = 0x2;
  const OFF_BOARD = 0; // client point (0, 0): no square

  let lastPress = null; // { button, time, x, y, second } of the mouse's last press
  let press = null;     // the finger or pen tip down: { id, x, y, point, timer, long, lost }
  let touching = false; // the last pointer down was a finger or a pen

  function sendMouse(message, flags, point) { push(EV_MOUSE, message, flags, point); }

  function moveTo(point, flags) { pushMerged(EV_MOUSE, WM_MOUSEMOVE, flags, point); }

  function markTouching(yes) {
    if (touching === yes) return;
    touching = yes;
    document.body.classList.toggle('kv-touching', yes);
  }

  function mouseButton(e, down) {
    if (e.button !== 0 && e.button !== 2) return;
    const left = e.button === 0;
    let message = down ? (left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN) : (left ? WM_LBUTTONUP : WM_RBUTTONUP);
    if (down) {
      const last = lastPress;
      const second = !!last && !last.second && last.button === e.button &&
        e.timeStamp - last.time <= DOUBLE_CLICK_MS &&
        Math.abs(e.clientX - last.x) <= DOUBLE_CLICK_BOX && Math.abs(e.clientY - last.y) <= DOUBLE_CLICK_BOX;
      if (second) message = left ? WM_LBUTTONDBLCLK : WM_RBUTTONDBLCLK;
      lastPress = { button: e.button, time: e.timeStamp, x: e.clientX, y: e.clientY, second };
    }
    sendMouse(message, mouseFlags(e), clientPoint(e));
  }

  function cancelPress() {
    if (!press) return;
    clearTimeout(press.timer);
    press.lost = true;
  }

  function longPress() {
    if (!press || press.lost || !windowTakesInput()) return;
    press.long = true;
    sendMouse(WM_RBUTTONDOWN, MK_RBUTTON, press.point);
    try {
      if (navigator.vibrate) navigator.vibrate(LONG_PRESS_VIBRATION_MS);
    } catch (e) {
      // no vibration here
    }
  }

  function onPointerDown(e) {
    if (!windowTakesInput()) return;
    if (e.pointerType === 'mouse') {
      markTouching(false);
      mouseButton(e, true);
      return;
    }
    markTouching(true);
    // The page's own gestures (selection, callout, the mouse events it would
    // make up) stay out of the game's way.
    e.preventDefault();
    if (press && press.id !== e.pointerId) {
      cancelPress(); // a second finger: no click
      return;
    }
    if (e.pointerType === 'pen' && e.button === 2) {
      sendMouse(WM_RBUTTONDOWN, MK_RBUTTON, clientPoint(e));
      return;
    }
    if (e.button !== 0) return;
    const point = clientPoint(e);
    press = { id: e.pointerId, x: e.clientX, y: e.clientY, point, long: false, lost: false, timer: 0 };
    press.timer = setTimeout(longPress, LONG_PRESS_MS);
    moveTo(point, MK_LBUTTON);
  }

  function onPointerMove(e) {
    if (!windowTakesInput() || page.menuOpen()) return;
    if (e.pointerType === 'mouse') {
      // Another button pressed or released while one is held comes as a move.
      if (e.button >= 0) mouseButton(e, (e.buttons & (e.button === 0 ? 1 : e.button === 2 ? 2 : 0)) !== 0);
      else moveTo(clientPoint(e), mouseFlags(e));
      return;
    }
    if (press && press.id === e.pointerId) {
      if (Math.hypot(e.clientX - press.x, e.clientY - press.y) > TAP_SLOP) cancelPress();
      if (!press.long) moveTo(clientPoint(e), MK_LBUTTON);
      return;
    }
    // A pen hovering; a finger other than the pressing one moves nothing.
    if (!press && e.pointerType === 'pen') moveTo(clientPoint(e), mouseFlags(e));
  }

  function onPointerUp(e) {
    if (e.pointerType === 'mouse') {
      if (windowTakesInput()) mouseButton(e, false);
      return;
    }
    if (e.pointerType === 'pen' && e.button === 2) {
      if (windowTakesInput()) sendMouse(WM_RBUTTONUP, 0, clientPoint(e));
      return;
    }
    if (!press || press.id !== e.pointerId) return;
    const done = press;
    press = null;
    clearTimeout(done.timer);
    if (!windowTakesInput()) return;
    if (done.long) {
      sendMouse(WM_RBUTTONUP, 0, done.point);
    } else if (!done.lost && e.type === 'pointerup') {
      sendMouse(WM_LBUTTONDOWN, MK_LBUTTON, done.point);
      sendMouse(WM_LBUTTONUP, 0, done.point);
    }
    if (e.pointerType === 'touch') moveTo(OFF_BOARD, 0);
  }

  // A pen that leaves the screen's range takes the frame along as a finger does.
  function onPointerLeave(e) {
    if (e.pointerType === 'pen' && !press && windowTakesInput()) moveTo(OFF_BOARD, 0);
  }

  // A new viewport, a turned screen, another zoom (device pixel ratio) or a
  // menu bar that wraps: a new layout, and a size for the game when it
  // changed.
  let lastSize = [0, 0];
  function onResize() {
    if (ended) return;
    const l = clientLayout();
    placeClient(l);
    page.modalPlace();
    if (l.width === lastSize[0] && l.height === lastSize[1]) return;
    lastSize = [l.width, l.height];
    page.closeAllMenus();
    pushMerged(EV_SIZE, l.width, l.height, 0);
  }

  // A zoom changes the ratio without a resize in some browsers; the query
  // for the ratio in force says when it no longer holds.
  function watchScale() {
    if (!window.matchMedia) return;
    matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)').addEventListener('change', function () {
      onResize();
      watchScale();
    }, { once: true });
  }

  function installInput() {
    document.addEventListener('keydown', onKeyDown, true);
    document.addEventListener('keyup', onKeyUp, true);
    canvas.addEventListener('pointerdown', onPointerDown);
    canvas.addEventListener('pointermove', onPointerMove);
    canvas.addEventListener('pointerup', onPointerUp);
    canvas.addEventListener('pointercancel', onPointerUp);
    canvas.addEventListener('pointerleave', onPointerLeave);
    // No mouse button press selects or drags anything on the page.
    canvas.addEventListener('mousedown', function (e) { e.preventDefault(); });
    // The right button marks squares; the page's own menu never opens.
    document.addEventListener('contextmenu', function (e) {
      if (!(e.target instanceof HTMLInputElement)) e.preventDefault();
    });
    window.addEventListener('resize', onResize);
    watchScale();
    if (window.ResizeObserver) new ResizeObserver(onResize).observe(document.getElementById('kv-menubar'));
    const l = clientLayout();
    placeClient(l);
    lastSize = [l.width, l.height];
    // A page hidden or frozen may be ended without another event (a phone
    // ends pages in the background): the game stores itself and the settings
    // each time. Leaving the page closes the window too.
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') suspend();
    });
    document.addEventListener('freeze', suspend);
    window.addEventListener('pagehide', function () {
      suspend();
      if (windowShown && !windowGone) push(EV_CLOSE, 0, 0, 0);
      showEnded();
    });
    // A page brought back from the browser's cache has no game left in it.
    window.addEventListener('pageshow', function (e) { if (e.persisted) location.reload(); });
  }

  // The game takes the suspension now, before this event returns: one waiting
  // for a frame before a search does not wait for one any more (a frozen or
  // hidden page draws none), and stores the game once it has moved.
  function suspend() {
    if (!windowShown || windowGone) return;
    push(EV_SUSPEND, 0, 0, 0);
    if (renderWait) renderWait(true);
  }

  // ------------------------------------------------------------ for tests

  // What a player sees, read-only: the texts the window shows with their
  // boxes, the open box or dialog, the menu, sounds started, the last key
  // codes the window got, and how many timer messages the game has had (to
  // wait a number of ticks); and what it costs: the pixels put on the canvas
  // so far and the size of the game's memory.
  page.state = function () {
    return {
      shown: windowShown,
      ended: ended,
      failure: startFailure || null,
      notice: document.getElementById('kv-notice').dataset.key || null,
      client: clientSize(),
      canvas: [pictureWidth, pictureHeight],
      bitmap: canvas ? [canvas.width, canvas.height] : [0, 0],
      texts: visibleTexts.filter(function (t) { return t.whole; }).map(function (t) { return t.text; }),
      textBoxes: visibleTexts.map(function (t) { return { text: t.text, left: t.left, top: t.top, right: t.right, bottom: t.bottom, whole: t.whole }; }),
      timerMessages: timerMessages,
      // Nothing left to happen by itself: no event waits, no timer runs, and
      // the game waits for the next event.
      idle: waiter !== null && queue.length === 0 && timers.size === 0,
      timers: Array.from(timers.values()).map(function (t) { return { milliseconds: t.milliseconds, armed: t.handle !== 0 }; }),
      keys: keysSent.slice(),
      waits: waits,
      waitsUndrawn: waitsUndrawn,
      presents: presents,
      putPixels: putPixels,
      memory: typeof HEAPU8 !== 'undefined' && HEAPU8 ? HEAPU8.buffer.byteLength : 0,
      firstPicture: firstPicture,
      box: page.boxState(),
      dialog: page.dialogState(),
      menu: page.menuState(),
      sounds: page.soundState(),
    };
  };

  return page;
})();

window.kolvaneState = function () { return KolvanePage.state(); };

// The game starts once its font is there, so that its first picture has the
// right letters; a font that fails to load leaves the browser's own.
Module['preRun'] = [function () {
  addRunDependency('kolvane-font');
  KolvanePage.loadFont().then(function () { removeRunDependency('kolvane-font'); });
}];
// The module is fetched and compiled by the page, which can then say why it
// could not be.
Module['instantiateWasm'] = function (imports, receiveInstance) {
  const problem = KolvanePage.startProblem();
  if (problem) {
    KolvanePage.showStartFailure(problem);
  } else {
    KolvanePage.instantiate(imports).then(function (result) {
      receiveInstance(result.instance, result.module);
    }, function () {});
  }
  return {};
};
// An abort before the window was made (the runtime's own check for
// WebAssembly) is a start that failed.
Module['onAbort'] = function () {
  if (KolvanePage.started()) KolvanePage.showEnded();
  else KolvanePage.showStartFailure(KolvanePage.startProblem() || 'load');
};
