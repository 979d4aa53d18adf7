// The trainer's web page in a real browser (headless Chromium driven by playwright-core): the
// first-start setup, a German list typed with Ctrl+A and a dead key, a marked test answered
// right and wrong, a reload that finds the list and the totals, the review of item G kept across
// a reload, the TSV export's bytes, the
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
// Then the page in other browsers' shoes, each in a context of its own: the screen's size on a
// phone and at 125 % and 150 % display scaling; two tabs at once (one trainer, handed over,
// nothing of either lost, the question before leaving typed pairs); a storage that refuses the
// save; a browser without IndexedDB; the keys after clicks, paste and copy; the import dialog's
// language, name, description and messages; the icon and the manifest; and what a screen
// reader is given.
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

const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
  '.svg': 'image/svg+xml', '.png': 'image/png', '.webmanifest': 'application/manifest+json' };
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

// Waits for a question that has not been answered yet: the cursor stands after "Your answer:"
// with nothing typed (the answered question before it may still be on the screen).
async function waitForQuestion(page, what) {
  try {
    await page.waitForFunction(() => {
      const text = document.getElementById('screen-text');
      const row = text.children[Number(text.dataset.cursorRow) - 1];
      return row && row.textContent.trimEnd() === 'Your answer:';
    }, null, { timeout: 10000 });
  } catch (error) {
    throw new Error(`${what}: no question waits for its answer; the screen was:\n${(await screenRows(page)).map((r) => r.trimEnd()).join('\n')}`);
  }
}

async function waitForStart(page) {
  await page.waitForFunction(() => document.body.dataset.startMs, null, { timeout: 15000 });
  return Number(await page.evaluate(() => document.body.dataset.startMs));
}

