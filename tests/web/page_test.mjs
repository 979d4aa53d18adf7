// The trainer's web page in a real browser (headless Chromium driven by playwright-core): the
// first-start setup, a German list typed with Ctrl+A and a dead key, a marked test answered
// right and wrong, a reload that finds the list and the totals, the TSV export's bytes, the
// canvas pixels of a Russian word against RUSSISCH.VGA, the start time and the size of the wasm.
//
// node page_test.mjs SITE PACKAGE   (SITE from scripts/build-web, PACKAGE the native package folder)
import assert from 'node:assert/strict';
import { readFileSync, statSync } from 'node:fs';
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
    const word = '\u0436\u0438\u0437\u043d\u044c';   // zhizn', codes E9 EB EA F0 F9
    await page.keyboard.type(word);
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
    const codes = [0xE9, 0xEB, 0xEA, 0xF0, 0xF9];
    codes.forEach((code, k) => {
      const rowsOfGlyph = Array.from(font.subarray((code - 209) * 16, (code - 209) * 16 + 16));
      assert.deepEqual(drawn[k], rowsOfGlyph, `the glyph of code ${code.toString(16)}`);
    });
    await page.screenshot({ path: join(site, '..', 'page-test.png') });
    // End stops without saving.
    await keys(page, 'End', 'y');
    await waitForScreen(page, 'KWENDRIX VOCABULARY TRAINER', 'main menu after stopping');
  });

  await step('no script errors on the page', () => {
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
