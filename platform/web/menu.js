// The menu bar of the page, built from the game's menu template: drop-downs
// that open by click or by Alt with their access letter, check marks set by
// the game while a drop-down opens, and the classic keyboard walk (Alt or F10
// alone to the bar, arrows, Enter, Escape). A chosen command reaches the game
// after the menu has closed.
(function (page) {
  'use strict';

  const menus = []; // { title, element, dropdown, items: [{ element, command, access }] , access }
  let bar = null;
  let catcher = null;
  let openIndex = -1; // the drop-down shown
  let barIndex = -1;  // the title highlighted while the bar has the keyboard
  let hotItem = -1;

  // "ﾌｧｲﾙ(&F)": the text with its access letter underlined; && is a plain &.
  function labelWithAccess(text) {
    const span = document.createElement('span');
    let access = '';
    for (let i = 0; i < text.length; ++i) {
      const c = text[i];
      if (c === '&' && i + 1 < text.length) {
        const next = text[++i];
        if (next === '&') { span.appendChild(document.createTextNode('&')); continue; }
        const u = document.createElement('u');
        u.textContent = next;
        span.appendChild(u);
        if (!access) access = next.toUpperCase();
        continue;
      }
      span.appendChild(document.createTextNode(c));
    }
    span.normalize();
    return { span, access };
  }

  page.menuInstall = function () {
    bar = document.getElementById('kv-menubar');
    catcher = document.createElement('div');
    catcher.className = 'kv-menu-catcher';
    // A press anywhere off the menu closes it and goes no further.
    catcher.addEventListener('mousedown', function (e) {
      e.preventDefault();
      page.closeAllMenus();
    });
    catcher.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  };

  // Where the bar ends, in CSS pixels (it wraps onto more rows when its
  // titles do not fit), and its height in device pixels, as the window's
  // other sizes are.
  page.menuBarBottom = function () { return bar ? bar.getBoundingClientRect().bottom : 0; };
  page.menuBarHeight = function () { return Math.round(page.menuBarBottom() * (window.devicePixelRatio || 1)); };

  page.menuAdd = function (level, text, command) {
    if (level === 0) {
      const index = menus.length;
      const label = labelWithAccess(text);
      const title = document.createElement('div');
      title.className = 'kv-menu-title';
      title.appendChild(label.span);
      title.addEventListener('mousedown', function (e) {
        e.preventDefault();
        if (page.modalOpen()) return;
        if (openIndex === index) page.closeAllMenus();
        else openMenu(index, false);
      });
      title.addEventListener('mouseenter', function () {
        if (openIndex >= 0 && openIndex !== index) openMenu(index, false);
      });
      bar.insertBefore(title, document.getElementById('kv-busy'));
      const dropdown = document.createElement('div');
      dropdown.className = 'kv-dropdown';
      dropdown.setAttribute('role', 'menu');
      dropdown.addEventListener('mousedown', function (e) { e.preventDefault(); });
      menus.push({ title, dropdown, items: [], access: label.access });
      return;
    }
    const menu = menus[menus.length - 1];
    if (!menu) return;
    if (command === 0 && text === '') {
      const separator = document.createElement('div');
      separator.className = 'kv-separator';
      menu.dropdown.appendChild(separator);
      return;
    }
    const label = labelWithAccess(text);
    const element = document.createElement('div');
    element.className = 'kv-item';
    element.setAttribute('role', 'menuitem');
    element.dataset.command = String(command);
    element.appendChild(label.span);
    const item = { element, command, access: label.access };
    const itemIndex = menu.items.length;
    menu.items.push(item);
    element.addEventListener('mouseenter', function () { setHot(itemIndex); });
    element.addEventListener('mouseleave', function () { if (hotItem === itemIndex) setHot(-1); });
    element.addEventListener('mouseup', function (e) {
      if (e.button === 0 || e.button === 2) choose(item);
    });
    menu.dropdown.appendChild(element);
  };

  // The menu goes, for another one to be added (the same menu in another language).
  page.menuClear = function () {
    page.closeAllMenus();
    for (const menu of menus) {
      menu.title.remove();
      menu.dropdown.remove();
    }
    menus.length = 0;
  };

  page.menuCheck = function (command, checked) {
    for (const menu of menus)
      for (const item of menu.items)
        if (item.command === command) item.element.classList.toggle('kv-checked', !!checked);
  };

  function setHot(index) {
    const menu = menus[openIndex];
    hotItem = index;
    if (!menu) return;
    menu.items.forEach(function (item, i) { item.element.classList.toggle('kv-hot', i === index); });
  }

  function highlightTitle(index) {
    menus.forEach(function (m, i) { m.title.classList.toggle('kv-active', i === index); });
  }

  function openMenu(index, byKeyboard) {
    closeDropdown();
    const menu = menus[index];
    if (!menu) return;
    openIndex = index;
    barIndex = index;
    highlightTitle(index);
    if (!catcher.parentNode) document.body.appendChild(catcher);
    const r = menu.title.getBoundingClientRect();
    menu.dropdown.style.left = Math.round(r.left) + 'px';
    menu.dropdown.style.top = Math.round(r.bottom) + 'px';
    document.body.appendChild(menu.dropdown);
    // The game sets the check marks while the drop-down opens.
    page.push(page.EV_MENU_OPEN, index, 0, 0);
    // Keep it on the page.
    const d = menu.dropdown.getBoundingClientRect();
    const room = document.documentElement.clientWidth;
    if (d.right > room) menu.dropdown.style.left = Math.max(0, Math.round(room - d.width)) + 'px';
    setHot(byKeyboard ? 0 : -1);
  }

  function closeDropdown() {
    const menu = menus[openIndex];
    if (menu && menu.dropdown.parentNode) menu.dropdown.parentNode.removeChild(menu.dropdown);
    if (menu) menu.items.forEach(function (item) { item.element.classList.remove('kv-hot'); });
    openIndex = -1;
    hotItem = -1;
  }

  page.closeAllMenus = function () {
    closeDropdown();
    barIndex = -1;
    highlightTitle(-1);
    if (catcher && catcher.parentNode) catcher.parentNode.removeChild(catcher);
  };

  function choose(item) {
    page.closeAllMenus();
    page.push(page.EV_COMMAND, item.command, 0, 0);
  }

  page.menuOpen = function () { return openIndex >= 0 || barIndex >= 0; };

  // Alt or F10 alone: the bar takes the keyboard, or gives it back.
  page.menuBarMode = function () {
    if (page.menuOpen()) { page.closeAllMenus(); return; }
    if (!menus.length) return;
    barIndex = 0;
    highlightTitle(0);
    if (!catcher.parentNode) document.body.appendChild(catcher);
  };

  function accessKeyOf(e) {
    const m = /^(?:Key([A-Z])|Digit([0-9]))$/.exec(e.code || '');
    return m ? (m[1] || m[2]) : '';
  }

  // Alt with a letter: the drop-down with that access letter opens.
  page.menuAccess = function (e) {
    const letter = accessKeyOf(e);
    if (!letter) return false;
    const index = menus.findIndex(function (m) { return m.access === letter; });
    if (index < 0) return false;
    openMenu(index, true);
    return true;
  };

  // Separators are not items, so the walk wraps over the items alone.
  function nextItem(menu, from, step) {
    const n = menu.items.length;
    return n ? ((from + step) % n + n) % n : -1;
  }

  // Keys while the menu has the keyboard; false when it has not.
  page.menuKey = function (e) {
    if (!page.menuOpen()) return false;
    const key = e.key;
    if (e.code === 'AltLeft' || e.code === 'AltRight' || e.code === 'F10') {
      page.closeAllMenus();
      return true;
    }
    if (openIndex < 0) {
      // Only the bar is highlighted.
      if (key === 'ArrowLeft') barIndex = (barIndex + menus.length - 1) % menus.length;
      else if (key === 'ArrowRight') barIndex = (barIndex + 1) % menus.length;
      else if (key === 'ArrowDown' || key === 'ArrowUp' || key === 'Enter') { openMenu(barIndex, true); return true; }
      else if (key === 'Escape') { page.closeAllMenus(); return true; }
      else {
        const letter = accessKeyOf(e);
        const index = menus.findIndex(function (m) { return letter && m.access === letter; });
        if (index >= 0) openMenu(index, true);
        return true;
      }
      highlightTitle(barIndex);
      return true;
    }
    const menu = menus[openIndex];
    if (key === 'ArrowDown') setHot(nextItem(menu, hotItem < 0 ? -1 : hotItem, 1));
    else if (key === 'ArrowUp') setHot(nextItem(menu, hotItem < 0 ? 0 : hotItem, -1));
    else if (key === 'ArrowLeft') openMenu((openIndex + menus.length - 1) % menus.length, true);
    else if (key === 'ArrowRight') openMenu((openIndex + 1) % menus.length, true);
    else if (key === 'Enter') { if (hotItem >= 0) choose(menu.items[hotItem]); else page.closeAllMenus(); }
    else if (key === 'Escape') {
      // The drop-down closes; the bar keeps the keyboard.
      const index = openIndex;
      closeDropdown();
      barIndex = index;
      highlightTitle(index);
    } else {
      const letter = accessKeyOf(e);
      const item = menu.items.find(function (it) { return letter && it.access === letter; });
      if (item) choose(item);
    }
    return true;
  };

  page.menuState = function () {
    return {
      open: openIndex,
      bar: barIndex,
      hot: hotItem >= 0 && menus[openIndex] ? menus[openIndex].items[hotItem].command : 0,
      checked: menus.flatMap(function (m) {
        return m.items.filter(function (it) { return it.element.classList.contains('kv-checked'); })
          .map(function (it) { return it.command; });
      }),
    };
  };
})(KolvanePage);
