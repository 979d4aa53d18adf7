// The page around the trainer (kwendrix.js): the PC screen drawn on a canvas from bitmap glyphs,
// its text for screen readers, the keys of the browser turned into the PC's, the program
// directory kept in IndexedDB (web/store.js) by one tab at a time, and the files the user
// brings in and takes out.
//
// Sections: drawing and the screen's size, the screen read aloud, the trainer's side, keys,
// paste and copy, one tab at a time, storing, files, importing text, a zip archive, start and end.
'use strict';

// The names of the keys the page sends by number, in the order of PageKeyName in
// src/platform/pagekeys.h (index 0 is unused there too).
const pageKeyNames = [
  '', 'Enter', 'Tab', 'Backspace', 'Escape', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight',
  'Home', 'End', 'PageUp', 'PageDown', 'Insert', 'Delete',
  'F1', 'F2', 'F3', 'F4', 'F5', 'F6', 'F7', 'F8', 'F9', 'F10', 'F11', 'F12',
];
// The bits of a packed key, as pageKey* in src/platform/pagekeys.h.
const keyNamed = 1 << 21, keyShift = 1 << 22, keyCtrl = 1 << 23, keyAlt = 1 << 24;

// The PC text palette.
const pcPalette = [
  0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
  0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
];

// The list languages by their code in a list file, with the first letter of their list file
// names. ORDER: listLanguages in src/lists/languages.h.
const listLanguages = [
  { code: 'none', prefix: '', title: 'no language' },
  { code: 'de', prefix: 'D', title: 'German' },
  { code: 'en', prefix: 'E', title: 'English' },
  { code: 'fr', prefix: 'F', title: 'French' },
  { code: 'ru', prefix: 'R', title: 'Russian' },
  { code: 'pt', prefix: 'P', title: 'Portuguese' },
];

const columns = 80, rows = 25, cellWidth = 8, cellHeight = 16;
const screenWidth = columns * cellWidth, screenHeight = rows * cellHeight;   // 640 x 400
const programDir = '/kwendrix';   // the trainer's directory, kept in IndexedDB
const packageDir = '/package';    // the package, as built into kwendrix.data
const driveADir = '/drive-a';     // drive A: of the update from disk
const printerDir = '/printer';    // the printer ports write here; the print view takes it
const printerPorts = ['LPT1', 'LPT2', 'LPT3', 'LPT4', 'COM1', 'COM2', 'COM3', 'COM4'];
const blinkMs = 267;              // the PC's blink: 16 frames on, 16 off at 60 Hz
const trainerLock = 'kwendrix-trainer';   // the Web Lock of the tab that runs the trainer

const canvas = document.getElementById('screen');
const context = canvas.getContext('2d', { alpha: false });
// The screen at one canvas pixel per PC pixel; the visible canvas is it scaled (fitScreen).
const frameCanvas = document.createElement('canvas');
frameCanvas.width = screenWidth;
frameCanvas.height = screenHeight;
const frameContext = frameCanvas.getContext('2d', { alpha: false });
const frame = frameContext.createImageData(screenWidth, screenHeight);
const framePixels = new Uint32Array(frame.data.buffer);
const screenText = document.getElementById('screen-text');
const screenSaid = document.getElementById('screen-said');
const keyInput = document.getElementById('key-input');   // takes the keys while the screen has focus
const statusLine = document.getElementById('status');
const storeNotice = document.getElementById('store-notice');
const tabNotice = document.getElementById('tab-notice');

// State
const screen = {
  cells: new Uint8Array(columns * rows * 2),   // character, attribute
  romFont: null,                   // 256 glyphs of 16 rows, code page 437
  fontShown: false,                // codes 209-255 from the loaded glyphs
  glyphs: new Uint8Array(752),     // the program directory's font file, as the trainer loaded it
  glyphLines: 16,
  cursorColumn: 1,
  cursorRow: 1,
  highlightRow: 0,                 // the bar of a menu or of the list browser waiting, 0 none
  blinkOn: true,
  dirty: false,
  crisp: true,                     // each PC pixel is a whole number of device pixels
};
// What a screen reader was last told: the screen as it was at the last key wait.
const said = { rows: new Array(rows).fill(''), cursorColumn: 1, cursorRow: 1, highlightRow: 0 };
const keys = { queue: [], waiting: null };
const work = {
  unsavedPairs: false,             // the trainer holds typed pairs no file has yet
  changedFiles: false,             // the trainer changed a file since the page started
  refused: null,                   // { name, bytes } of the last file the browser would not store
};
const tab = {
  channel: 'BroadcastChannel' in window ? new BroadcastChannel(trainerLock) : null,
  holding: false,                  // this tab runs the trainer
  release: null,                   // gives the lock back
  handedOver: false,               // the trainer moved to another tab; this one has stopped
  released: false,                 // and the files are the other tab's now
};
let startMs = null;                // when the trainer first waited for a key
let runEnded = false;
let printedText = '';              // the last printout, for its download
const output = [];                 // what the trainer wrote to standard output (a run-time error)

// Little-endian RGBA as one 32-bit pixel.
const pixelOfColour = pcPalette.map((rgb) => 0xFF000000 | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | (rgb >> 16));
framePixels.fill(pixelOfColour[0]);   // black until the trainer draws

for (let row = 0; row < rows; row++) {
  const line = document.createElement('div');
  line.id = 'screen-row-' + (row + 1);
  line.setAttribute('role', 'listitem');
  line.textContent = ' '.repeat(columns);
  screenText.appendChild(line);
}

// ---- Drawing and the screen's size ----

function glyphRow(code, line) {
  if (screen.fontShown && code >= 209) {
    return line < screen.glyphLines ? screen.glyphs[(code - 209) * 16 + line] : 0;
  }
  return screen.romFont ? screen.romFont[code * 16 + line] : 0;
}

