// Message boxes and dialogs of the page, in the look of the classic grey
// windows. A dialog is built from the game's template: controls placed by
// dialog units of the dialog font (IPAGothic at 13 pixels: 7 by 14, so a unit
// is 1.75 pixels both ways, as on the desktop), radio groups starting at each
// WS_GROUP control, Tab over the WS_TABSTOP controls, Enter for the default
// button, Escape and the close box for Cancel. Every answer goes into the
// page's queue; the game's modal loop takes it from there.
(function (page) {
  'use strict';

  const DIALOG_BASE_X = 7, DIALOG_BASE_Y = 14;
  const WS_SYSMENU = 0x00080000, WS_GROUP = 0x00020000, WS_TABSTOP = 0x00010000,
    WS_VISIBLE = 0x10000000;
  const BS_DEFPUSHBUTTON = 1, BS_AUTORADIOBUTTON = 9, SS_CENTER = 1, SS_ICON = 3;
  const DLG_BUTTON = 0, DLG_STATIC = 1, DLG_EDIT = 2, DLG_COMBOBOX = 3;
  const MB_OKCANCEL = 1, MB_ICONEXCLAMATION = 0x30, MB_ICONINFORMATION = 0x40;
  const IDOK = 1, IDCANCEL = 2;

  // Rounded to the nearest pixel, as the system's conversion does.
  function unitsX(units) { return Math.trunc((units * DIALOG_BASE_X * 2 + 4) / 8); }
  function unitsY(units) { return Math.trunc((units * DIALOG_BASE_Y * 2 + 8) / 16); }

  // (Built by assignment: the toolchain's JavaScript optimizer drops computed keys.)
  const ICONS = {};
  ICONS[MB_ICONINFORMATION] =
      '<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">' +
      '<path d="M16 2C8 2 2 7 2 14c0 5 3 8 6 10l-2 6 8-4h2c8 0 14-5 14-12S24 2 16 2z" fill="#fff" stroke="#000"/>' +
      '<rect x="14" y="6" width="4" height="4" fill="#00f"/><rect x="14" y="12" width="4" height="10" fill="#00f"/>' +
      '<rect x="12" y="12" width="2" height="2" fill="#00f"/><rect x="12" y="20" width="8" height="2" fill="#00f"/></svg>';
  ICONS[MB_ICONEXCLAMATION] =
      '<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">' +
      '<path d="M16 2L2 29h28z" fill="#ff0" stroke="#000" stroke-linejoin="round"/>' +
      '<rect x="14" y="10" width="4" height="11" fill="#000"/><rect x="14" y="23" width="4" height="3" fill="#000"/></svg>';

  const modals = [];          // open boxes and shown dialogs, the newest last
  const dialogs = new Map();  // serial -> dialog, from creation to destruction

  function element(tag, className, text) {
    const e = document.createElement(tag);
    if (className) e.className = className;
    if (text !== undefined) e.textContent = text;
    return e;
  }

  // A control's text with its access letter ("&Black") underlined; "&&" is a
  // plain "&". Returns the letter, in capitals, or ''.
  function setAccessText(node, text) {
    let access = '';
    let plain = '';
    const flush = function () { if (plain) node.appendChild(document.createTextNode(plain)); plain = ''; };
    for (let i = 0; i < text.length; ++i) {
      if (text[i] === '&' && i + 1 < text.length) {
        const next = text[++i];
        if (next === '&') { plain += '&'; continue; }
        flush();
        node.appendChild(element('u', '', next));
        if (!access) access = next.toUpperCase();
        continue;
      }
      plain += text[i];
    }
    flush();
    return access;
  }

  function newest() { return modals[modals.length - 1]; }

  page.modalOpen = function () { return modals.length > 0; };

  // Input beneath a box goes nowhere.
  function makeLayer() {
    const layer = element('div', 'kv-modal-layer');
    layer.addEventListener('mousedown', function (e) { if (e.target === layer) e.preventDefault(); });
    return layer;
  }

  // A window of the classic look: caption with an optional close box, and a
  // body. Both sit in a part that is zoomed where fingers must hit them.
  function makeFrame(title, onClose) {
    const frame = element('div', 'kv-window');
    frame.tabIndex = -1;
    const zoomed = element('div', 'kv-zoom');
    const caption = element('div', 'kv-caption');
    caption.appendChild(element('span', 'kv-caption-text', title));
    if (onClose) {
      const close = element('button', 'kv-close');
      close.tabIndex = -1;
      close.addEventListener('mousedown', function (e) { e.preventDefault(); });
      close.addEventListener('click', onClose);
      caption.appendChild(close);
    }
    makeDraggable(frame, caption);
    zoomed.appendChild(caption);
    const body = element('div', 'kv-window-body');
    zoomed.appendChild(body);
    frame.appendChild(zoomed);
    return { frame, zoomed, body };
  }

  // Windows move by their caption, under a mouse, a pen or a finger.
  function makeDraggable(frame, caption) {
    caption.addEventListener('pointerdown', function (e) {
      if (e.button !== 0 || e.target.classList.contains('kv-close')) return;
      e.preventDefault();
      const startX = e.clientX, startY = e.clientY;
      const left = frame.offsetLeft, top = frame.offsetTop;
      const pointer = e.pointerId;
      caption.setPointerCapture(pointer);
      function move(m) {
        if (m.pointerId !== pointer) return;
        frame.dataset.moved = '1';
        frame.style.left = (left + m.clientX - startX) + 'px';
        frame.style.top = (top + m.clientY - startY) + 'px';
      }
      function up(m) {
        if (m.pointerId !== pointer) return;
        caption.removeEventListener('pointermove', move);
        caption.removeEventListener('pointerup', up);
        caption.removeEventListener('pointercancel', up);
      }
      caption.addEventListener('pointermove', move);
      caption.addEventListener('pointerup', up);
      caption.addEventListener('pointercancel', up);
    });
  }

  function keepOnPage(frame, left, top) {
    const root = document.documentElement;
    left = Math.min(left, root.clientWidth - frame.offsetWidth);
    top = Math.min(top, root.clientHeight - frame.offsetHeight);
    frame.style.left = Math.max(0, Math.round(left)) + 'px';
    frame.style.top = Math.max(0, Math.round(top)) + 'px';
  }

  // Where the screen is touch-first, a window is zoomed so that its buttons
  // and controls are about 32 CSS pixels high or more: a box by the ratio of
  // that to its buttons' 23, a dialog as far as the page has room for, up to
  // twice. Elsewhere nothing changes.
  const TOUCH_HEIGHT = 32, BOX_BUTTON_HEIGHT = 23, MARGIN = 8;
  const coarse = window.matchMedia ? window.matchMedia('(pointer: coarse)') : null;

  function zoomFor(modal) {
    modal.zoomed.style.zoom = '';
    modal.zoomed.style.removeProperty('--kv-zoom');
    if (!coarse || !coarse.matches) return 1;
    const root = document.documentElement;
    const room = Math.min((root.clientWidth - 2 * MARGIN) / modal.frame.offsetWidth,
      (root.clientHeight - 2 * MARGIN) / modal.frame.offsetHeight);
    const wanted = modal.kind === 'box' ? TOUCH_HEIGHT / BOX_BUTTON_HEIGHT : 2;
    const zoom = Math.max(1, Math.min(wanted, room));
    modal.zoomed.style.zoom = String(zoom);
    modal.zoomed.style.setProperty('--kv-zoom', String(zoom));
    return zoom;
  }

  function place(modal) {
    const zoom = zoomFor(modal);
    const root = document.documentElement;
    if (modal.frame.dataset.moved) {
      // Moved by the player: kept where it is, on the page.
      keepOnPage(modal.frame, modal.frame.offsetLeft, modal.frame.offsetTop);
    } else if (modal.kind === 'dialog' && modal.owned) {
      // The template's position is taken from the owner's client area.
      const client = document.getElementById('kv-client').getBoundingClientRect();
      keepOnPage(modal.frame, client.left + zoom * unitsX(modal.x), client.top + zoom * unitsY(modal.y));
    } else {
      keepOnPage(modal.frame, (root.clientWidth - modal.frame.offsetWidth) / 2,
        (root.clientHeight - modal.frame.offsetHeight) / 2);
    }
  }

  page.modalPlace = function () { modals.forEach(place); };

  function show(modal) {
    page.closeAllMenus();
    modal.layer.appendChild(modal.frame);
    document.body.appendChild(modal.layer);
    modals.push(modal);
    place(modal);
  }

  function remove(modal) {
    const i = modals.indexOf(modal);
    if (i >= 0) modals.splice(i, 1);
    if (modal.layer.parentNode) modal.layer.parentNode.removeChild(modal.layer);
    if (document.activeElement && modal.frame.contains(document.activeElement)) document.activeElement.blur();
  }

  // Tab and Shift+Tab go round the stops, never out of the window.
  function cycleFocus(stops, backwards) {
    const usable = stops.filter(function (s) { return !s.disabled; });
    if (!usable.length) return;
    const at = usable.indexOf(document.activeElement);
    const next = at < 0 ? (backwards ? usable.length - 1 : 0)
      : (at + (backwards ? usable.length - 1 : 1)) % usable.length;
    usable[next].focus();
  }

  // ------------------------------------------------------------ message boxes

  // The buttons of boxes, in the game's language.
  let okText = 'OK', cancelText = 'キャンセル';
  page.setBoxButtons = function (ok, cancel) {
    okText = ok;
    cancelText = cancel;
  };

  function button(text, onClick) {
    const b = element('button', 'kv-button', text);
    b.type = 'button';
    b.addEventListener('click', onClick);
    return b;
  }

  page.showBox = function (serial, text, caption, style) {
    const hasCancel = (style & 0xF) === MB_OKCANCEL;
    const answer = function (a) { page.push(page.EV_BOX, serial, a, 0); };
    const parts = makeFrame(caption, function () { answer(hasCancel ? IDCANCEL : IDOK); });
    parts.frame.classList.add('kv-box');
    const row = element('div', 'kv-box-row');
    const icon = ICONS[style & 0xF0];
    if (icon) {
      const img = element('img', 'kv-box-icon');
      img.alt = '';
      img.src = 'data:image/svg+xml,' + encodeURIComponent(icon);
      row.appendChild(img);
    }
    row.appendChild(element('div', 'kv-box-text', text));
    parts.body.appendChild(row);
    const buttons = element('div', 'kv-box-buttons');
    const ok = button(okText, function () { answer(IDOK); });
    ok.classList.add('kv-default');
    buttons.appendChild(ok);
    const stops = [ok];
    if (hasCancel) {
      const cancel = button(cancelText, function () { answer(IDCANCEL); });
      buttons.appendChild(cancel);
      stops.push(cancel);
    }
    parts.body.appendChild(buttons);
    const box = {
      kind: 'box', serial, caption, text, frame: parts.frame, zoomed: parts.zoomed, layer: makeLayer(), stops, hasCancel,
      answer,
      key: function (e) {
        if (e.key === 'Enter') {
          const focused = stops.indexOf(document.activeElement);
          answer(focused === 1 ? IDCANCEL : IDOK);
        } else if (e.key === 'Escape') {
          answer(hasCancel ? IDCANCEL : IDOK);
        } else if (e.key === 'Tab' || e.key === 'ArrowLeft' || e.key === 'ArrowRight') {
          cycleFocus(stops, e.key === 'ArrowLeft' || (e.key === 'Tab' && e.shiftKey));
        } else if (e.key === ' ' && stops.indexOf(document.activeElement) >= 0) {
          return; // the button clicks itself
        }
        e.preventDefault();
      },
    };
    show(box);
    ok.focus();
  };

  page.closeBox = function (serial) {
    const box = modals.find(function (m) { return m.kind === 'box' && m.serial === serial; });
    if (box) remove(box);
  };

  page.boxState = function () {
    const box = modals.slice().reverse().find(function (m) { return m.kind === 'box'; });
    if (!box) return null;
    return {
      caption: box.caption,
      text: box.text,
      buttons: box.stops.map(function (b) { return b.textContent; }),
      focused: box.stops.indexOf(document.activeElement),
    };
  };

  // ------------------------------------------------------------ dialogs

  page.dialogCreate = function (serial, title, x, y, width, height, style, owned) {
    const d = {
      kind: 'dialog', serial, title, x, y, owned: !!owned, controls: [], group: 0, defaultId: IDOK,
      layer: makeLayer(),
    };
    const parts = makeFrame(title, (style & WS_SYSMENU) ? function () { page.push(page.EV_DIALOG, serial, IDCANCEL, 0); } : null);
    parts.frame.classList.add('kv-dialog');
    parts.body.style.width = unitsX(width) + 'px';
    parts.body.style.height = unitsY(height) + 'px';
    d.frame = parts.frame;
    d.zoomed = parts.zoomed;
    d.body = parts.body;
    d.key = function (e) { dialogKey(d, e); };
    dialogs.set(serial, d);
  };

  function placeControl(e, x, y, width, height) {
    e.style.left = unitsX(x) + 'px';
    e.style.top = unitsY(y) + 'px';
    e.style.width = unitsX(width) + 'px';
    if (height !== null) e.style.height = unitsY(height) + 'px';
  }

  page.dialogAddControl = function (serial, index, id, kind, text, x, y, width, height, style) {
    const d = dialogs.get(serial);
    if (!d) return;
    // A group begins at a control marked WS_GROUP and runs to the next one.
    if (style & WS_GROUP) ++d.group;
    const c = { id, kind, style, element: null, input: null, radio: false };
    const send = function () { page.push(page.EV_DIALOG, serial, id, 0); };
    if (kind === DLG_BUTTON && (style & 0xF) === BS_AUTORADIOBUTTON) {
      const label = element('label', 'kv-control kv-radio');
      const input = element('input');
      input.type = 'radio';
      input.name = 'kv-' + serial + '-' + d.group;
      input.addEventListener('click', send);
      label.appendChild(input);
      label.appendChild(element('span', 'kv-mark'));
      const span = element('span');
      c.access = setAccessText(span, text);
      label.appendChild(span);
      c.element = label;
      c.input = input;
      c.radio = true;
    } else if (kind === DLG_BUTTON) {
      const b = element('button', 'kv-control kv-button');
      c.access = setAccessText(b, text);
      b.type = 'button';
      b.addEventListener('click', send);
      if ((style & 0xF) === BS_DEFPUSHBUTTON) {
        b.classList.add('kv-default');
        d.defaultId = id;
      }
      c.element = c.input = b;
    } else if (kind === DLG_STATIC) {
      const s = element('div', 'kv-control kv-static');
      if ((style & 0xF) === SS_ICON) {
        // The program has one icon; the control shows it at its own size.
        const img = element('img');
        img.alt = '';
        if (page.iconUrl()) img.src = page.iconUrl();
        s.appendChild(img);
      } else {
        c.access = setAccessText(s, text);
        if ((style & 0xF) === SS_CENTER) s.classList.add('kv-center');
      }
      c.element = s;
    } else if (kind === DLG_EDIT) {
      const input = element('input', 'kv-control kv-edit');
      input.type = 'text';
      input.value = text;
      input.spellcheck = false;
      input.autocomplete = 'off';
      c.element = c.input = input;
    } else {
      const select = element('select', 'kv-control kv-combo');
      c.element = c.input = select;
    }
    // A combo box's template height includes its dropped-down list.
    placeControl(c.element, x, y, width, kind === DLG_COMBOBOX ? null : height);
    if (c.input) c.input.tabIndex = (style & WS_TABSTOP) ? 0 : -1;
    if (!(style & WS_VISIBLE)) c.element.style.display = 'none';
    c.element.dataset.id = String(id);
    d.body.appendChild(c.element);
    d.controls[index] = c;
  };

  function tabStops(d) {
    return d.controls.filter(function (c) { return c.input && (c.style & WS_TABSTOP); })
      .map(function (c) { return c.input; });
  }

  page.dialogShow = function (serial, focusFirst) {
    const d = dialogs.get(serial);
    if (!d) return;
    show(d);
    // The system's choice: the first control that Tab reaches.
    const stops = tabStops(d);
    if (focusFirst && stops.length) stops[0].focus();
    else if (!d.frame.contains(document.activeElement)) d.frame.focus();
  };

  page.dialogDestroy = function (serial) {
    const d = dialogs.get(serial);
    if (!d) return;
    remove(d);
    dialogs.delete(serial);
  };

  function control(serial, index) {
    const d = dialogs.get(serial);
    return d ? d.controls[index] : undefined;
  }

  page.dialogFocus = function (serial, index) {
    const d = dialogs.get(serial);
    if (!d) return;
    const c = d.controls[index];
    (c && c.input ? c.input : d.frame).focus();
  };

  page.dialogSetChecked = function (serial, index, checked) {
    const c = control(serial, index);
    if (c && c.radio) c.input.checked = !!checked;
  };

  page.dialogChecked = function (serial, index) {
    const c = control(serial, index);
    return c && c.radio && c.input.checked ? 1 : 0;
  };

  page.dialogText = function (serial, index) {
    const c = control(serial, index);
    if (!c) return '';
    if (c.kind === DLG_EDIT) return c.input.value;
    if (c.kind === DLG_COMBOBOX) {
      const option = c.input.options[c.input.selectedIndex];
      return option ? option.text : '';
    }
    return c.element.textContent;
  };

  page.dialogSetText = function (serial, index, text) {
    const c = control(serial, index);
    if (!c) return;
    if (c.kind === DLG_EDIT) {
      c.input.value = text;
      // A field the game fills with a number (the mines) opens the digits
      // on a phone's keyboard rather than the letters.
      c.input.inputMode = /^[0-9]+$/.test(text) ? 'numeric' : '';
    } else if (c.radio) c.element.lastChild.textContent = text;
    else if (c.kind !== DLG_COMBOBOX) c.element.textContent = text;
  };

  page.dialogLimitText = function (serial, index, limit) {
    const c = control(serial, index);
    if (c && c.kind === DLG_EDIT) c.input.maxLength = limit;
  };

  page.comboAdd = function (serial, index, text) {
    const c = control(serial, index);
    if (!c || c.kind !== DLG_COMBOBOX) return -1;
    const option = element('option', '', text);
    c.input.appendChild(option);
    // A new list shows no selection until one is made.
    if (c.input.options.length === 1) c.input.selectedIndex = -1;
    return c.input.options.length - 1;
  };

  page.comboSetSelection = function (serial, index, item) {
    const c = control(serial, index);
    if (!c || c.kind !== DLG_COMBOBOX) return -1;
    if (item >= 0 && item < c.input.options.length) {
      c.input.selectedIndex = item;
      return item;
    }
    c.input.selectedIndex = -1;
    return -1;
  };

  page.comboSelection = function (serial, index) {
    const c = control(serial, index);
    return c && c.kind === DLG_COMBOBOX ? c.input.selectedIndex : -1;
  };

  function dialogKey(d, e) {
    const send = function (id) { page.push(page.EV_DIALOG, d.serial, id, 0); };
    if (e.key === 'Escape') {
      send(IDCANCEL);
    } else if (e.key === 'Enter') {
      // A focused push button answers for itself, any other control for the default one.
      const focused = d.controls.find(function (c) { return c.input === document.activeElement; });
      send(focused && focused.kind === DLG_BUTTON && !focused.radio ? focused.id : d.defaultId);
    } else if (e.key === 'Tab') {
      cycleFocus(tabStops(d), e.shiftKey);
    } else if (e.altKey && accessKey(d, e)) {
      // done
    } else if (!e.altKey && !e.isComposing) {
      return; // typing, arrows in a radio group or a list
    }
    e.preventDefault();
  }

  // Alt with a control's access letter: a button or radio button is pressed,
  // a label gives the focus to the control after it.
  function accessKey(d, e) {
    const keys = [];
    if (e.key && e.key.length === 1) keys.push(e.key.toUpperCase());
    const m = /^Key([A-Z])$/.exec(e.code || '');
    if (m) keys.push(m[1]);
    const controls = d.controls.filter(Boolean);
    for (const key of keys) {
      const at = controls.findIndex(function (c) { return c.access === key; });
      if (at < 0) continue;
      const c = controls[at];
      if (c.kind === DLG_STATIC) {
        const next = controls.slice(at + 1).find(function (n) { return n.input; });
        if (next) next.input.focus();
      } else if (c.input) {
        c.input.focus();
        c.input.click();
      }
      return true;
    }
    return false;
  }

  page.dialogState = function () {
    const d = modals.slice().reverse().find(function (m) { return m.kind === 'dialog'; });
    if (!d) return null;
    return {
      title: d.title,
      controls: d.controls.filter(Boolean).map(function (c) {
        const state = { id: c.id, text: c.kind === DLG_EDIT ? c.input.value : c.element.textContent };
        if (c.radio) state.checked = c.input.checked;
        if (c.kind === DLG_EDIT) state.maxLength = c.input.maxLength;
        if (c.kind === DLG_COMBOBOX) {
          state.items = Array.from(c.input.options).map(function (o) { return o.text; });
          state.selection = c.input.selectedIndex;
        }
        state.focused = c.input === document.activeElement;
        return state;
      }),
    };
  };

  // Keys while a box or dialog is open go to the newest one only.
  page.modalKey = function (e) {
    const modal = newest();
    if (modal) modal.key(e);
  };
})(KolvanePage);