// The setup of a first start: English; colour, no keyboard help, browse by description, dead
// keys; VGA; LPT1; the driver.
const setupKeys = ['1', 'y', 'n', 'y', 'y', '2', '1', '1'];
// The main menu's last item: no other screen shows it, so the action has ended when it is there.
const mainMenu = 'Leave the program....';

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
    await keys(page, ...setupKeys);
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
    await waitForQuestion(page, `question ${number}`);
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

  await step('item G reviews the pairs the learner has not met, and the page keeps what it learned', async () => {
    // The marked test asked the translations; the other direction is new in all three pairs.
    const reviewList = async (what) => {
      await keys(page, 'g', '2');
      await chooseList('DWEB!1.B1', what);
      await waitForScreen(page, 'Pairs due now:', what);
      await keys(page, 'Enter');
      await waitForScreen(page, 'Translation-Foreign word', `${what}: the direction`);
      await keys(page, '1');
    };
    await reviewList('the review');
    for (let n = 1; ; n++) {
      await page.waitForFunction(() => {
        const text = document.getElementById('screen-text');
        const row = text.children[Number(text.dataset.cursorRow) - 1];
        return (row && row.textContent.trimEnd() === 'Your answer:') || text.textContent.includes('Review done:');
      }, null, { timeout: 10000 });
      if ((await screenRows(page)).some((row) => row.startsWith('Review done:'))) break;
      assert.ok(n <= 6, 'three new pairs, each wrong one asked once more');
      const rows = await screenRows(page);
      const house = rows.filter((row) => /^\d+ /.test(row)).pop().includes('house');
      await keys(page, `type:${house ? 'Haus' : 'x'}`, 'Enter');
    }
    await waitForScreen(page, 'Review done: 5 answered, 1 right, 0 nearly right', 'the review\'s count');
    await keys(page, 'Enter');
    await waitForScreen(page, 'Back to the main menu', 'the overview after the review');
    await keys(page, '5');
    await waitForScreen(page, mainMenu, 'main menu after the review');
    // After a reload every pair of that direction is known: none new, none due before tomorrow.
    await page.reload();
    await waitForStart(page);
    await waitForScreen(page, 'KWENDRIX VOCABULARY TRAINER', 'main menu after the reload');
    await reviewList('the review after the reload');
    await waitForScreen(page, 'Nothing is due now and no new pairs are left for today.', 'the review after the reload');
    await keys(page, 'Enter', '5');
    await waitForScreen(page, mainMenu, 'main menu after the second review');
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
    assert.deepEqual(names.map((name) => name.toUpperCase()).sort(), ['DTIER!1.B1', 'DWEB!1.B1', 'KXCONFIG.DAT', 'KXREVIEW.DAT', 'TOTGOED.DAT']);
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
    await keys(page, ...setupKeys);   // the setup again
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

  const listFile = async (name) => Buffer.from(await page.evaluate((path) => Array.from(FS.readFile(path)), `/kwendrix/${name}`));
  const counted = (...texts) => Buffer.concat(texts.map((text) => Buffer.concat([Buffer.from([text.length]), Buffer.from(text, 'latin1')])));
  const webHeader = Buffer.concat([Buffer.from('KX09\x01', 'latin1'), counted('Web words')]);

  // Picks a list in the list browser: the bar (between the arrows) is moved down to its row.
  async function chooseList(name, what, on = page) {
    await waitForScreen(on, `${name} `, what);
    const rows = await screenRows(on);
    const bar = rows.findIndex((row) => row.startsWith('\u2192 '));
    const wanted = rows.findIndex((row) => row.slice(2).startsWith(`${name} `));
    assert.ok(bar >= 0 && wanted >= bar, `the browser shows ${name} below the bar:\n${rows.join('\n')}`);
    for (let k = bar; k < wanted; k++) await on.keyboard.press('ArrowDown');
    await on.keyboard.press('Enter');
  }

  // Answers the question on the screen: the lowest row holding a word of the pairs is the question.
  async function answerAny(pairsAsked, rightFor, what, on = page) {
    await waitForQuestion(on, what);
    const rows = await screenRows(on);
    for (let r = rows.length - 1; r >= 0; r--) {
      const pair = pairsAsked.find(([foreign]) => rows[r].includes(foreign));
      if (pair) {
        await keys(on, `type:${rightFor(pair) ? pair[1] : 'wrong'}`, 'Enter');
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

  // ---- Other browsers, other screens ----

  // A page of its own context (its own storage) that has started the trainer; its script
  // errors count with the others.
  async function startedPage(options, what) {
    const own = await browser.newContext({ viewport: { width: 1300, height: 900 }, acceptDownloads: true, ...options });
    const started = await own.newPage();
    started.on('pageerror', (error) => pageErrors.push(`${what}: ${error.message}`));
    await started.goto(url);
    await waitForStart(started);
    return started;
  }

  async function setUp(on, what) {
    await waitForScreen(on, 'Select languagedriver', what);
    await keys(on, ...setupKeys);
    await waitForScreen(on, mainMenu, what);
  }

  // The canvas's place and size on the page, its backing pixels and the room the page has.
  const screenBox = (on) => on.evaluate(() => {
    const canvas = document.getElementById('screen');
    const box = canvas.getBoundingClientRect();
    const main = document.querySelector('main'), padding = getComputedStyle(main);
    return { left: box.left, right: box.right, width: box.width, height: box.height, pixelsWide: canvas.width,
      pixelsHigh: canvas.height, ratio: devicePixelRatio, pageWidth: document.documentElement.clientWidth,
      pageHeight: innerHeight, overflow: document.documentElement.scrollWidth > document.documentElement.clientWidth,
      roomWidth: main.clientWidth - parseFloat(padding.paddingLeft) - parseFloat(padding.paddingRight) };
  });

  await step('on a phone the screen fills the width, centred, with a pixel of its canvas per device pixel', async () => {
    const phone = await startedPage({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true }, 'phone');
    await waitForScreen(phone, 'Select languagedriver', 'the setup on a phone');
    const box = await screenBox(phone);
    assert.ok(box.left >= 0 && box.right <= box.pageWidth && !box.overflow, `the screen is on the page: ${JSON.stringify(box)}`);
    assert.ok(Math.abs(box.left - (box.pageWidth - box.right)) <= 1, `centred: ${JSON.stringify(box)}`);
    assert.ok(box.width >= box.pageWidth - 30, `the screen takes the width there is: ${JSON.stringify(box)}`);
    assert.ok(Math.abs(box.width / box.height - 640 / 400) < 0.01, `the screen keeps its shape: ${JSON.stringify(box)}`);
    assert.equal(box.pixelsWide, Math.round(box.width * box.ratio), 'canvas pixels across: one per device pixel');
    assert.equal(box.pixelsHigh, Math.round(box.height * box.ratio), 'canvas pixels down: one per device pixel');
    await phone.screenshot({ path: join(site, '..', 'page-phone.png') });
    await phone.context().close();
  });

  for (const ratio of [1.25, 1.5]) {
    await step(`at ${ratio * 100} % display scaling each PC pixel is the most whole device pixels that fit`, async () => {
      const scaled = await startedPage({ deviceScaleFactor: ratio }, `${ratio * 100} %`);
      await waitForScreen(scaled, 'Select languagedriver', 'the setup, scaled');
      const box = await screenBox(scaled);
      const scale = box.pixelsWide / 640;
      assert.ok(Number.isInteger(scale) && scale >= 1 && box.pixelsHigh === 400 * scale, `whole device pixels: ${JSON.stringify(box)}`);
      assert.equal(box.pixelsWide, Math.round(box.width * ratio), 'one canvas pixel per device pixel');
      assert.ok((scale + 1) * 640 / ratio > box.roomWidth || (scale + 1) * 400 / ratio > box.pageHeight,
        `a scale of ${scale + 1} would fit too: ${JSON.stringify(box)}`);
      assert.ok(box.left >= 0 && box.right <= box.pageWidth && Math.abs(box.left - (box.pageWidth - box.right)) <= 1,
        `centred on the page: ${JSON.stringify(box)}`);
      // Every stroke of the setup's first row is a whole number of PC pixels wide and high.
      const runs = await scaled.evaluate((size) => {
        const image = document.getElementById('screen').getContext('2d').getImageData(0, 0, 640 * size, 16 * size).data;
        const lengths = [];
        for (let y = 0; y < 16 * size; y += size) {
          let run = 1;
          for (let x = 1; x < 640 * size; x++) {
            const same = image[(y * 640 * size + x) * 4] === image[(y * 640 * size + x - 1) * 4];
            if (same) run++;
            else { lengths.push(run); run = 1; }
          }
        }
        return lengths;
      }, scale);
      assert.ok(runs.length > 20 && runs.every((length) => length % scale === 0), `uneven strokes: ${runs.filter((l) => l % scale)}`);
      if (ratio === 1.25) await scaled.screenshot({ path: join(site, '..', 'page-125.png') });
      await scaled.context().close();
    });
  }

  await step('two tabs: one trainer, taken over only when nothing typed is lost; both reloaded, every file and the summed totals are there', async () => {
    const tabA = await startedPage({}, 'tab A');
    const tabs = tabA.context();
    await setUp(tabA, 'the setup in tab A');
    // A types a pair of a new list: leaving now asks first.
    await keys(tabA, '1', '2');
    await waitForScreen(tabA, 'Foreign word:', 'a new list in tab A');
    await keys(tabA, 'type:Hund', 'Enter', 'type:dog', 'Enter');
    await waitForScreen(tabA, '2 Foreign word:', 'the second pair in tab A');
    const asked = [];
    tabA.on('dialog', (dialog) => { asked.push(dialog.type()); dialog.dismiss(); });
    await tabA.evaluate(() => { location.reload(); });
    for (let wait = 0; asked.length === 0 && wait < 50; wait++) await tabA.waitForTimeout(100);
    assert.deepEqual(asked, ['beforeunload'], 'leaving with a typed pair asks first');
    await waitForScreen(tabA, '2 Foreign word:', 'tab A stayed');

    // B waits for the trainer; A will not hand it over with a typed pair not saved.
    const tabB = await tabs.newPage();
    tabB.on('pageerror', (error) => pageErrors.push(`tab B: ${error.message}`));
    tabB.on('dialog', (dialog) => { asked.push(`tab B ${dialog.type()}`); dialog.accept(); });
    await tabB.goto(url);
    await tabB.waitForSelector('#tab-notice:not([hidden])');
    assert.match(await tabB.textContent('#tab-notice'), /open in another tab/);
    assert.equal(await tabB.evaluate(() => document.body.dataset.startMs), undefined, 'tab B has not started a trainer');
    await tabB.click('#use-here');
    await tabB.waitForFunction(() => document.getElementById('tab-notice-text').textContent.includes('not saved yet'));

    // A saves the list and counts one answer; then B takes the trainer over and counts one more.
    await keys(tabA, 'Enter');
    await waitForScreen(tabA, 'Build the file name', 'the name in tab A');
    await keys(tabA, 'n', 'type:DTAB!1.B1', 'Enter', 'type:Tabs', 'Enter');
    await waitForScreen(tabA, mainMenu, 'main menu after saving in tab A');
    const practise = async (on, questions, what) => {
      await keys(on, '4', '2');
      await chooseList('DTAB!1.B1', what, on);
      await keys(on, '2');
      await waitForScreen(on, 'How many words', what);
      await keys(on, 'type:1', 'Enter');
      await answerAny([['Hund', 'dog']], () => true, what, on);
      await waitForScreen(on, `All practice so far: ${questions} right out of ${questions} questions`, what);
      await keys(on, 'n');
      await waitForScreen(on, mainMenu, what);
    };
    await practise(tabA, 1, 'the test in tab A');
    await tabB.click('#use-here');
    await tabA.waitForFunction(() => document.body.dataset.handedOver === 'yes');
    assert.match(await tabA.textContent('#tab-notice'), /now open in another tab/);
    await waitForStart(tabB);
    await waitForScreen(tabB, mainMenu, 'tab B after the hand-over');
    // A file another writer stored meanwhile, which B never read: B's stores leave it alone.
    await tabB.evaluate(() => new Promise((done) => {
      const opened = indexedDB.open('/kwendrix');
      opened.onsuccess = () => {
        const transaction = opened.result.transaction(['FILE_DATA'], 'readwrite');
        transaction.objectStore('FILE_DATA').put({ timestamp: new Date(), mode: 0o100666, contents: new Uint8Array([75, 88, 48, 57, 1, 0]) },
          '/kwendrix/DOTHER!1.B1');
        transaction.oncomplete = () => { opened.result.close(); done(); };
      };
    }));
    await practise(tabB, 2, 'the test in tab B');

    // Both reloaded: A waits for B, then runs once B has gone; the list and both answers are there.
    await tabA.reload();
    await tabA.waitForSelector('#tab-notice:not([hidden])');
    await tabB.reload();
    await waitForStart(tabA);
    await tabB.waitForSelector('#tab-notice:not([hidden])');
    await waitForScreen(tabA, mainMenu, 'tab A after both reloads');
    await practise(tabA, 3, 'the test in tab A after both reloads');
    assert.ok(await tabA.evaluate(() => exists('/kwendrix/DOTHER!1.B1')), 'the other writer\'s file is kept');
    assert.deepEqual(asked, ['beforeunload'], 'no other leave question');
    await tabs.close();
  });

  await step('a save the browser\'s storage refuses fails as on a full disk; the list can be downloaded at once', async () => {
    // The browser refuses as its quota does: the store's transaction aborts with a
    // QuotaExceededError. (The DevTools protocol's quota override has no effect in this headless
    // Chromium, so the refusal is brought about at the same place by hand.)
    const own = await browser.newContext({ viewport: { width: 1300, height: 900 }, acceptDownloads: true });
    await own.addInitScript(() => {
      window.storageRefuses = false;
      const open = IDBDatabase.prototype.transaction;
      IDBDatabase.prototype.transaction = function (...args) {
        const made = open.apply(this, args);
        if (window.storageRefuses && args[1] === 'readwrite') {
          Object.defineProperty(made, 'error', { get: () => new DOMException('Quota exceeded', 'QuotaExceededError') });
          queueMicrotask(() => made.abort());
        }
        return made;
      };
    });
    const full = await own.newPage();
    full.on('pageerror', (error) => pageErrors.push(`full storage: ${error.message}`));
    await full.goto(url);
    await waitForStart(full);
    await setUp(full, 'the setup before the storage is full');
    await full.evaluate(() => { window.storageRefuses = true; });
    await keys(full, '1', '2');
    await waitForScreen(full, 'Foreign word:', 'a new list');
    await keys(full, 'type:Katze', 'Enter', 'type:cat', 'Enter', 'Enter');
    await waitForScreen(full, 'Build the file name', 'the name');
    await keys(full, 'n', 'type:DVOLL!1.B1', 'Enter', 'type:Full', 'Enter');
    // No wait without end at the description, no main menu as if saved: the failure, and the list
    // offered for download.
    await full.waitForSelector('#download-refused', { timeout: 10000 });
    // The refusal reaches the trainer as a full disk, and it says so.
    await waitForScreen(full, 'Disk full: a save needs room for a second copy. Free space or use a new name.', 'the failed save');
    await waitForScreen(full, 'Press a key.', 'the request for a key after it');
    assert.ok(!(await screenRows(full)).some((row) => row.includes(mainMenu)), 'the save did not count as done');
    const [refused] = await Promise.all([full.waitForEvent('download'), full.click('#download-refused')]);
    assert.equal(refused.suggestedFilename(), 'DVOLL!1.B1');
    assert.equal(readFileSync(await refused.path()).toString('hex'), Buffer.concat([Buffer.from('KX09\x01', 'latin1'),
      Buffer.from([4]), Buffer.from('Full'), Buffer.from([5]), Buffer.from('Katze'), Buffer.from([3]), Buffer.from('cat')]).toString('hex'));
    // Room again: the name asked again takes the save, and it is kept.
    await full.evaluate(() => { window.storageRefuses = false; });
    await full.click('#screen');
    await keys(full, 'Enter');
    await waitForScreen(full, 'Build the file name', 'the name asked again');
    await keys(full, 'n', 'type:DVOLL!1.B1', 'Enter');
    await waitForScreen(full, mainMenu, 'main menu after the second save');
    await full.reload();
    await waitForStart(full);
    await waitForScreen(full, mainMenu, 'main menu after the reload');
    assert.ok(await full.evaluate(() => FS.readdir('/kwendrix').includes('DVOLL!1.B1')), 'the list is kept');
    await own.close();
  });

  await step('without IndexedDB the page says so before anything is saved', async () => {
    const own = await browser.newContext({ viewport: { width: 1300, height: 900 } });
    await own.addInitScript(() => Object.defineProperty(window, 'indexedDB', { get: () => undefined }));
    const bare = await own.newPage();
    bare.on('pageerror', (error) => pageErrors.push(`no IndexedDB: ${error.message}`));
    await bare.goto(url);
    await waitForStart(bare);
    await waitForScreen(bare, 'Select languagedriver', 'the setup without IndexedDB');
    assert.ok(await bare.isVisible('#store-notice'), 'the notice is shown');
    assert.match(await bare.textContent('#store-notice'), /keeps no files/);
    await own.close();
  });

  await step('page buttons give the keyboard back to the screen; F6 reaches them; paste types, copy takes the screen', async () => {
    const downloads = [];
    page.on('download', (download) => downloads.push(download.suggestedFilename()));
    await page.selectOption('#list-choice', 'DWEB!1.B1');
    await page.click('#download-list');
    for (let wait = 0; downloads.length === 0 && wait < 50; wait++) await page.waitForTimeout(100);
    await keys(page, 'Enter');
    await waitForScreen(page, 'Other language', 'the language menu after the button');
    await keys(page, 'Space', '2');
    assert.deepEqual(downloads, ['DWEB!1.B1'], 'Enter and Space went to the screen, not to the button again');
    await waitForScreen(page, 'Foreign word:', 'a new list');
    // Composed text after a click on the page's background.
    await page.mouse.click(5, 5);
    await page.keyboard.insertText('\u00e9');
    await waitForScreen(page, 'Foreign word: \u00e9', 'composed text after a click on the background');
    // Paste: Shift+Insert and Ctrl+Shift+V type the text; a character without a byte is left out.
    await page.context().grantPermissions(['clipboard-read', 'clipboard-write']);
    await page.evaluate(() => navigator.clipboard.writeText('Katze'));
    await page.keyboard.press('Shift+Insert');
    await waitForScreen(page, 'Foreign word: \u00e9Katze', 'pasted with Shift+Insert');
    await page.evaluate(() => navigator.clipboard.writeText('T\u00fcr\u65e5\nx'));
    await page.keyboard.press('Control+Shift+KeyV');
    await waitForScreen(page, 'Foreign word: \u00e9KatzeT\u00fcr ', 'pasted with Ctrl+Shift+V');
    await page.evaluate(() => navigator.clipboard.writeText(''));
    await page.keyboard.press('Control+Insert');
    const copied = await page.evaluate(() => navigator.clipboard.readText());
    assert.ok(copied.includes('1 Foreign word: \u00e9KatzeT\u00fcr\n'), `the screen's text copied: ${copied}`);
    // F6 goes to the page's first button, Tab on; a button pressed with the keyboard gives the keys back.
    await page.keyboard.press('F6');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'add-files-button');
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'list-choice');
    await page.keyboard.press('F6');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'key-input', 'F6 goes back to the screen');
    await keys(page, 'F6', 'Tab');
    await keys(page, 'Tab', 'Enter');
    for (let wait = 0; downloads.length === 1 && wait < 50; wait++) await page.waitForTimeout(100);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'key-input');
    await keys(page, 'End', 'y');
    await waitForScreen(page, mainMenu, 'main menu after stopping');
  });

  // Messages of the page's own dialogs (alert, confirm), answered with OK.
  const pageDialogs = [];
  page.on('dialog', (dialog) => { pageDialogs.push(dialog.message()); dialog.accept(); });
  const nextDialog = async (count) => {
    for (let wait = 0; pageDialogs.length < count && wait < 100; wait++) await page.waitForTimeout(100);
    assert.equal(pageDialogs.length, count, 'a message of the page');
    return pageDialogs[count - 1];
  };
  const fileThere = (name) => page.waitForFunction((path) => exists(path), `/kwendrix/${name}`);

  await step('a text that does not say its language: asked, the name follows it, the file\'s name describes the list', async () => {
    await page.setInputFiles('#add-files', { name: 'Tiere.tsv', mimeType: 'text/tab-separated-values', buffer: Buffer.from('Maus\tmouse\n') });
    await page.waitForSelector('#import-dialog[open]');
    assert.equal(await page.inputValue('#import-language'), '', 'no language is chosen for the user');
    await page.click('#import-dialog button[value=ok]');
    assert.ok(await page.isVisible('#import-dialog[open]'), 'no import without a language');
    await page.selectOption('#import-language', 'de');
    assert.equal(await page.inputValue('#import-name'), 'DTIERE!1.B1', 'the name starts as German lists do');
    assert.equal(await page.inputValue('#import-description'), 'Tiere');
    await page.click('#import-dialog button[value=ok]');
    await fileThere('DTIERE!1.B1');
    assert.equal((await listFile('DTIERE!1.B1')).toString('hex'),
      Buffer.concat([Buffer.from('KX09\x01', 'latin1'), counted('Tiere', 'Maus', 'mouse')]).toString('hex'));
  });

  await step('an empty text is refused in words about that file', async () => {
    await page.setInputFiles('#add-files', { name: 'leer.tsv', mimeType: 'text/tab-separated-values', buffer: Buffer.alloc(0) });
    const said = await nextDialog(1);
    assert.match(said, /^leer\.tsv is empty/);
    assert.doesNotMatch(said, /--language|input\.txt|Usage/);
    assert.ok(!(await page.isVisible('#import-dialog[open]')), 'no import dialog');
  });

  await step('a list file whose name has no PC spelling gets one the trainer shows and opens, and the page says which', async () => {
    await page.setInputFiles('#add-files', { name: '\u65e5\u672c\u8a9e.B1', mimeType: 'application/octet-stream',
      buffer: Buffer.concat([Buffer.from('KX09\x01', 'latin1'), counted('Japanese', 'Hund', 'dog')]) });
    await page.waitForFunction(() => document.getElementById('status').textContent.includes('\u65e5\u672c\u8a9e.B1 as '));
    const named = /as (\S+):/.exec(await page.textContent('#status'))[1];
    assert.match(named, /^[A-Z0-9!]+\.B1$/, 'a name of the trainer\'s scheme');
    await page.waitForFunction((name) => [...document.querySelectorAll('#list-choice option')].some((o) => o.value === name), named);
    await page.click('#screen');
    await keys(page, '4', '2');
    await chooseList(named, 'the renamed list in the browser');
    await keys(page, '2');
    await waitForScreen(page, 'How many words', 'the renamed list opened');
    await keys(page, 'type:1', 'Enter');
    await answerAny([['Hund', 'dog']], () => true, 'the question of the renamed list');
    await waitForScreen(page, 'Right!', 'the answer');
    await keys(page, 'n');
    await waitForScreen(page, mainMenu, 'main menu after the renamed list');
  });

  await step('the lines of a text that cannot be used are told once per cause, and the rest imported', async () => {
    const lines = ['# language: de'];
    for (let k = 0; k < 30; k++) lines.push('x'.repeat(90 + k) + '\tlong');
    lines.push('Maus\tmouse');
    await page.setInputFiles('#add-files', { name: 'lang.tsv', mimeType: 'text/tab-separated-values', buffer: Buffer.from(lines.join('\n') + '\n') });
    await page.waitForSelector('#import-dialog[open]');
    assert.equal(await page.inputValue('#import-name'), 'DLANG!1.B1', 'the name of the language the text names');
    await page.click('#import-dialog button[value=ok]');
    const asked = await nextDialog(2);
    const causeLines = asked.split('\n').filter((line) => /^line \d+:/.test(line));
    assert.equal(causeLines.length, 1, `one line per cause:\n${asked}`);
    assert.match(causeLines[0], /^line 2: .*80.*\(and 29 more lines like it\)$/);
    await fileThere('DLANG!1.B1');
    const list = await listFile('DLANG!1.B1');
    assert.equal(list.subarray(list.length - 11).toString('latin1'), '\x04Maus\x05mouse', 'the usable line imported');
  });

  await step('the tab\'s icon is the K of the screen font; the manifest names the page and its icons', async () => {
    const iconHref = await page.evaluate(() => document.querySelector('link[rel=icon]').href);
    assert.ok(!iconHref.startsWith('data:'), `the icon: ${iconHref}`);
    const font = readFileSync(join(site, 'cp437-8x16.bin'));
    const glyph = [...font.subarray(0x4B * 16, 0x4B * 16 + 16)];
    const manifest = await page.evaluate(async () => (await fetch(document.querySelector('link[rel=manifest]').href)).json());
    assert.equal(manifest.display, 'standalone');
    assert.ok(manifest.name.includes('Kwendrix') && manifest.start_url, JSON.stringify(manifest));
    const sizes = manifest.icons.filter((icon) => icon.type === 'image/png').map((icon) => icon.sizes).sort();
    assert.deepEqual(sizes, ['192x192', '512x512']);
    for (const icon of [{ src: iconHref, sizes: '160x160' }, ...manifest.icons.filter((each) => each.type === 'image/png')]) {
      const [width] = icon.sizes.split('x').map(Number);
      // The icon's yellow pixels, row by row.
      const lit = await page.evaluate(async ({ src, width }) => {
        const image = new Image();
        image.src = new URL(src, location.href).href;
        await image.decode();
        const canvas = Object.assign(document.createElement('canvas'), { width, height: width });
        const context = canvas.getContext('2d');
        context.drawImage(image, 0, 0, width, width);
        const data = context.getImageData(0, 0, width, width).data;
        const rows = [];
        for (let y = 0; y < width; y++) {
          let row = '';
          for (let x = 0; x < width; x++) row += data[(y * width + x) * 4] > 200 && data[(y * width + x) * 4 + 2] < 150 ? '#' : '.';
          rows.push(row);
        }
        return { rows, natural: image.naturalWidth };
      }, { src: icon.src, width });
      if (icon.src.endsWith('.png')) assert.equal(lit.natural, width, `${icon.src} is ${icon.sizes}`);
      // The glyph's set pixels, scaled to the lit pixels' box, are the lit pixels.
      const glyphRows = glyph.map((bits) => [...Array(8)].map((_, x) => (bits & (0x80 >> x) ? '#' : '.')).join(''));
      const used = glyphRows.map((row, y) => [row, y]).filter(([row]) => row.includes('#'));
      const top = used[0][1], bottom = used[used.length - 1][1];
      const left = Math.min(...used.map(([row]) => row.indexOf('#'))), right = Math.max(...used.map(([row]) => row.lastIndexOf('#')));
      const litRows = lit.rows.map((row, y) => [row, y]).filter(([row]) => row.includes('#'));
      const litTop = litRows[0][1], litBottom = litRows[litRows.length - 1][1];
      const litLeft = Math.min(...litRows.map(([row]) => row.indexOf('#')));
      const scale = (litBottom - litTop + 1) / (bottom - top + 1);
      assert.ok(scale >= 1, `${icon.src}: the glyph is drawn`);
      for (let y = top; y <= bottom; y++) {
        for (let x = left; x <= right; x++) {
          const shown = lit.rows[Math.floor(litTop + (y - top + 0.5) * scale)][Math.floor(litLeft + (x - left + 0.5) * scale)];
          assert.equal(shown, glyphRows[y][x], `${icon.src}: the pixel ${x}, ${y} of the K`);
        }
      }
    }
  });

  await step('a screen reader gets the screen as lines, the cursor\'s row as the focused one, and what changed', async () => {
    await page.click('#screen');
    const snapshot = await page.locator('#screen-text').ariaSnapshot();
    const lines = snapshot.split('\n').filter((line) => line.trim().startsWith('- listitem'));
    assert.equal(lines.length, 25, snapshot);
    assert.ok(lines.some((line) => line.trim() === '- listitem: KWENDRIX VOCABULARY TRAINER'), snapshot);
    const cdp = await page.context().newCDPSession(page);
    // The focused element of the accessibility tree and the line it says it stands on.
    const focused = async () => {
      const { nodes } = await cdp.send('Accessibility.getFullAXTree');
      const node = nodes.find((each) => !each.ignored && (each.properties || []).some((p) => p.name === 'focused' && p.value.value) &&
        each.role.value !== 'RootWebArea');
      const line = (node.properties || []).find((p) => p.name === 'activedescendant');
      return { role: node.role.value, name: node.name.value, line: line && line.value.relatedNodes[0].idref };
    };
    const barRow = async () => (await screenRows(page)).findIndex((row) => row.startsWith('\u2192 ')) + 1;
    const bar = await barRow();
    assert.deepEqual(await focused(), { role: 'textbox', name: 'The trainer\'s keyboard', line: `screen-row-${bar}` });
    const saidNow = (text) => page.waitForFunction((wanted) => document.getElementById('screen-said').textContent.replace(/\u00a0$/, '') === wanted, text,
      { timeout: 5000 }).catch(async () => { throw new Error(`said "${await page.textContent('#screen-said')}", not "${text}"`); });
    await keys(page, 'ArrowDown');
    await saidNow('Go through a list and change pairs 2');
    assert.equal((await focused()).line, `screen-row-${bar + 1}`, 'the bar\'s line is the focused one');
    await keys(page, 'ArrowUp', '1', '2');
    await waitForScreen(page, 'Foreign word:', 'a new list');
    const prompt = (await screenRows(page)).findIndex((row) => row.startsWith('1 Foreign word:')) + 1;
    assert.equal((await focused()).line, `screen-row-${prompt}`, 'the cursor\'s line is the focused one');
    await keys(page, 'type:H');
    await saidNow('H');
    await keys(page, 'Backspace');
    await saidNow('H');
    await keys(page, 'End', 'y');
    await waitForScreen(page, mainMenu, 'main menu after stopping');
    // A question and its verdict.
    await keys(page, '4', '2');
    await chooseList('DTIERE!1.B1', 'the list of the question');
    await keys(page, '2');
    await waitForScreen(page, 'How many words', 'the number of questions');
    await keys(page, 'type:1', 'Enter');
    await waitForScreen(page, 'Your answer:', 'the question');
    await page.waitForFunction(() => /Maus|mouse/.test(document.getElementById('screen-said').textContent));
    assert.match(await page.textContent('#screen-said'), /Your answer:/);
    await answerAny([['Maus', 'mouse'], ['mouse', 'Maus']], () => false, 'the question');
    await page.waitForFunction(() => document.getElementById('screen-said').textContent.includes('Wrong!'));
    await keys(page, 'n');
    await waitForScreen(page, mainMenu, 'main menu after the question');
  });

  await step('no script errors in the page\'s other browsers', () => {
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