function drawCell(index) {
  const code = screen.cells[index * 2];
  const attr = screen.cells[index * 2 + 1];
  const back = pixelOfColour[(attr >> 4) & 7];
  const fore = (attr & 0x80) && !screen.blinkOn ? back : pixelOfColour[attr & 15];
  const column = index % columns, row = (index - column) / columns;
  const underline = row + 1 === screen.cursorRow && column + 1 === screen.cursorColumn && screen.blinkOn;
  let pixel = row * cellHeight * screenWidth + column * cellWidth;
  for (let line = 0; line < cellHeight; line++) {
    // The cursor is the PC's underline, scan lines 13 and 14.
    const bits = underline && (line === 13 || line === 14) ? 0xFF : glyphRow(code, line);
    for (let x = 0; x < cellWidth; x++) framePixels[pixel + x] = bits & (0x80 >> x) ? fore : back;
    pixel += screenWidth;
  }
  screen.dirty = true;
}

function showFrame() {
  if (!screen.dirty) return;
  frameContext.putImageData(frame, 0, 0);
  context.imageSmoothingEnabled = !screen.crisp;
  context.drawImage(frameCanvas, 0, 0, canvas.width, canvas.height);
  screen.dirty = false;
}

function cursorIndex() {
  if (screen.cursorRow < 1 || screen.cursorRow > rows || screen.cursorColumn < 1 || screen.cursorColumn > columns) return -1;
  return (screen.cursorRow - 1) * columns + screen.cursorColumn - 1;
}

// The screen's size. Where the PC screen's own 640 x 400 CSS pixels do not fit, it fills the
// width there is, smoothly; from there on each PC pixel is the most whole device pixels that
// fit, so that every stroke is as wide as every other at any display scaling. The canvas holds
// one pixel per device pixel either way, and starts on a device pixel.
function fitScreen() {
  const ratio = window.devicePixelRatio || 1;
  const room = Math.max(0.25, Math.min((document.documentElement.clientWidth - 24) / screenWidth,
    (window.innerHeight - 60) / screenHeight));
  let width, height;
  screen.crisp = room >= 1;
  if (screen.crisp) {
    const whole = Math.max(1, Math.floor(room * ratio + 1e-6));
    width = screenWidth * whole;
    height = screenHeight * whole;
  } else {
    width = Math.round(screenWidth * room * ratio);
    height = Math.round(width * screenHeight / screenWidth);
  }
  if (canvas.width !== width || canvas.height !== height) {
    canvas.width = width;
    canvas.height = height;
  }
  canvas.style.width = width / ratio + 'px';
  canvas.style.height = height / ratio + 'px';
  canvas.style.transform = '';
  const box = canvas.getBoundingClientRect();
  const left = box.left + window.scrollX, top = box.top + window.scrollY;
  canvas.style.transform = `translate(${(Math.round(left * ratio) - left * ratio) / ratio}px, ` +
    `${(Math.round(top * ratio) - top * ratio) / ratio}px)`;
  screen.dirty = true;
  showFrame();
}

setInterval(() => {
  screen.blinkOn = !screen.blinkOn;
  for (let i = 0; i < columns * rows; i++) if (screen.cells[i * 2 + 1] & 0x80) drawCell(i);
  const cursor = cursorIndex();
  if (cursor >= 0) drawCell(cursor);
  showFrame();
}, blinkMs);

// ---- The screen read aloud ----

// A row as a person says it: the bar's arrows, dot leaders and blanks left out.
function spokenRow(text) {
  return text.replace(/^\u2192 /, '').replace(/ \u2190$/, '').replace(/\.{3,}/g, ' ').replace(/\s+/g, ' ').trim();
}

function rowsNow() {
  return [...screenText.children].map((line) => line.textContent);
}

// The line a screen reader stands on: the bar while one waits, else the cursor's row.
function markFocusedRow() {
  const row = screen.highlightRow || screen.cursorRow;
  if (row >= 1 && row <= rows) keyInput.setAttribute('aria-activedescendant', 'screen-row-' + row);
}

// What changed since the trainer last waited for a key, as a person needs it: the character
// typed or taken away (as a screen reader's echo says it), the menu line the bar moved to, and
// else the new text (a question, a verdict, a new screen), not whole rows at every key.
function sayChanges() {
  const now = rowsNow();
  const changed = [];
  for (let r = 0; r < rows; r++) if (now[r] !== said.rows[r]) changed.push(r + 1);
  const row = screen.cursorRow, column = screen.cursorColumn;
  let words = '';
  const onCursorRowOnly = changed.every((r) => r === row) && row === said.cursorRow;
  if (screen.highlightRow && screen.highlightRow !== said.highlightRow &&
      changed.every((r) => r === screen.highlightRow || r === said.highlightRow)) {
    words = spokenRow(now[screen.highlightRow - 1]);
  } else if (onCursorRowOnly && changed.length === 1 && column === said.cursorColumn + 1) {
    words = now[row - 1][column - 2];
  } else if (onCursorRowOnly && changed.length === 1 && column <= said.cursorColumn) {
    words = said.rows[row - 1][column - 1];
  } else if (onCursorRowOnly && changed.length === 1 && column > said.cursorColumn) {
    words = now[row - 1].slice(said.cursorColumn - 1, column - 1);
  } else if (changed.length === 0 && row === said.cursorRow && column !== said.cursorColumn) {
    words = now[row - 1][column - 1];   // the cursor moved along the field
  } else {
    words = changed.map((r) => spokenRow(now[r - 1])).filter((text) => text !== '').join('\n');
    if (screen.highlightRow && !changed.includes(screen.highlightRow) && screen.highlightRow !== said.highlightRow) {
      words += (words ? '\n' : '') + spokenRow(now[screen.highlightRow - 1]);
    }
  }
  said.rows = now;
  said.cursorColumn = column;
  said.cursorRow = row;
  said.highlightRow = screen.highlightRow;
  if (words === ' ') words = 'blank';
  if (!words || words.trim() === '') return;
  // The same words twice are said twice: the region's text must change.
  screenSaid.textContent = screenSaid.textContent === words ? words + '\u00a0' : words;
}

// ---- The trainer's side (src/platform/web.cpp calls these) ----

