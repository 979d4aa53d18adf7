// The trainer's web page in a real browser (headless Chromium driven by playwright-core): the
// first-start setup, a German list typed with Ctrl+A and a dead key, a marked test answered
// right and wrong, a reload that finds the list and the totals, the TSV export's bytes, the
// canvas pixels of a Russian word against RUSSISCH.VGA, the start time and the size of the wasm.
//
// Then the page's own file handling: a printout in the print view, a TSV file added from the
// computer, the archive of the user's files, and the update from files picked as drive A:.
//
// Then every other main menu item on the lists saved before, each through its main path: the
// look-up, the append, the edit and the search with the list file's bytes, the merge and the
// import of an old list with the new file's bytes, the single pass with the list of its wrong
// answers, the drill, the letter-guessing game, and the settings asked again (monochrome).
//
// node page_test.mjs SITE PACKAGE   (SITE from scripts/build-web, PACKAGE the native package folder)
import assert from 'node:assert/strict';
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize } from 'node:path';
import { chromium } from 'playwright-core';

const [site, packageDir] = process.argv.slice(2);
if (!site || !packageDir) {
  console.error('usage: node page_test.mjs SITE PACKAGE');
  process.exit(2);
}
const chromiumPath = process.env.KW_CHROMIUM || '/usr/bin/chromium';
const startLimitMs = 1000;
const wasmLimitBytes = 3 * 1024 * 1024;

// ---- A static server for the site ----

const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm' };
const server = createServer((request, response) => {
  let path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname)).replace(/^(\.\.[/\\])+/, '');
  if (path.endsWith('/')) path += 'index.html';
  try {
    const body = readFileSync(join(site, path));
    response.writeHead(200, { 'Content-Type': types[extname(path)] || 'application/octet-stream' });
    response.end(body);
  } catch (error) {
    response.writeHead(404);
    response.end();
  }
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const url = `http://127.0.0.1:${server.address().port}/`;

// ---- The page's screen ----

async function screenRows(page) {
  return page.evaluate(() => [...document.querySelectorAll('#screen-text > div')].map((row) => row.textContent));
}

async function waitForScreen(page, text, what) {
  try {
    await page.waitForFunction((wanted) => document.getElementById('screen-text').textContent.includes(wanted),
      text, { timeout: 10000 });
  } catch (error) {
    throw new Error(`${what}: "${text}" never appeared; the screen was:\n${(await screenRows(page)).map((r) => r.trimEnd()).join('\n')}`);
  }
}

async function waitForStart(page) {
  await page.waitForFunction(() => document.body.dataset.startMs, null, { timeout: 15000 });
  return Number(await page.evaluate(() => document.body.dataset.startMs));
}

async function keys(page, ...steps) {
  for (const step of steps) {
    if (step.startsWith('type:')) await page.keyboard.type(step.slice(5));
    else await page.keyboard.press(step);
  }
}

// ---- The test ----

const failures = [];
async function step(name, body) {
  try {
    await body();
    console.log(`ok - ${name}`);
  } catch (error) {
    failures.push(name);
    console.log(`not ok - ${name}\n${error.stack || error}`);
    throw error;
  }
}

