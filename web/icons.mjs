// The page's icons, drawn from the PC screen font at build time: the K of the trainer's screen
// in its title colours, yellow on blue, as icon.svg (the tab) and icon-192.png, icon-512.png
// (the web app manifest, a phone's home screen).
// node icons.mjs FONT SITE   (FONT the 4096 bytes of cp437-8x16.bin)
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { deflateSync } from 'node:zlib';

const [fontPath, site] = process.argv.slice(2);
if (!fontPath || !site) {
  console.error('usage: node icons.mjs FONT SITE');
  process.exit(2);
}
const font = readFileSync(fontPath);
const glyph = [...font.subarray(0x4B * 16, 0x4B * 16 + 16)];   // K
const blue = [0x00, 0x00, 0xAA], yellow = [0xFF, 0xFF, 0x55];

// The glyph's 8 x 16 pixels in a square of 20 pixels, centred.
const side = 20, left = 6, top = 2;
const lit = (x, y) => x >= left && x < left + 8 && y >= top && y < top + 16 &&
  (glyph[y - top] & (0x80 >> (x - left))) !== 0;

// One rectangle per run of lit pixels in a row.
const runs = [];
for (let y = 0; y < side; y++) {
  for (let x = 0; x < side; x++) {
    if (!lit(x, y) || lit(x - 1, y)) continue;
    let end = x;
    while (lit(end, y)) end++;
    runs.push(`<rect x="${x}" y="${y}" width="${end - x}" height="1"/>`);
  }
}
writeFileSync(join(site, 'icon.svg'),
  `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${side} ${side}" shape-rendering="crispEdges">` +
  `<rect width="${side}" height="${side}" fill="#0000aa"/><g fill="#ffff55">${runs.join('')}</g></svg>\n`);

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let crc = 0xFFFFFFFF;
  for (const byte of bytes) crc = crcTable[(crc ^ byte) & 0xFF] ^ (crc >>> 8);
  return (crc ^ 0xFFFFFFFF) >>> 0;
}

function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'latin1');
  const tail = Buffer.alloc(4);
  tail.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, tail]);
}

// The square at `size` pixels, each of its pixels a whole block (the rest of the size a border
// of the background).
function png(size) {
  const scale = Math.floor(size / side), offset = Math.floor((size - scale * side) / 2);
  const raw = Buffer.alloc(size * (1 + size * 3));
  for (let y = 0; y < size; y++) {
    raw[y * (1 + size * 3)] = 0;   // no filter
    for (let x = 0; x < size; x++) {
      const on = lit(Math.floor((x - offset) / scale), Math.floor((y - offset) / scale));
      Buffer.from(on ? yellow : blue).copy(raw, y * (1 + size * 3) + 1 + x * 3);
    }
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8;   // bits per sample
  header[9] = 2;   // RGB
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A]),
    chunk('IHDR', header), chunk('IDAT', deflateSync(raw)), chunk('IEND', Buffer.alloc(0))]);
}
for (const size of [192, 512]) writeFileSync(join(site, `icon-${size}.png`), png(size));