const page = {
  drawCells(cells, changed, fontShown, glyphs, glyphLines) {
    screen.cells.set(cells);
    const fontChanged = screen.fontShown !== !!fontShown || screen.glyphLines !== glyphLines;
    screen.fontShown = !!fontShown;
    screen.glyphs.set(glyphs);
    screen.glyphLines = glyphLines;
    for (const index of changed) drawCell(index);
    if (fontChanged) for (let i = 0; i < columns * rows; i++) if (screen.cells[i * 2] >= 209) drawCell(i);
    showFrame();
  },
  setRowText(row, text) {
    screenText.children[row - 1].textContent = text;
  },
  setCursor(column, row) {
    const old = cursorIndex();
    screen.cursorColumn = column;
    screen.cursorRow = row;
    screenText.dataset.cursorRow = row;
    screenText.dataset.cursorCol = column;
    if (old >= 0) drawCell(old);
    const now = cursorIndex();
    if (now >= 0) drawCell(now);
    showFrame();
    markFocusedRow();
  },
  setHighlight(column, row) {
    screen.highlightRow = row;
    markFocusedRow();
  },
  setUnsaved(unsaved) {
    work.unsavedPairs = unsaved;
  },
  bell() {
    try {
      const audio = page.audio || (page.audio = new AudioContext());
      const tone = audio.createOscillator();
      const gain = audio.createGain();
      gain.gain.value = 0.08;
      tone.frequency.value = 880;
      tone.connect(gain).connect(audio.destination);
      tone.start();
      tone.stop(audio.currentTime + 0.08);
    } catch (e) { /* no sound: the bell stays silent */ }
  },
  nextKey() {
    if (startMs === null) {
      startMs = performance.now();
      document.body.dataset.startMs = Math.round(startMs);
      statusLine.textContent = fileStore.db
        ? 'Click the screen, then type. Your files are kept in this browser.'
        : 'Click the screen, then type.';
      refreshListChoice();
    }
    sayChanges();
    if (keys.queue.length > 0) return Promise.resolve(keys.queue.shift());
    return new Promise((resolve) => { keys.waiting = resolve; });
  },
  syncFiles() {
    work.changedFiles = true;
    refreshListChoice();
    return syncStoredFiles();
  },
  // A file the trainer syncs (web/storesync.js): stored now; the outcome is the sync's result.
  async storeSyncedFile(path) {
    const done = await storeSyncedFile(path);
    const name = done.path && done.path.split('/').pop();
    if (done.outcome !== 'stored' && name) offerRefusedFile(name, done.bytes, done.outcome);
    if (done.outcome === 'stored' && work.refused && work.refused.name === name) {
      work.refused = null;   // saved again, and kept this time
      storeNotice.hidden = true;
    }
    return done.outcome;
  },
  showPrintout() {
    const bytes = [];
    for (const port of printerPorts) {
      const path = printerDir + '/' + port;
      if (!exists(path)) continue;
      bytes.push(...FS.readFile(path));
      FS.writeFile(path, new Uint8Array(0));
    }
    if (bytes.length === 0) return;
    showPrintoutText(printoutText(bytes));
  },
};

// A printout's bytes as text: the trainer writes a printout to a file as UTF-8 (a printer
// driver's sequences as they are). Line ends and page breaks are kept, other control codes (a
// printer driver's commands) left out.
function printoutText(bytes) {
  let text = '';
  for (const ch of new TextDecoder('utf-8').decode(new Uint8Array(bytes))) {
    const code = ch.codePointAt(0);
    if (code === 10 || code === 12 || code === 13 || (code >= 32 && code !== 127 && !(code >= 0x80 && code < 0xA0))) {
      text += ch;
    }
  }
  return text.replace(/\r\n/g, '\n').replace(/\r/g, '\n');
}

// The print view: one block per printed page (the printer's form feeds), ready for the
// browser's printing or a text download.
function showPrintoutText(text) {
  const view = document.getElementById('printout');
  view.textContent = '';
  for (const pageText of text.split('\f')) {
    if (pageText.trim() === '') continue;
    const block = document.createElement('pre');
    block.className = 'printed-page';
    block.textContent = pageText.replace(/\n+$/, '') + '\n';
    view.appendChild(block);
  }
  printedText = text;
  const dialog = document.getElementById('print-view');
  if (!dialog.open) dialog.showModal();
}

function pushKey(packed) {
  if (runEnded || tab.handedOver) return;
  if (keys.waiting) {
    const resolve = keys.waiting;
    keys.waiting = null;
    resolve(packed);
  } else {
    keys.queue.push(packed);
  }
}

// ---- Keys ----

// A key event as the number the trainer's side decodes; null for keys the page leaves alone.
function packKey(event) {
  if (event.isComposing || event.metaKey) return null;
  const altGraph = event.getModifierState && event.getModifierState('AltGraph');
  const ctrl = event.ctrlKey && !altGraph, alt = event.altKey && !altGraph;
  const modifiers = (event.shiftKey ? keyShift : 0) | (ctrl ? keyCtrl : 0) | (alt ? keyAlt : 0);
  const named = pageKeyNames.indexOf(event.key);
  if (named > 0) return keyNamed | named | modifiers;
  const characters = [...event.key];
  if (characters.length !== 1) return null;   // Shift, Dead, Unidentified and the like
  let code = characters[0].codePointAt(0);
  if ((ctrl || alt) && !/^[A-Za-z]$/.test(event.key) && /^Key[A-Z]$/.test(event.code)) {
    // Ctrl or Alt with a letter key of a layout without Latin letters: the PC's letter key.
    code = event.code.charCodeAt(3) + 32;
  }
  return code | modifiers;
}

function packNamedKey(written) {
  const [modifier, key] = written.split(':');
  const modifiers = modifier === 'ctrl' ? keyCtrl : modifier === 'alt' ? keyAlt : 0;
  const named = pageKeyNames.indexOf(key);
  return named > 0 ? keyNamed | named | modifiers : key.codePointAt(0) | modifiers;
}

function typingElsewhere(event) {
  const target = event.target;
  return target && target !== keyInput && target !== canvas && target !== document.body &&
    (target.closest('dialog') || /^(INPUT|SELECT|TEXTAREA|BUTTON)$/.test(target.tagName));
}