const browser = await chromium.launch({ executablePath: chromiumPath, args: ['--no-sandbox'] });
try {
  const context = await browser.newContext({ viewport: { width: 1300, height: 900 }, acceptDownloads: true });
  const page = await context.newPage();
  const pageErrors = [];
  page.on('pageerror', (error) => pageErrors.push(error.message));

  await step('the wasm is under 3 MB', () => {
    const size = statSync(join(site, 'kwendrix.wasm')).size;
    console.log(`# kwendrix.wasm: ${size} bytes`);
    assert.ok(size < wasmLimitBytes, `kwendrix.wasm has ${size} bytes`);
  });

  await step('the first start runs the setup', async () => {
    await page.goto(url);
    await waitForStart(page);
    await waitForScreen(page, 'Select languagedriver', 'setup');
    // English; colour, no keyboard help, browse by description, dead keys; VGA; LPT1; the driver.
    await keys(page, '1', 'y', 'n', 'y', 'y', '2', '1', '1');
    await waitForScreen(page, 'KWENDRIX VOCABULARY TRAINER', 'main menu after the setup');
  });

  const pairs = [['M\u00e4dchen', 'girl'], ['T\u00fcr', 'door'], ['Haus', 'house']];
  await step('a German list typed with Ctrl+A for \u00e4 and a dead key, saved', async () => {
    await keys(page, '1', '2');
    await waitForScreen(page, 'Foreign word:', 'new list');
    await keys(page, 'type:M', 'Control+KeyA', 'type:dchen', 'Enter', 'type:girl', 'Enter',
      'type:T"ur', 'Enter', 'type:door', 'Enter', 'type:Haus', 'Enter', 'type:house', 'Enter', 'Enter');
    await waitForScreen(page, 'Build the file name', 'file name question');
    await keys(page, 'n', 'type:DWEB!1.B1', 'Enter', 'type:Web words', 'Enter');
    await waitForScreen(page, 'KWENDRIX VOCABULARY TRAINER', 'main menu after saving');
    const bytes = await page.evaluate(() => Array.from(FS.readFile('/kwendrix/DWEB!1.B1')));
    const expected = Buffer.concat([
      Buffer.from('KX09\x01', 'latin1'), Buffer.from([9]), Buffer.from('Web words', 'latin1'),
      Buffer.from([7]), Buffer.from('M\x84dchen', 'latin1'), Buffer.from([4]), Buffer.from('girl', 'latin1'),
      Buffer.from([3]), Buffer.from('T\x81r', 'latin1'), Buffer.from([4]), Buffer.from('door', 'latin1'),
      Buffer.from([4]), Buffer.from('Haus', 'latin1'), Buffer.from([5]), Buffer.from('house', 'latin1'),
    ]);
    assert.deepEqual(Buffer.from(bytes), expected, 'the list file DWEB!1.B1');
  });

  // Answers one question of the marked test: the question's foreign word is on the last row
  // that starts with its number.
  async function answer(number, right) {
    await waitForScreen(page, 'Your answer:', `question ${number}`);
    const rows = await screenRows(page);
    const question = rows.filter((row) => row.startsWith(`${number} `)).pop();
    assert.ok(question, `question ${number} is on the screen`);
    const word = question.slice(String(number).length + 1).trimEnd().split(/\s{2,}/)[0];
    const pair = pairs.find(([foreign]) => foreign === word);
    assert.ok(pair, `"${word}" is a word of the list`);
    await keys(page, `type:${right ? pair[1] : 'wrong'}`, 'Enter');
  }

  await step('a marked test of the list, answered right and wrong', async () => {
    await keys(page, '4', '2');
    await waitForScreen(page, 'Web words', 'list browser');
    await page.keyboard.press('ArrowDown');   // DBASIS!1.B1 comes first
    await keys(page, 'Enter', '2');
    await waitForScreen(page, 'How many words', 'number of questions');
    await keys(page, 'type:2', 'Enter');
    await answer(1, true);
    await waitForScreen(page, 'Right!', 'the right answer');
    await answer(2, false);
    await waitForScreen(page, 'Wrong!', 'the wrong answer');
    await waitForScreen(page, '1 right out of 2 questions: 50% right', 'the series');
    await waitForScreen(page, 'All practice so far: 1 right out of 2 questions', 'the totals');
    await keys(page, 'n');
    await waitForScreen(page, 'KWENDRIX VOCABULARY TRAINER', 'main menu after the test');
  });

  let startMs = 0;
  await step('a reload finds the list and the totals again, and starts within a second', async () => {
    await page.reload();
    startMs = await waitForStart(page);
    await waitForScreen(page, 'KWENDRIX VOCABULARY TRAINER', 'main menu after the reload');
    console.log(`# start to the main menu: ${startMs} ms`);
    assert.ok(startMs < startLimitMs, `the main menu came after ${startMs} ms`);
    await keys(page, '4', '2');
    await waitForScreen(page, 'Web words', 'the list after the reload');
    await keys(page, 'ArrowDown', 'Enter', '2');
    await waitForScreen(page, 'How many words', 'number of questions');
    await keys(page, 'type:1', 'Enter');
    await answer(1, true);
    await waitForScreen(page, 'All practice so far: 2 right out of 3 questions', 'the totals after the reload');
    await keys(page, 'n');
    await waitForScreen(page, 'KWENDRIX VOCABULARY TRAINER', 'main menu');
  });

  await step('offline once loaded', async () => {
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    await context.setOffline(true);
    try {
      await page.reload();
      await waitForStart(page);
      await waitForScreen(page, 'KWENDRIX VOCABULARY TRAINER', 'main menu offline');
    } finally {
      await context.setOffline(false);
    }
  });

  await step('the list exported as TSV', async () => {
    await page.selectOption('#list-choice', 'DWEB!1.B1');
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#download-tsv')]);
    assert.equal(download.suggestedFilename(), 'DWEB!1.tsv');
    const bytes = readFileSync(await download.path());
    const expected = '# language: de (German)\n# description: Web words\nM\u00e4dchen\tgirl\nT\u00fcr\tdoor\nHaus\thouse\n';
    assert.equal(bytes.toString('hex'), Buffer.from(expected, 'utf8').toString('hex'));
  });

  await step('a Russian word is drawn with the glyphs of RUSSISCH.VGA', async () => {
    await page.click('#screen');
    await keys(page, '1', '5');
    await waitForScreen(page, 'Foreign word:', 'new Russian list');
    // Typed on a Russian keyboard layout, then Alt+A of the key layout: zhizn' YA, codes E9 EB
    // EA F0 F9 E4.
    const word = '\u0436\u0438\u0437\u043d\u044c\u042f';
    await page.keyboard.type(word.slice(0, 5));
    await page.keyboard.press('Alt+KeyA');
    await waitForScreen(page, word, 'the Russian word');
    const rows = await screenRows(page);
    const row = rows.findIndex((text) => text.includes(word));
    const column = rows[row].indexOf(word);
    // Each cell's pixels as bits: set where the pixel is not the cell's background.
    const drawn = await page.evaluate(({ row, column, count }) => {
      const context = document.getElementById('screen').getContext('2d');
      const cells = [];
      for (let k = 0; k < count; k++) {
        const image = context.getImageData((column + k) * 8, row * 16, 8, 16).data;
        const glyph = [];
        for (let line = 0; line < 16; line++) {
          let bits = 0;
          for (let x = 0; x < 8; x++) {
            const i = (line * 8 + x) * 4;
            if (image[i] + image[i + 1] + image[i + 2] > 0) bits |= 0x80 >> x;
          }
          glyph.push(bits);
        }
        cells.push(glyph);
      }
      return cells;
    }, { row, column, count: word.length });
    const font = readFileSync(join(packageDir, 'RUSSISCH.VGA'));
    const codes = [0xE9, 0xEB, 0xEA, 0xF0, 0xF9, 0xE4];
    // The screen's text says where the cursor is: just after the word.
    assert.deepEqual(await page.evaluate(() => [document.getElementById('screen-text').dataset.cursorRow,
      document.getElementById('screen-text').dataset.cursorCol]), [String(row + 1), String(column + word.length + 1)]);
    codes.forEach((code, k) => {
      const rowsOfGlyph = Array.from(font.subarray((code - 209) * 16, (code - 209) * 16 + 16));
      assert.deepEqual(drawn[k], rowsOfGlyph, `the glyph of code ${code.toString(16)}`);
    });
    await page.screenshot({ path: join(site, '..', 'page-test.png') });
    // End stops without saving.
    await keys(page, 'End', 'y');
    await waitForScreen(page, 'KWENDRIX VOCABULARY TRAINER', 'main menu after stopping');
  });

  await step('a printed list opens in the print view', async () => {
    await keys(page, '9', '2');
    await waitForScreen(page, 'Web words', 'list browser of the printing');
    await keys(page, 'ArrowDown', 'Enter');
    await page.waitForSelector('#print-view[open]', { timeout: 10000 });
    const printed = await page.textContent('#printout');
    for (const [foreign, translation] of pairs) {
      assert.ok(printed.includes(`${foreign} - ${translation}`), `the printout holds ${foreign}:\n${printed}`);
    }
    await page.click('#print-view button[value=close]');
    await waitForScreen(page, 'KWENDRIX VOCABULARY TRAINER', 'main menu after printing');
  });

  await step('a TSV file added from the computer becomes a list file', async () => {
    await page.setInputFiles('#add-files', {
      name: 'animals.tsv', mimeType: 'text/tab-separated-values',
      buffer: Buffer.from('K\u00e4fer\tbeetle\nHund\tdog\n', 'utf8'),
    });
    await page.waitForSelector('#import-dialog[open]');
    await page.fill('#import-name', 'DTIER!1.B1');
    await page.selectOption('#import-language', 'de');
    await page.click('#import-dialog button[value=ok]');
    await page.waitForFunction(() => { try { FS.stat('/kwendrix/DTIER!1.B1'); return true; } catch (e) { return false; } });
    const bytes = Buffer.from(await page.evaluate(() => Array.from(FS.readFile('/kwendrix/DTIER!1.B1'))));
    assert.equal(bytes.subarray(0, 5).toString('latin1'), 'KX09\x01', 'signature and German');
    const records = Buffer.concat([Buffer.from([5]), Buffer.from('K\x84fer', 'latin1'), Buffer.from([6]),
      Buffer.from('beetle', 'latin1'), Buffer.from([4]), Buffer.from('Hund', 'latin1'), Buffer.from([3]), Buffer.from('dog', 'latin1')]);
    assert.equal(bytes.subarray(bytes.length - records.length).toString('hex'), records.toString('hex'), 'the pairs');
    assert.deepEqual(await page.$$eval('#list-choice option', (options) => options.map((o) => o.value)),
      ['DBASIS!1.B1', 'DTIER!1.B1', 'DWEB!1.B1', 'EBASIS!1.B1', 'FBASIS!1.B1', 'PBASIS!1.B1', 'RBASIS!1.B1', 'SPAN!1.B1']);
  });

  await step('the archive holds the user\'s files and not the package\'s', async () => {
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#download-all')]);
    const zip = readFileSync(await download.path());
    // The names of the central directory, entry by entry.
    const names = [];
    for (let at = zip.indexOf(Buffer.from('PK\x01\x02', 'latin1')); at >= 0; at = zip.indexOf(Buffer.from('PK\x01\x02', 'latin1'), at + 46)) {
      names.push(zip.subarray(at + 46, at + 46 + zip.readUInt16LE(at + 28)).toString('utf8'));
    }
    assert.deepEqual(names.map((name) => name.toUpperCase()).sort(), ['DTIER!1.B1', 'DWEB!1.B1', 'KXCONFIG.DAT', 'TOTGOED.DAT']);
    const list = await page.evaluate(() => Array.from(FS.readFile('/kwendrix/DWEB!1.B1')));
    assert.ok(zip.includes(Buffer.from(list)), 'the list file is stored whole');
  });

  await step('no script errors on the page', () => {
    assert.deepEqual(pageErrors, []);
  });

  await step('the update takes the files picked as drive A:', async () => {
    const files = readdirSync(packageDir).map((name) => join(packageDir, name));
    await page.setInputFiles('#drive-a-files', files);
    await page.waitForFunction(() => document.getElementById('drive-a-state').textContent.includes('holds'));
    await page.click('#screen');
    await keys(page, 'a', 'y', 'a');
    // The sample lists are there already and are kept; then the new READ.ME.
    await waitForScreen(page, 'were not replaced', 'the update keeping the lists');
    await keys(page, 'Space');
    await waitForScreen(page, 'Press Enter to continue', 'the update showing READ.ME');
    await keys(page, 'Enter');
    await page.waitForFunction(() => document.body.dataset.synced === 'yes', null, { timeout: 10000 });
    assert.equal(await page.evaluate(() => document.body.dataset.ended), '0', 'the trainer ended with 0');
    await page.click('#start-again');
    await waitForStart(page);
    await waitForScreen(page, 'Select languagedriver', 'the setup after the update');
    const kept = await page.evaluate(() => FS.readdir('/kwendrix'));
    assert.ok(kept.includes('DWEB!1.B1') && !kept.some((name) => name.toUpperCase() === 'KXCONFIG.DAT'), kept.join(' '));
    assert.deepEqual(pageErrors, [], 'the end of the run raised no script error');
  });

  await step('a stop at every start can be mended from the page', async () => {
    await keys(page, '1', 'y', 'n', 'y', 'y', '2', '1', '1');   // the setup again, VGA
    await waitForScreen(page, 'KWENDRIX VOCABULARY TRAINER', 'main menu after the second setup');
    await page.evaluate(() => { FS.unlink('/kwendrix/RUSSISCH.VGA'); return syncStoredFiles(); });
    await page.reload();
    await page.waitForFunction(() => document.body.dataset.ended === '2', null, { timeout: 10000 });
    assert.match(await page.textContent('#status'), /Runtime error 2 at /);
    assert.ok((await page.$$eval('#list-choice option', (options) => options.map((o) => o.value))).includes('DWEB!1.B1'),
      'the lists can still be downloaded');
    await page.click('#restore-package');
    await waitForStart(page);
    await waitForScreen(page, 'KWENDRIX VOCABULARY TRAINER', 'main menu with the font file back');
  });

  // ---- The other main menu items, each on lists saved earlier in the test ----

  // The main menu's last item: no other screen shows it, so the action has ended when it is there.
  const mainMenu = 'Leave the program....';
  const listFile = async (name) => Buffer.from(await page.evaluate((path) => Array.from(FS.readFile(path)), `/kwendrix/${name}`));
  const counted = (...texts) => Buffer.concat(texts.map((text) => Buffer.concat([Buffer.from([text.length]), Buffer.from(text, 'latin1')])));
  const webHeader = Buffer.concat([Buffer.from('KX09\x01', 'latin1'), counted('Web words')]);

  // Picks a list in the list browser: the bar (between the arrows) is moved down to its row.
  async function chooseList(name, what) {
    await waitForScreen(page, `${name} `, what);
    const rows = await screenRows(page);
    const bar = rows.findIndex((row) => row.startsWith('\u2192 '));
    const wanted = rows.findIndex((row) => row.slice(2).startsWith(`${name} `));
    assert.ok(bar >= 0 && wanted >= bar, `the browser shows ${name} below the bar:\n${rows.join('\n')}`);
    for (let k = bar; k < wanted; k++) await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Enter');
  }

  // Answers the question on the screen: the lowest row holding a word of the pairs is the question.
  async function answerAny(pairsAsked, rightFor, what) {
    await waitForScreen(page, 'Your answer:', what);
    const rows = await screenRows(page);
    for (let r = rows.length - 1; r >= 0; r--) {
      const pair = pairsAsked.find(([foreign]) => rows[r].includes(foreign));
      if (pair) {
        await keys(page, `type:${rightFor(pair) ? pair[1] : 'wrong'}`, 'Enter');
        return pair;
      }
    }
    throw new Error(`${what}: no question on the screen:\n${rows.join('\n')}`);
  }

  await step('item E looks up a word of the list', async () => {
    await keys(page, 'e', '2');
    await chooseList('DWEB!1.B1', 'the browser of the look-up');
    await waitForScreen(page, 'Search the foreign words (F) or the translations (T)?', 'the look-up');
    await keys(page, 'f');
    await waitForScreen(page, 'Word to look up:', 'the look-up');
    await keys(page, 'type:Haus', 'Enter');
    await waitForScreen(page, 'Look up another word?', 'the word found');
    assert.ok((await screenRows(page)).some((row) => row.includes('Haus') && row.includes('house')), 'Haus = house is shown');
    await keys(page, 'n');
    await waitForScreen(page, mainMenu, 'main menu after the look-up');
  });

  await step('item 8 appends a pair to the list', async () => {
    await keys(page, '8', '2');
    await chooseList('DWEB!1.B1', 'the browser of the append');
    await waitForScreen(page, '4 Foreign word:', 'the append after the three pairs');
    await keys(page, 'type:Tisch', 'Enter', 'type:table', 'Enter');
    await waitForScreen(page, '5 Foreign word:', 'the fifth pair');
    await keys(page, 'Enter');
    await waitForScreen(page, mainMenu, 'main menu after the append');
    assert.equal((await listFile('DWEB!1.B1')).toString('hex'), Buffer.concat([webHeader,
      counted('M\x84dchen', 'girl', 'T\x81r', 'door', 'Haus', 'house', 'Tisch', 'table')]).toString('hex'));
  });

  await step('item 2 goes through the list and changes one pair', async () => {
    await keys(page, '2', '2');
    await chooseList('DWEB!1.B1', 'the browser of the edit');
    await waitForScreen(page, '1 M\u00e4dchen, girl', 'the first pair');
    await waitForScreen(page, 'Change this pair?', 'the edit question');
    await keys(page, 'n');
    await waitForScreen(page, '2 T\u00fcr, door', 'the second pair');
    await keys(page, 'n');
    await waitForScreen(page, '3 Haus, house', 'the third pair');
    await keys(page, 'y');
    await waitForScreen(page, 'Foreign word:', 'the pair retyped');
    await keys(page, 'type:Haus', 'Enter');
    await waitForScreen(page, 'Translation:', 'the pair retyped');
    await keys(page, 'type:home', 'Enter');
    await waitForScreen(page, '4 Tisch, table', 'the fourth pair');
    await keys(page, 'n');
    await waitForScreen(page, mainMenu, 'main menu after the edit');
    assert.equal((await listFile('DWEB!1.B1')).toString('hex'), Buffer.concat([webHeader,
      counted('M\x84dchen', 'girl', 'T\x81r', 'door', 'Haus', 'home', 'Tisch', 'table')]).toString('hex'));
  });

  await step('item 3 finds a pair by its foreign word and changes it', async () => {
    await keys(page, '3', '2');
    await chooseList('DWEB!1.B1', 'the browser of the search');
    await waitForScreen(page, 'Search the foreign words (F) or the translations (T)?', 'the search');
    await keys(page, 'f');
    await waitForScreen(page, 'Search for:', 'the search');
    await keys(page, 'type:Tisch', 'Enter');
    await waitForScreen(page, 'Tisch, table', 'the pair found');
    await keys(page, 'type:Tische', 'Enter');
    await waitForScreen(page, 'Translation:', 'the pair retyped');
    await keys(page, 'type:tables', 'Enter');
    await waitForScreen(page, 'Search again?', 'the pair changed');
    await keys(page, 'n');
    await waitForScreen(page, mainMenu, 'main menu after the search');
    assert.equal((await listFile('DWEB!1.B1')).toString('hex'), Buffer.concat([webHeader,
      counted('M\x84dchen', 'girl', 'T\x81r', 'door', 'Haus', 'home', 'Tische', 'tables')]).toString('hex'));
  });

  await step('item 7 merges two lists into a new one', async () => {
    await keys(page, '7', '2');
    await waitForScreen(page, 'Choose list 1 to merge', 'the merge');
    await chooseList('DWEB!1.B1', 'the first list of the merge');
    await waitForScreen(page, 'Choose list 2 to merge', 'the merge');
    await chooseList('DTIER!1.B1', 'the second list of the merge');
    await waitForScreen(page, 'Merge another list?', 'the merge');
    await keys(page, 'n');
    await waitForScreen(page, 'Name the merged list.', 'the merged list named');
    await waitForScreen(page, 'Build the file name', 'the merged list named');
    await keys(page, 'n', 'type:DMIX!1.B1', 'Enter');
    await waitForScreen(page, 'Description:', 'the merged list described');
    await keys(page, 'type:Mixed', 'Enter');
    await waitForScreen(page, mainMenu, 'main menu after the merge');
    assert.equal((await listFile('DMIX!1.B1')).toString('hex'), Buffer.concat([Buffer.from('KX09\x01', 'latin1'),
      counted('Mixed', 'M\x84dchen', 'girl', 'T\x81r', 'door', 'Haus', 'home', 'Tische', 'tables',
        'K\x84fer', 'beetle', 'Hund', 'dog')]).toString('hex'));
  });

  await step('item 6 imports an old list', async () => {
    await page.evaluate(() => FS.writeFile('/kwendrix/DKERN^12.B2', new Uint8Array([4, 72, 97, 117, 115, 5, 104, 111, 117, 115, 101,
      3, 83, 101, 101, 4, 108, 97, 107, 101])));
    await keys(page, '6');
    await waitForScreen(page, 'Word list of version 7.x/8.x', 'the versions of the import');
    await keys(page, '6');
    await waitForScreen(page, 'German', 'the language of the import');
    await keys(page, '2');
    await waitForScreen(page, 'Book (extension part, at most 2 characters):', 'the book');
    await keys(page, 'type:2', 'Enter');
    await waitForScreen(page, 'Lesson (first name part):', 'the lesson');
    await keys(page, 'type:KERN', 'Enter');
    await waitForScreen(page, 'Part (second name part):', 'the part');
    await keys(page, 'type:12', 'Enter');
    await waitForScreen(page, mainMenu, 'main menu after the import');
    const bytes = await listFile('DKERN!12.B2');
    assert.equal(bytes.subarray(0, 5).toString('latin1'), 'KX09\x01', 'signature and German');
    const records = counted('Haus', 'house', 'See', 'lake');
    assert.equal(bytes.subarray(bytes.length - records.length).toString('hex'), records.toString('hex'), 'the pairs');
  });

  const animals = [['K\u00e4fer', 'beetle'], ['Hund', 'dog']];
  await step('item C: one pass, and its wrong answer saved as a list', async () => {
    await keys(page, 'c', '2');
    await chooseList('DTIER!1.B1', 'the browser of the single pass');
    await keys(page, '2');
    for (let k = 0; k < animals.length; k++) {
      await answerAny(animals, ([foreign]) => foreign === 'Hund', `question ${k + 1} of the pass`);
    }
    await waitForScreen(page, 'Save the wrongly answered pairs as a new list?', 'the end of the pass');
    await keys(page, 'y');
    await waitForScreen(page, 'Build the file name', 'the list of wrong answers named');
    await keys(page, 'n', 'type:DWRONG!1.B1', 'Enter');
    await waitForScreen(page, 'Description:', 'the list of wrong answers described');
    await keys(page, 'type:Wrong', 'Enter');
    await waitForScreen(page, 'Practise again?', 'the end of the pass');
    await keys(page, 'n');
    await waitForScreen(page, mainMenu, 'main menu after the pass');
    assert.equal((await listFile('DWRONG!1.B1')).toString('hex'), Buffer.concat([Buffer.from('KX09\x01', 'latin1'),
      counted('Wrong', 'K\x84fer', 'beetle')]).toString('hex'));
  });

  await step('item B drills the list until every pair is right', async () => {
    await keys(page, 'b', '2');
    await chooseList('DTIER!1.B1', 'the browser of the drill');
    await keys(page, '2');
    for (let k = 0; k < animals.length; k++) {
      await answerAny(animals, () => true, `question ${k + 1} of the drill`);
    }
    await waitForScreen(page, '2 questions were needed for 2 pairs.', 'the end of the drill');
    await waitForScreen(page, 'Practise again?', 'the end of the drill');
    await keys(page, 'n');
    await waitForScreen(page, mainMenu, 'main menu after the drill');
  });

  await step('item D: a word guessed letter by letter', async () => {
    await keys(page, 'd', '2');
    await chooseList('DTIER!1.B1', 'the browser of the game');
    await waitForScreen(page, 'Foreign word-Translation', 'the direction of the game');
    await keys(page, '2');
    await waitForScreen(page, 'Show the other side as a hint?', 'the hint question');
    await keys(page, 'y');
    await waitForScreen(page, 'How many words', 'number of words');
    await keys(page, 'type:1', 'Enter');
    await waitForScreen(page, 'Tries left: 11', 'the game');
    const rows = await screenRows(page);
    const [foreign, translation] = animals.find(([word]) => rows.some((row) => row.trimEnd() === word));
    const letters = [...new Set(translation)];
    await keys(page, ...letters.slice(0, -1));
    const shown = [...translation].map((c) => (letters.slice(0, -1).includes(c) ? c.toUpperCase() : '.')).join('');
    await waitForScreen(page, shown, `the letters of ${translation} for ${foreign}`);
    await waitForScreen(page, `Letters tried: ${letters.slice(0, -1).join('').toUpperCase()}`, 'the letters tried');
    await keys(page, letters[letters.length - 1]);
    await waitForScreen(page, mainMenu, 'main menu after the game');
  });

  await step('item 5 asks the settings again and writes them', async () => {
    const before = await listFile('kxconfig.dat');
    const colourByte = 1 + before[0];   // after the counted name of the language driver
    assert.equal(before[colourByte], 1, 'a colour screen before');
    // The status line's background, left of its centred text.
    const statusPixel = () => page.evaluate(() => Array.from(
      document.getElementById('screen').getContext('2d').getImageData(0, 24 * 16, 1, 1).data.slice(0, 3)));
    const [red, green, blue] = await statusPixel();
    assert.ok(blue > red && blue > green, `the status line is blue: ${[red, green, blue]}`);
    await keys(page, '5');
    await waitForScreen(page, 'Select languagedriver', 'the settings');
    await keys(page, '1', 'n', 'n', 'y', 'y', '2', '1', '1');   // as before, but a monochrome screen
    await waitForScreen(page, mainMenu, 'main menu after the settings');
    const expected = Buffer.from(before);
    expected[colourByte] = 0;
    assert.equal((await listFile('kxconfig.dat')).toString('hex'), expected.toString('hex'));
    const grey = await statusPixel();
    assert.ok(grey[0] > 0 && grey.every((value) => value === grey[0]), `the status line is light grey at once: ${grey}`);
  });

  await step('no script errors in the other items', () => {
    assert.deepEqual(pageErrors, []);
  });
} catch (error) {
  // reported by step
} finally {
  await browser.close();
  server.close();
}
if (failures.length > 0) {
  console.log(`${failures.length} failed: ${failures.join('; ')}`);
  process.exit(1);
}
console.log('all passed');
