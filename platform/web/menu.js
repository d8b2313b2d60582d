// The menu bar of the page, built from the game's menu template: drop-downs
// that open by click or by Alt with their access letter, check marks set by
// the game while a drop-down opens, and the classic keyboard walk (Alt or F10
// alone to the bar, arrows, Enter, Escape). An item may open a submenu to its
// side, by pointer, tap or keys. A chosen command reaches the game after the
// menu has closed.
(function (page) {
  'use strict';

  // { title, dropdown, access, items: [{ element, command, access, sub }] }; sub,
  // an item's submenu: { dropdown, items }.
  const menus = [];
  let bar = null;
  let catcher = null;
  let openIndex = -1; // the drop-down shown
  let barIndex = -1;  // the title highlighted while the bar has the keyboard
  let hotItem = -1;
  let openSub = null; // the submenu shown, the item that opened it
  let subHot = -1;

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
    const parent = menu.items[menu.items.length - 1];
    const sub = level >= 2 && parent && parent.sub ? parent.sub : null;
    const list = sub || menu;
    if (command === 0 && text === '') {
      const separator = document.createElement('div');
      separator.className = 'kv-separator';
      list.dropdown.appendChild(separator);
      return;
    }
    const label = labelWithAccess(text);
    const element = document.createElement('div');
    element.className = 'kv-item';
    element.setAttribute('role', 'menuitem');
    element.dataset.command = String(command);
    element.appendChild(label.span);
    // The language menu names each language in that language.
    const named = command - 170;
    if (level === 2 && page.LANGUAGES && named >= 0 && named < page.LANGUAGES.length)
      element.lang = page.LANGUAGES[named];
    const item = { element, command, access: label.access, sub: null };
    const itemIndex = list.items.length;
    list.items.push(item);
    if (sub) {
      element.addEventListener('mouseenter', function () { setSubHot(itemIndex); });
      element.addEventListener('mouseleave', function () { if (subHot === itemIndex) setSubHot(-1); });
    } else {
      element.addEventListener('mouseenter', function () {
        setHot(itemIndex);
        if (item.sub) openSubmenu(item, false);
        else closeSubmenu();
      });
      element.addEventListener('mouseleave', function () { if (hotItem === itemIndex && !item.sub) setHot(-1); });
    }
    if (level === 1 && command === 0) {
      // It opens a submenu of the items that follow it.
      element.classList.add('kv-submenu');
      element.setAttribute('aria-haspopup', 'menu');
      const dropdown = document.createElement('div');
      dropdown.className = 'kv-dropdown';
      dropdown.setAttribute('role', 'menu');
      dropdown.addEventListener('mousedown', function (e) { e.preventDefault(); });
      item.sub = { dropdown, items: [] };
      // A tap or click opens it, where no pointer hovers.
      element.addEventListener('mouseup', function (e) {
        if (e.button === 0 && openSub !== item) { setHot(itemIndex); openSubmenu(item, false); }
      });
    } else {
      element.addEventListener('mouseup', function (e) {
        if (e.button === 0 || e.button === 2) choose(item);
      });
    }
    list.dropdown.appendChild(element);
  };

  function allItems(menu) {
    return menu.items.flatMap(function (item) { return item.sub ? [item].concat(item.sub.items) : [item]; });
  }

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
      for (const item of allItems(menu))
        if (item.command === command && !item.sub) item.element.classList.toggle('kv-checked', !!checked);
  };

  function setHot(index) {
    const menu = menus[openIndex];
    hotItem = index;
    if (!menu) return;
    menu.items.forEach(function (item, i) { item.element.classList.toggle('kv-hot', i === index); });
  }

  function setSubHot(index) {
    subHot = index;
    if (!openSub) return;
    openSub.sub.items.forEach(function (item, i) { item.element.classList.toggle('kv-hot', i === index); });
  }

  function openSubmenu(item, byKeyboard) {
    if (openSub === item) { if (byKeyboard) setSubHot(0); return; }
    closeSubmenu();
    openSub = item;
    const dropdown = item.sub.dropdown;
    const r = item.element.getBoundingClientRect();
    dropdown.style.left = Math.round(r.right - 3) + 'px';
    dropdown.style.top = Math.round(r.top - 3) + 'px';
    document.body.appendChild(dropdown);
    // Beside its item on the page, to the right or else to the left; on a
    // screen too narrow for either, below it. Never over the item, which a
    // finger may still be on.
    const d = dropdown.getBoundingClientRect();
    const room = document.documentElement.clientWidth;
    let top = r.top - 3;
    if (d.right > room) {
      if (r.left + 3 - d.width >= 0) {
        dropdown.style.left = Math.round(r.left + 3 - d.width) + 'px';
      } else {
        dropdown.style.left = Math.max(0, Math.round(Math.min(r.left, room - d.width))) + 'px';
        top = r.bottom;
      }
    }
    const height = document.documentElement.clientHeight;
    if (top + d.height > height) top = Math.max(top === r.bottom ? r.bottom : 0, height - d.height);
    dropdown.style.top = Math.round(top) + 'px';
    setSubHot(byKeyboard ? 0 : -1);
  }

  function closeSubmenu() {
    if (!openSub) return;
    const dropdown = openSub.sub.dropdown;
    if (dropdown.parentNode) dropdown.parentNode.removeChild(dropdown);
    openSub.sub.items.forEach(function (item) { item.element.classList.remove('kv-hot'); });
    openSub = null;
    subHot = -1;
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
    closeSubmenu();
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

  // The letter of a key, as the layout types it ("Я" on a Russian keyboard)
  // and as its place on the keyboard names it (the key of A is "A" in any
  // layout, for access letters written in Latin letters).
  function accessKeysOf(e) {
    const keys = [];
    if (e.key && e.key.length === 1) keys.push(e.key.toUpperCase());
    const m = /^(?:Key([A-Z])|Digit([0-9]))$/.exec(e.code || '');
    if (m) keys.push(m[1] || m[2]);
    return keys;
  }
  function findByAccess(list, e) {
    const keys = accessKeysOf(e);
    for (const key of keys) {
      const i = list.findIndex(function (it) { return it.access === key; });
      if (i >= 0) return i;
    }
    return -1;
  }

  // Alt with a letter: the drop-down with that access letter opens.
  page.menuAccess = function (e) {
    const index = findByAccess(menus, e);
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
        const index = findByAccess(menus, e);
        if (index >= 0) openMenu(index, true);
        return true;
      }
      highlightTitle(barIndex);
      return true;
    }
    if (openSub) {
      const items = openSub.sub.items;
      if (key === 'ArrowDown') setSubHot(nextItem(openSub.sub, subHot < 0 ? -1 : subHot, 1));
      else if (key === 'ArrowUp') setSubHot(nextItem(openSub.sub, subHot < 0 ? 0 : subHot, -1));
      else if (key === 'ArrowLeft' || key === 'Escape') closeSubmenu();
      else if (key === 'ArrowRight') openMenu((openIndex + 1) % menus.length, true);
      else if (key === 'Enter') { if (subHot >= 0) choose(items[subHot]); else page.closeAllMenus(); }
      else {
        const i = findByAccess(items, e);
        if (i >= 0) choose(items[i]);
      }
      return true;
    }
    const menu = menus[openIndex];
    const hot = hotItem >= 0 ? menu.items[hotItem] : null;
    if (hot && hot.sub && (key === 'ArrowRight' || key === 'Enter')) { openSubmenu(hot, true); return true; }
    if (key === 'ArrowDown') setHot(nextItem(menu, hotItem < 0 ? -1 : hotItem, 1));
    else if (key === 'ArrowUp') setHot(nextItem(menu, hotItem < 0 ? 0 : hotItem, -1));
    else if (key === 'ArrowLeft') openMenu((openIndex + menus.length - 1) % menus.length, true);
    else if (key === 'ArrowRight') openMenu((openIndex + 1) % menus.length, true);
    else if (key === 'Enter') { if (hot) choose(hot); else page.closeAllMenus(); }
    else if (key === 'Escape') {
      // The drop-down closes; the bar keeps the keyboard.
      const index = openIndex;
      closeDropdown();
      barIndex = index;
      highlightTitle(index);
    } else {
      const i = findByAccess(menu.items, e);
      if (i >= 0 && menu.items[i].sub) { setHot(i); openSubmenu(menu.items[i], true); }
      else if (i >= 0) choose(menu.items[i]);
    }
    return true;
  };

  page.menuState = function () {
    return {
      open: openIndex,
      bar: barIndex,
      hot: openSub && subHot >= 0 ? openSub.sub.items[subHot].command
        : hotItem >= 0 && menus[openIndex] ? menus[openIndex].items[hotItem].command : 0,
      submenu: !!openSub,
      checked: menus.flatMap(function (m) {
        return allItems(m).filter(function (it) { return it.element.classList.contains('kv-checked'); })
          .map(function (it) { return it.command; });
      }),
    };
  };
})(KolvanePage);