function focusScreen() {
  keyInput.focus({ preventScroll: true });
}

// The keys the browser's own paste and copy take: Ctrl+Shift+V and Shift+Insert paste,
// Ctrl+Insert copies.
function isPasteOrCopyKey(event) {
  if (event.altKey || event.metaKey) return false;
  return (event.ctrlKey && event.shiftKey && event.code === 'KeyV') ||
    (event.key === 'Insert' && event.shiftKey !== event.ctrlKey);
}

document.addEventListener('keydown', (event) => {
  const plainF6 = event.key === 'F6' && !event.ctrlKey && !event.altKey && !event.shiftKey;
  if (plainF6 && event.target.closest && event.target.closest('#files, #keys')) {
    event.preventDefault();   // and from the page's buttons back to the screen
    focusScreen();
    return;
  }
  if (typingElsewhere(event)) return;
  takeBackKeyInput();
  if (isPasteOrCopyKey(event)) return;
  // F6 (which the trainer does not use) goes from the screen to the page's buttons, as it goes
  // from pane to pane in the browser; Tab then goes on from there.
  if (plainF6) {
    event.preventDefault();
    const first = document.querySelector('#files button:not([disabled]), #files select');
    if (first) first.focus();
    return;
  }
  const packed = packKey(event);
  if (packed === null) return;   // a dead key or an input method: its text arrives as input
  event.preventDefault();
  pushKey(packed);
});

// Text that arrives without a key of its own (an input method, a composed accent, text put in by
// the system): each character as typed on the user's own layout.
function takeTypedText() {
  for (const character of keyInput.value) pushKey(character.codePointAt(0));
  keyInput.value = '';
}
keyInput.addEventListener('input', (event) => { if (!event.isComposing) takeTypedText(); });
keyInput.addEventListener('compositionend', takeTypedText);

for (const button of document.querySelectorAll('#reserved-keys button')) {
  button.addEventListener('click', () => pushKey(packNamedKey(button.dataset.key)));
}
canvas.addEventListener('focus', focusScreen);
canvas.addEventListener('mousedown', (event) => {
  event.preventDefault();
  if (event.button === 2) offerScreenText(event);
  else focusScreen();
});

// The keyboard goes back to the screen after every button of the page and after any click that
// is not on a control, so that Enter or Space never press a button again and composed text
// reaches the screen. A list to choose from and the dialogs keep it; so does a selection of the
// page's text.
document.addEventListener('click', (event) => {
  const target = event.target;
  if (target.closest('dialog') || target === keyInput || tab.handedOver) return;
  const control = target.closest('button, .button, input, select, textarea, a, summary');
  if (control && !control.matches('button, .button')) return;
  if (!control && !window.getSelection().isCollapsed) return;
  focusScreen();   // at once: a key pressed right after the click must not reach the button
});

// ---- Paste and copy ----

// Pasted text is typed into the field under the cursor character by character, through the same
// path as typed keys: a character the trainer has no byte for beeps and is left out. A field
// holds one line: the text is typed up to its first line end, other control characters left out.
function typeText(text) {
  for (const character of text.split(/\r|\n/)[0]) {
    const code = character.codePointAt(0);
    if (code < 32 || code === 127 || (code >= 0x80 && code < 0xA0)) continue;
    pushKey(code);
  }
}

keyInput.addEventListener('paste', (event) => {
  event.preventDefault();
  takeBackKeyInput();
  typeText(event.clipboardData.getData('text/plain'));
});

// The screen's text, rows without their trailing blanks, for a copy.
function screenTextForCopy() {
  return rowsNow().map((row) => row.trimEnd()).join('\n').replace(/\n+$/, '') + '\n';
}

// A copy with nothing selected (Ctrl+Insert, the context menu's Copy) takes the whole screen.
keyInput.addEventListener('copy', (event) => {
  if (keyInput.selectionStart !== keyInput.selectionEnd && keyInput.classList.contains('under-pointer')) return;
  event.preventDefault();
  event.clipboardData.setData('text/plain', screenTextForCopy());
});

// A right click on the screen opens the context menu of the keyboard field, put under the
// pointer and holding the screen's text selected: its Copy copies the screen, its Paste types.
function offerScreenText(event) {
  keyInput.classList.add('under-pointer');
  keyInput.style.left = event.clientX - 8 + 'px';
  keyInput.style.top = event.clientY - 8 + 'px';
  keyInput.value = screenTextForCopy();
  focusScreen();
  keyInput.select();
}

// The keyboard field back off-screen and empty, before it takes keys again.
function takeBackKeyInput() {
  if (!keyInput.classList.contains('under-pointer')) return;
  keyInput.classList.remove('under-pointer');
  keyInput.style.left = keyInput.style.top = '';
  keyInput.value = '';
}
keyInput.addEventListener('blur', takeBackKeyInput);
keyInput.addEventListener('beforeinput', (event) => {
  if (keyInput.classList.contains('under-pointer') && event.inputType !== 'insertFromPaste') {
    event.preventDefault();   // the context menu's Cut or Delete: the screen's text is not typing
    takeBackKeyInput();
  }
});
document.addEventListener('pointerdown', (event) => { if (event.button !== 2) takeBackKeyInput(); }, true);

// ---- One tab at a time ----

// The trainer runs in one tab of the browser at a time, the one that holds the Web Lock: a second
// tab says so and offers to take it over, which the first tab grants once it has stored its
// files and stopped (never while it holds typed pairs not yet saved).
function claimTrainerTab() {
  if (!navigator.locks) {
    tab.holding = true;   // no locks (a page not served securely): as before, this tab alone
    return Promise.resolve();
  }
  return new Promise((granted) => {
    const hold = () => {
      hideTabNotice();
      tab.holding = true;
      granted();
      return new Promise((release) => { tab.release = release; });
    };
    navigator.locks.request(trainerLock, { ifAvailable: true }, (lock) => {
      if (lock) return hold();
      showTabNotice('The trainer is open in another tab of this browser.', true);
      if (sessionStorage.getItem('kwendrix-take-over')) {
        sessionStorage.removeItem('kwendrix-take-over');
        askHandOver();
      }
      navigator.locks.request(trainerLock, hold);
      return undefined;
    });
  });
}

