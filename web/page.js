// The page around the trainer (kwendrix.js): the PC screen drawn on a canvas from bitmap glyphs,
// the keys of the browser turned into the PC's, the program directory kept in IndexedDB, and the
// files the user brings in and takes out.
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

const columns = 80, rows = 25, cellWidth = 8, cellHeight = 16;
const programDir = '/kwendrix';   // the trainer's directory, stored in IndexedDB
const packageDir = '/package';    // the package, as built into kwendrix.data
const driveADir = '/drive-a';     // drive A: of the update from disk
const printerDir = '/printer';    // the printer ports write here; the print view takes it
const printerPorts = ['LPT1', 'LPT2', 'LPT3', 'LPT4', 'COM1', 'COM2', 'COM3', 'COM4'];
const blinkMs = 267;              // the PC's blink: 16 frames on, 16 off at 60 Hz

const canvas = document.getElementById('screen');
const context = canvas.getContext('2d', { alpha: false });
const frame = context.createImageData(columns * cellWidth, rows * cellHeight);
const framePixels = new Uint32Array(frame.data.buffer);
const screenText = document.getElementById('screen-text');
const keyInput = document.getElementById('key-input');   // takes the keys while the screen has focus
const statusLine = document.getElementById('status');

// State
const screen = {
  cells: new Uint8Array(columns * rows * 2),   // character, attribute
  romFont: null,                   // 256 glyphs of 16 rows, code page 437
  fontShown: false,                // codes 209-255 from the loaded glyphs
  glyphs: new Uint8Array(752),     // the program directory's font file, as the trainer loaded it
  glyphLines: 16,
  cursorColumn: 1,
  cursorRow: 1,
  blinkOn: true,
  dirty: false,
};
const keys = { queue: [], waiting: null };
let startMs = null;                // when the trainer first waited for a key
let runEnded = false;
let printedText = '';              // the last printout, for its download
const output = [];                 // what the trainer wrote to standard output (a run-time error)

// Little-endian RGBA as one 32-bit pixel.
const pixelOfColour = pcPalette.map((rgb) => 0xFF000000 | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | (rgb >> 16));

for (let row = 0; row < rows; row++) {
  const line = document.createElement('div');
  line.textContent = ' '.repeat(columns);
  screenText.appendChild(line);
}

// ---- Drawing ----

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
  let pixel = row * cellHeight * columns * cellWidth + column * cellWidth;
  for (let line = 0; line < cellHeight; line++) {
    // The cursor is the PC's underline, scan lines 13 and 14.
    const bits = underline && (line === 13 || line === 14) ? 0xFF : glyphRow(code, line);
    for (let x = 0; x < cellWidth; x++) framePixels[pixel + x] = bits & (0x80 >> x) ? fore : back;
    pixel += columns * cellWidth;
  }
  screen.dirty = true;
}

function showFrame() {
  if (!screen.dirty) return;
  context.putImageData(frame, 0, 0);
  screen.dirty = false;
}

function cursorIndex() {
  if (screen.cursorRow < 1 || screen.cursorRow > rows || screen.cursorColumn < 1 || screen.cursorColumn > columns) return -1;
  return (screen.cursorRow - 1) * columns + screen.cursorColumn - 1;
}

function fitScreen() {
  const scale = Math.max(1, Math.floor(Math.min((window.innerWidth - 24) / 640, (window.innerHeight - 60) / 400)));
  canvas.style.width = 640 * scale + 'px';
  canvas.style.height = 400 * scale + 'px';
}