function askHandOver() {
  if (!tab.channel) return;
  tab.channel.postMessage({ ask: 'hand-over' });
  showTabNotice('The trainer is open in another tab of this browser; asking it to stop…', false);
}

async function handOver() {
  if (work.unsavedPairs) {
    tab.channel.postMessage({ answer: 'unsaved' });
    statusLine.textContent = 'Another tab asked for the trainer: save the pairs you typed first.';
    return;
  }
  // The trainer waits for a key it does not get until the tab is started again.
  tab.handedOver = true;
  const stored = await syncStoredFiles();
  if (stored !== 'stored') {
    tab.handedOver = false;
    tab.channel.postMessage({ answer: 'not stored' });
    return;
  }
  showTabNotice('The trainer is now open in another tab.', true);
  canvas.classList.add('stopped');
  document.body.dataset.handedOver = 'yes';
  tab.released = true;
  tab.release();
}

if (tab.channel) {
  tab.channel.addEventListener('message', (event) => {
    const message = event.data || {};
    if (message.ask === 'hand-over' && tab.holding && !tab.handedOver) handOver();
    if (message.answer && !tab.holding) {
      showTabNotice(message.answer === 'unsaved'
        ? 'The trainer in the other tab holds typed pairs that are not saved yet: save them there, then use it here.'
        : 'The other tab could not store its files in this browser, so it keeps the trainer.', true);
    }
  });
}

function showTabNotice(text, offer) {
  tabNotice.hidden = false;
  document.getElementById('tab-notice-text').textContent = text;
  document.getElementById('use-here').hidden = !offer;
  document.getElementById('files').setAttribute('inert', '');
}

function hideTabNotice() {
  tabNotice.hidden = true;
  document.getElementById('files').removeAttribute('inert');
}

document.getElementById('use-here').addEventListener('click', () => {
  if (tab.handedOver) {
    // This tab's trainer has stopped: a fresh start here, which asks the other tab at once.
    sessionStorage.setItem('kwendrix-take-over', 'yes');
    location.reload();
  } else {
    askHandOver();
  }
});

// ---- Storing ----

function exists(path) {
  try { FS.stat(path); return true; } catch (e) { return false; }
}

function fileNames(dir) {
  return FS.readdir(dir).filter((name) => name[0] !== '.' && FS.isFile(FS.stat(dir + '/' + name).mode)).sort();
}

// The changes of the program directory stored; the outcome ('stored', 'full' or 'failed').
async function syncStoredFiles() {
  if (tab.released) return 'stored';
  const outcome = await storeChangedFiles();
  if (outcome !== 'stored') {
    showStoreNotice(outcome === 'full'
      ? 'This browser\'s storage for the page is full: your latest changes are not kept here. Download your files.'
      : 'Your latest changes could not be stored in this browser. Download your files.');
  }
  return outcome;
}

function showStoreNotice(text, button) {
  storeNotice.hidden = false;
  storeNotice.textContent = text + ' ';
  if (button) storeNotice.append(button);
}

// A file the browser would not store: offered for download at once, so nothing typed is lost.
function offerRefusedFile(name, bytes, outcome) {
  work.refused = { name, bytes };
  const button = document.createElement('button');
  button.type = 'button';
  button.id = 'download-refused';
  button.textContent = 'Download ' + name;
  button.addEventListener('click', () => {
    download(name, work.refused.bytes);
    work.refused = null;
  });
  showStoreNotice((outcome === 'full' ? 'This browser\'s storage for the page is full: ' : 'This browser could not store ') +
    (outcome === 'full' ? name + ' could not be kept here.' : name + '.'), button);
}

// Whether leaving the page now loses work: typed pairs not saved, or files this browser
// does not keep (no storage for the page, or a file it refused) that were not downloaded.
function leavingLosesWork() {
  if (runEnded || tab.handedOver || !tab.holding) return false;
  return work.unsavedPairs || work.refused !== null || (!fileStore.db && work.changedFiles);
}

window.addEventListener('beforeunload', (event) => {
  if (!leavingLosesWork()) return;
  event.preventDefault();
  event.returnValue = '';
});

// ---- Files ----

// The file of the program directory whose name matches ignoring case, as the trainer finds it.
function matchingName(name) {
  const upper = name.toUpperCase();
  return fileNames(programDir).find((existing) => existing.toUpperCase() === upper);
}

function isListFile(path) {
  const head = FS.readFile(path).subarray(0, 4);
  return String.fromCharCode(...head) === 'KX09';
}

function refreshListChoice() {
  const choice = document.getElementById('list-choice');
  const chosen = choice.value;
  choice.textContent = '';
  for (const name of fileNames(programDir).filter((n) => isListFile(programDir + '/' + n))) {
    const option = document.createElement('option');
    option.value = option.textContent = name;
    choice.appendChild(option);
  }
  if (chosen) choice.value = chosen;
}

function download(name, bytes, type) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], { type: type || 'application/octet-stream' }));
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}

// Whether the trainer can show and open a file of this name: each character has its byte. The
// trainer is asleep in its key read meanwhile, so the call is made directly, not through ccall
// (which would wait for the sleep to end).
function nameIsUsable(name) {
  const utf8 = new TextEncoder().encode(name);
  const text = Module._malloc(utf8.length + 1);
  Module.HEAPU8.set(utf8, text);
  Module.HEAPU8[text + utf8.length] = 0;
  const usable = Module._PageNameIsUsable(text) === 1;
  Module._free(text);
  return usable;
}

// A name of the trainer's scheme for a file whose own name it cannot use or that is taken:
// prefix of the language, the usable letters and digits of the name, "!" and a free number,
// the extension where it can be kept.
function freeListName(name, language) {
  const dot = name.lastIndexOf('.');
  const stem = (dot > 0 ? name.slice(0, dot) : name).toUpperCase().replace(/[^A-Z0-9]/g, '');
  const extension = dot > 0 && /^\.[A-Z0-9]{1,3}$/i.test(name.slice(dot)) ? name.slice(dot).toUpperCase() : '.B1';
  const prefix = listLanguages[language] ? listLanguages[language].prefix : '';
  for (let part = 1; ; part++) {
    const number = String(part);
    const candidate = prefix + (stem || 'LIST').slice(0, 6 - prefix.length - number.length + 1) + '!' + number + extension;
    if (!matchingName(candidate)) return candidate;
  }
}

// Runs kxlist (kxlist.js, a fresh instance for each run) on files handed in by name; returns
// its exit code, its output and its messages.
async function runKxlist(args, inputs) {
  if (!window.KxlistModule) {
    await new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = 'kxlist.js';
      script.onload = resolve;
      script.onerror = () => reject(new Error('kxlist.js could not be loaded'));
      document.head.appendChild(script);
    });
  }
  const tool = await window.KxlistModule({ print: () => {}, printErr: () => {} });
  tool.FS.mkdir('/work');
  tool.FS.mkdir('/work/in');
  tool.FS.chdir('/work/in');
  for (const [name, bytes] of Object.entries(inputs)) tool.FS.writeFile('/work/in/' + name, bytes);
  const code = tool.ccall('RunKxlistCommand', 'number', ['string', 'string', 'string'],
    [args.join('\n'), '/work/.out', '/work/.err']);
  const files = {};
  for (const name of tool.FS.readdir('/work')) {
    if (name[0] !== '.' && name !== 'in') files[name] = tool.FS.readFile('/work/' + name);
  }
  return {
    code,
    out: tool.FS.readFile('/work/.out'),
    err: new TextDecoder().decode(tool.FS.readFile('/work/.err')),
    files,
  };
}

function confirmReplace(name) {
  const existing = matchingName(name);
  if (!existing) return true;
  if (!window.confirm('Replace your file ' + existing + '?')) return false;
  FS.unlink(programDir + '/' + existing);
  return true;
}

// A file added as it is; one whose name the trainer cannot show gets a name of its scheme
// (language: a list file's language code, else none).
function addAsItIs(name, bytes, what, language) {
  let kept = name;
  if (!nameIsUsable(name)) {
    kept = freeListName(name, language);
  } else if (!confirmReplace(name)) {
    return;
  }
  FS.writeFile(programDir + '/' + kept, bytes);
  statusLine.textContent = kept === name ? `Added the ${what} ${name}.`
    : `Added the ${what} ${name} as ${kept}: the trainer cannot show the name ${name}.`;
}

async function addFile(file) {
  const bytes = new Uint8Array(await file.arrayBuffer());
  if (String.fromCharCode(...bytes.subarray(0, 4)) === 'KX09') {
    addAsItIs(file.name, bytes, 'list file', bytes[4]);
    return;
  }
  const text = new TextDecoder().decode(bytes);
  if (text.trim() === '') {
    window.alert(`${file.name} is empty: it holds no pairs to make a list of.`);
    return;
  }
  const answer = await askImport(file.name, text);
  if (answer && answer.asIs) {
    addAsItIs(file.name, bytes, 'file', 0);
    return;
  }
  if (!answer) return;
  if (!confirmReplace(answer.name)) return;
  await importText(file.name, bytes, answer);
}

document.getElementById('add-files').addEventListener('change', async (event) => {
  for (const file of event.target.files) await addFile(file);
  event.target.value = '';
  refreshListChoice();
  await syncStoredFiles();
  focusScreen();
});

document.getElementById('add-files-button').addEventListener('click', () => document.getElementById('add-files').click());
document.getElementById('drive-a-button').addEventListener('click', () => document.getElementById('drive-a-files').click());

document.getElementById('download-list').addEventListener('click', () => {
  const name = document.getElementById('list-choice').value;
  if (name) download(name, FS.readFile(programDir + '/' + name));
});

document.getElementById('download-tsv').addEventListener('click', async () => {
  const name = document.getElementById('list-choice').value;
  if (!name) return;
  const result = await runKxlist(['export', name], { [name]: FS.readFile(programDir + '/' + name) });
  if (result.code !== 0) {
    window.alert('The list could not be exported:\n' + result.err);
    return;
  }
  download(name.replace(/\.[^.]*$/, '') + '.tsv', result.out, 'text/tab-separated-values');
});

// The user's files: every file of the program directory that is not the package's own copy.
function userFiles() {
  const files = [];
  for (const name of fileNames(programDir)) {
    const bytes = FS.readFile(programDir + '/' + name);
    const shipped = packageDir + '/' + name;
    if (exists(shipped) && sameBytes(FS.readFile(shipped), bytes)) continue;
    files.push({ name, bytes });
  }
  return files;
}

function sameBytes(a, b) {
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
  return true;
}

document.getElementById('download-all').addEventListener('click', () => {
  download('kwendrix-files.zip', zipArchive(userFiles()), 'application/zip');
  if (!fileStore.db) work.changedFiles = false;   // the files this browser does not keep are out
});

document.getElementById('drive-a-files').addEventListener('change', async (event) => {
  for (const name of fileNames(driveADir)) FS.unlink(driveADir + '/' + name);
  for (const file of event.target.files) {
    FS.writeFile(driveADir + '/' + file.name, new Uint8Array(await file.arrayBuffer()));
  }
  const count = fileNames(driveADir).length;
  document.getElementById('drive-a-state').textContent =
    'drive A: holds ' + count + (count === 1 ? ' file' : ' files') + ' (menu item A updates from it)';
  event.target.value = '';
  focusScreen();
});

document.getElementById('print-now').addEventListener('click', () => window.print());
document.getElementById('print-download').addEventListener('click', () => {
  download('printout.txt', new TextEncoder().encode(printedText.replace(/\f/g, '\n\f')), 'text/plain');
});
document.getElementById('print-view').addEventListener('close', focusScreen);

// ---- Importing text ----

// A list file name of the trainer's scheme for a text file: the language's prefix, a first part
// from the text file's name, "!1", ".B1".
function suggestedListName(textName, language) {
  const stem = textName.replace(/\.[^.]*$/, '').toUpperCase().replace(/[^A-Z0-9]/g, '');
  const entry = listLanguages.find((each) => each.code === language);
  const prefix = entry ? entry.prefix : '';
  return prefix + (stem || 'LIST').slice(0, 6 - prefix.length) + '!1.B1';
}