setInterval(() => {
  screen.blinkOn = !screen.blinkOn;
  for (let i = 0; i < columns * rows; i++) if (screen.cells[i * 2 + 1] & 0x80) drawCell(i);
  const cursor = cursorIndex();
  if (cursor >= 0) drawCell(cursor);
  showFrame();
}, blinkMs);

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
      statusLine.textContent = 'Click the screen, then type. Your files are kept in this browser.';
      refreshListChoice();
    }
    if (keys.queue.length > 0) return Promise.resolve(keys.queue.shift());
    return new Promise((resolve) => { keys.waiting = resolve; });
  },
  syncFiles() {
    refreshListChoice();
    return syncStoredFiles();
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
  if (runEnded) return;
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

document.addEventListener('keydown', (event) => {
  if (typingElsewhere(event)) return;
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
  button.addEventListener('click', () => {
    pushKey(packNamedKey(button.dataset.key));
    focusScreen();
  });
}
canvas.addEventListener('focus', focusScreen);
canvas.addEventListener('mousedown', (event) => { event.preventDefault(); focusScreen(); });

// ---- Files ----

function exists(path) {
  try { FS.stat(path); return true; } catch (e) { return false; }
}

function fileNames(dir) {
  return FS.readdir(dir).filter((name) => name[0] !== '.' && FS.isFile(FS.stat(dir + '/' + name).mode)).sort();
}

function syncStoredFiles() {
  return new Promise((resolve) => {
    FS.syncfs(false, (error) => {
      if (error) statusLine.textContent = 'Your files could not be stored in this browser: ' + error;
      resolve();
    });
  });
}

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
  tool.FS.chdir('/work');
  for (const [name, bytes] of Object.entries(inputs)) tool.FS.writeFile('/work/' + name, bytes);
  const code = tool.ccall('RunKxlistCommand', 'number', ['string', 'string', 'string'],
    [args.join('\n'), '/work/.out', '/work/.err']);
  const files = {};
  for (const name of tool.FS.readdir('/work')) {
    if (name[0] !== '.' && !(name in inputs)) files[name] = tool.FS.readFile('/work/' + name);
  }
  return {
    code,
    out: tool.FS.readFile('/work/.out'),
    err: new TextDecoder().decode(tool.FS.readFile('/work/.err')),
    files,
  };
}

function listPrefix(language) {
  return { de: 'D', en: 'E', fr: 'F', ru: 'R', pt: 'P' }[language] || '';
}

// A list file name of the trainer's scheme for a text file: prefix, a first part from the text
// file's name, "!1", ".B1".
function suggestedListName(textName, language) {
  const stem = textName.replace(/\.[^.]*$/, '').toUpperCase().replace(/[^A-Z0-9]/g, '');
  const prefix = listPrefix(language);
  return prefix + (stem || 'LIST').slice(0, 6 - prefix.length) + '!1.B1';
}

function askImport(textName, text) {
  const found = /^#\s*language:\s*(\S+)/mi.exec(text);
  const dialog = document.getElementById('import-dialog');
  document.getElementById('import-source').textContent = textName;
  document.getElementById('import-language').value = '';
  document.getElementById('import-name').value = suggestedListName(textName, found ? found[1].toLowerCase() : '');
  dialog.showModal();
  return new Promise((resolve) => {
    dialog.addEventListener('close', () => {
      if (dialog.returnValue === 'as-is') return resolve({ asIs: true });
      if (dialog.returnValue !== 'ok') return resolve(null);
      resolve({
        name: document.getElementById('import-name').value.trim(),
        language: document.getElementById('import-language').value,
      });
    }, { once: true });
  });
}

function confirmReplace(name) {
  const existing = matchingName(name);
  if (!existing) return true;
  if (!window.confirm('Replace your file ' + existing + '?')) return false;
  FS.unlink(programDir + '/' + existing);
  return true;
}

async function addFile(file) {
  const bytes = new Uint8Array(await file.arrayBuffer());
  if (String.fromCharCode(...bytes.subarray(0, 4)) === 'KX09') {
    if (!confirmReplace(file.name)) return;
    FS.writeFile(programDir + '/' + file.name, bytes);
    statusLine.textContent = 'Added the list file ' + file.name + '.';
    return;
  }
  const answer = await askImport(file.name, new TextDecoder().decode(bytes));
  if (answer && answer.asIs) {
    if (!confirmReplace(file.name)) return;
    FS.writeFile(programDir + '/' + file.name, bytes);
    statusLine.textContent = 'Added the file ' + file.name + '.';
    return;
  }
  if (!answer || !answer.name) return;
  if (!confirmReplace(answer.name)) return;
  const args = ['import'];
  if (answer.language) args.push('--language', answer.language);
  args.push('input.txt', answer.name);
  const result = await runKxlist(args, { 'input.txt': bytes });
  const made = Object.keys(result.files)[0];
  if (result.code !== 0 || !made) {
    window.alert('The text could not be made into a list file:\n' + result.err);
    return;
  }
  FS.writeFile(programDir + '/' + answer.name, result.files[made]);
  statusLine.textContent = 'Made the list file ' + answer.name + ' from ' + file.name + '.';
}

document.getElementById('add-files').addEventListener('change', async (event) => {
  for (const file of event.target.files) await addFile(file);
  event.target.value = '';
  refreshListChoice();
  await syncStoredFiles();
  focusScreen();
});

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
    FS.mount(IDBFS, {}, programDir);
    addRunDependency('stored files');
    FS.syncfs(true, (error) => {
      if (error) statusLine.textContent = 'Files stored in this browser could not be read: ' + error;
      removeRunDependency('stored files');
    });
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