// The import dialog: the list file's name (following the language chosen until it is typed),
// its language (asked when the text does not say it) and its description (the text's own, else
// the file's name). Resolves to the answer, { asIs } or null.
function askImport(textName, text) {
  const saysLanguage = /^#\s*language:\s*([A-Za-z]+)/mi.exec(text);
  const saysDescription = /^#\s*description:[ \t]*(.*)$/mi.exec(text);
  const dialog = document.getElementById('import-dialog');
  const nameField = document.getElementById('import-name');
  const languageField = document.getElementById('import-language');
  const descriptionField = document.getElementById('import-description');
  const fromFile = document.getElementById('import-language-file');
  document.getElementById('import-source').textContent = textName;
  const fileLanguage = saysLanguage ? saysLanguage[1].toLowerCase() : '';
  const known = listLanguages.find((each) => each.code === fileLanguage);
  // A text that does not say its language leaves the choice to the user: nothing is chosen.
  fromFile.hidden = fromFile.disabled = !known;
  fromFile.textContent = known ? 'as the file says (' + known.title + ')' : '';
  languageField.value = known ? 'file' : '';
  const languageChosen = () => (languageField.value === 'file' ? fileLanguage : languageField.value);
  let nameTyped = false;
  nameField.value = suggestedListName(textName, languageChosen());
  nameField.setCustomValidity('');
  nameField.oninput = () => {
    nameTyped = true;
    nameField.setCustomValidity(nameIsUsable(nameField.value.trim()) ? ''
      : 'The trainer cannot show this name: use letters, digits and the PC\'s characters.');
  };
  languageField.onchange = () => {
    if (!nameTyped) nameField.value = suggestedListName(textName, languageChosen());
  };
  descriptionField.value = saysDescription ? saysDescription[1].trim() : textName.replace(/\.[^.]*$/, '');
  dialog.showModal();
  return new Promise((resolve) => {
    dialog.addEventListener('close', () => {
      if (dialog.returnValue === 'as-is') return resolve({ asIs: true });
      if (dialog.returnValue !== 'ok') return resolve(null);
      resolve({ name: nameField.value.trim(), language: languageChosen(), description: descriptionField.value });
    }, { once: true });
  });
}

// kxlist's messages about a text, one line per cause with its count: the lines that say the
// same of different lines of the text become one, which names the first of them.
function summarizedMessages(err) {
  const causes = new Map();
  const kept = [];
  for (const line of err.split('\n')) {
    // kxlist's hints at its options and its usage lines are for its command line, not here.
    if (line.trim() === '' || /^\s|^Usage:|--skip-bad|--delimiter chooses/.test(line)) continue;
    // kxlist tells a cause of many lines once, ending in "(N lines: ...)".
    const located = !line.startsWith('kxlist: ') &&
      /^.*?:(\d+): (.*?)(?: \((?:line left out|all left out|(\d+) lines(?: left out)?: [^)]*)\))?$/.exec(line);
    if (!located) {
      kept.push(line.replace(/^kxlist: /, ''));
      continue;
    }
    const cause = located[2].replace(/\d+/g, '#');
    const lines = located[3] ? Number(located[3]) : 1;
    const known = causes.get(cause);
    if (known) known.count += lines;
    else causes.set(cause, { count: lines, line: located[1], message: located[2] });
  }
  const lines = [...causes.values()].map((cause) => `line ${cause.line}: ${cause.message}` +
    (cause.count > 1 ? ` (and ${cause.count - 1} more ${cause.count === 2 ? 'line' : 'lines'} like it)` : ''));
  return { text: [...kept, ...lines].join('\n'), bad: causes.size > 0 };
}

async function importText(textName, bytes, answer) {
  const args = ['import', '--language', answer.language, '--description', answer.description, textName, '../' + answer.name];
  let result = await runKxlist(args, { [textName]: bytes });
  let made = Object.keys(result.files)[0];
  if (result.code !== 0 || !made) {
    const said = summarizedMessages(result.err);
    if (!said.bad || !window.confirm(`Some lines of ${textName} cannot be used:\n${said.text}\n\nMake the list of the other lines?`)) {
      if (!said.bad) window.alert(`${textName} could not be made into a list file:\n${said.text}`);
      return;
    }
    result = await runKxlist(['import', '--skip-bad', ...args.slice(1)], { [textName]: bytes });
    made = Object.keys(result.files)[0];
    if (result.code !== 0 || !made) {
      window.alert(`${textName} could not be made into a list file:\n${summarizedMessages(result.err).text}`);
      return;
    }
  }
  const list = result.files[made];
  if (list.length <= 6 + list[5]) {
    window.alert(`${textName} holds no pairs: no list file was made of it.`);
    return;
  }
  FS.writeFile(programDir + '/' + answer.name, list);
  statusLine.textContent = 'Made the list file ' + answer.name + ' from ' + textName + '.';
}

// ---- A zip archive (stored, not compressed) ----

const crcTable = (() => {
  const table = new Uint32Array(256);
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c >>> 0;
  }
  return table;
})();

function crc32(bytes) {
  let crc = 0xFFFFFFFF;
  for (const byte of bytes) crc = crcTable[(crc ^ byte) & 0xFF] ^ (crc >>> 8);
  return (crc ^ 0xFFFFFFFF) >>> 0;
}

function zipArchive(files) {
  const parts = [], central = [];
  let offset = 0;
  const now = new Date();
  const time = (now.getHours() << 11) | (now.getMinutes() << 5) | (now.getSeconds() >> 1);
  const date = ((now.getFullYear() - 1980) << 9) | ((now.getMonth() + 1) << 5) | now.getDate();
  for (const file of files) {
    const name = new TextEncoder().encode(file.name);
    const crc = crc32(file.bytes);
    const local = new DataView(new ArrayBuffer(30));
    local.setUint32(0, 0x04034B50, true);
    local.setUint16(4, 20, true);
    local.setUint16(6, 0x0800, true);   // names in UTF-8
    local.setUint16(10, time, true);
    local.setUint16(12, date, true);
    local.setUint32(14, crc, true);
    local.setUint32(18, file.bytes.length, true);
    local.setUint32(22, file.bytes.length, true);
    local.setUint16(26, name.length, true);
    const entry = new DataView(new ArrayBuffer(46));
    entry.setUint32(0, 0x02014B50, true);
    entry.setUint16(4, 20, true);
    entry.setUint16(6, 20, true);
    entry.setUint16(8, 0x0800, true);
    entry.setUint16(12, time, true);
    entry.setUint16(14, date, true);
    entry.setUint32(16, crc, true);
    entry.setUint32(20, file.bytes.length, true);
    entry.setUint32(24, file.bytes.length, true);
    entry.setUint16(28, name.length, true);
    entry.setUint32(42, offset, true);
    parts.push(new Uint8Array(local.buffer), name, file.bytes);
    central.push(new Uint8Array(entry.buffer), name);
    offset += 30 + name.length + file.bytes.length;
  }
  const centralSize = central.reduce((sum, part) => sum + part.length, 0);
  const end = new DataView(new ArrayBuffer(22));
  end.setUint32(0, 0x06054B50, true);
  end.setUint16(8, files.length, true);
  end.setUint16(10, files.length, true);
  end.setUint32(12, centralSize, true);
  end.setUint32(16, offset, true);
  return new Blob([...parts, ...central, new Uint8Array(end.buffer)]);
}

// ---- Start and end ----

const fontLoaded = fetch('cp437-8x16.bin').then((response) => {
  if (!response.ok) throw new Error('the screen font cp437-8x16.bin is missing');
  return response.arrayBuffer();
}).then((buffer) => { screen.romFont = new Uint8Array(buffer); });

// First start: the package is laid into the empty program directory; later starts keep it.
function fillProgramDir() {
  const hasDriver = fileNames(programDir).some((name) => /\.KXL$/i.test(name));
  if (hasDriver) return;
  for (const name of fileNames(packageDir)) {
    if (!matchingName(name)) FS.writeFile(programDir + '/' + name, FS.readFile(packageDir + '/' + name));
  }
}

function endRun(code) {
  runEnded = true;
  keys.waiting = null;
  const said = output.join('\n').trim();
  statusLine.classList.add('ended');
  statusLine.textContent = (said ? said + ' ' : '') +
    (code === 0 ? 'The trainer has ended.' : 'The trainer stopped (exit code ' + code + ').');
  const again = document.createElement('button');
  again.type = 'button';
  again.id = 'start-again';
  again.textContent = 'Start again';
  again.addEventListener('click', () => location.reload());
  statusLine.append(' ', again);
  if (code !== 0) {
    // A stop at the start would come back at every start: the two ways out a DOS user had.
    statusLine.append(' ', recoveryButton('restore-package', 'Put back missing package files', () => {
      for (const name of fileNames(packageDir)) {
        if (!matchingName(name)) FS.writeFile(programDir + '/' + name, FS.readFile(packageDir + '/' + name));
      }
    }), ' ', recoveryButton('rerun-setup', 'Run the setup again', () => {
      const config = matchingName('KXCONFIG.DAT');
      if (config) FS.unlink(programDir + '/' + config);
    }));
  }
  refreshListChoice();
  document.body.dataset.ended = String(code);
  syncStoredFiles().then(() => { document.body.dataset.synced = 'yes'; });
}

// A button that mends the program directory, stores it and starts the trainer again.
function recoveryButton(id, text, mend) {
  const button = document.createElement('button');
  button.type = 'button';
  button.id = id;
  button.textContent = text;
  button.addEventListener('click', async () => {
    mend();
    await syncStoredFiles();
    location.reload();
  });
  return button;
}

// The program directory from the browser's storage, once this tab runs the trainer. Without
// storage for the page the user hears it now, before anything is saved.
async function loadProgramDir() {
  await claimTrainerTab();
  if (!await openFileStore(programDir)) {
    showStoreNotice('This browser keeps no files for this page (a private window or a setting): ' +
      'what you save lasts until the page is closed. Download your lists before you leave.');
    return;
  }
  try {
    await loadStoredFiles();
  } catch (error) {
    statusLine.textContent = 'Files stored in this browser could not be read: ' + error;
  }
}

var Module = {
  kwPage: page,
  print: (line) => { output.push(line); },
  printErr: (line) => { console.warn(line); },
  preRun: [() => {
    addRunDependency('screen font');
    fontLoaded.then(() => removeRunDependency('screen font'), (error) => {
      statusLine.textContent = 'The page could not start: ' + error.message;
    });
    FS.mkdir(programDir);
    addRunDependency('stored files');
    loadProgramDir().then(() => removeRunDependency('stored files'));
    FS.mkdir(driveADir);
    FS.mkdir(printerDir);
    ENV.KWENDRIX_DRIVE_A = driveADir;
    for (const port of printerPorts) ENV['KWENDRIX_' + port] = printerDir + '/' + port;
  }],
  onRuntimeInitialized: () => {
    fillProgramDir();
    FS.chdir(programDir);
    refreshListChoice();
    focusScreen();
  },
  onExit: endRun,
  onAbort: (what) => {
    runEnded = true;
    statusLine.textContent = 'The trainer failed: ' + what;
  },
};

// The trainer's end unwinds its stack with an ExitStatus exception from inside the key promise;
// the run has ended as it should, and onExit has said so.
window.addEventListener('unhandledrejection', (event) => {
  if (event.reason && event.reason.name === 'ExitStatus') event.preventDefault();
});

// Offline once loaded: a service worker keeps the page's files (where the browser has them).
if ('serviceWorker' in navigator && window.isSecureContext) {
  navigator.serviceWorker.register('sw.js').catch(() => {});
}

fitScreen();
window.addEventListener('resize', fitScreen);
// A change of display scaling alone (a window moved to another monitor) fires no resize.
(function watchScaling() {
  matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`).addEventListener('change', () => {
    fitScreen();
    watchScaling();
  }, { once: true });
})();
