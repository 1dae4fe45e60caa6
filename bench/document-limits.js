'use strict';
// Peak memory and time of reading documents made to fill the memory: a .docx
// of four 99 MiB parts (each under the part limit) and a 400 MB flat .fodt,
// both refused by what one document may bring in, beside an ordinary
// manuscript read in full. Measured on the program's own reader
// (build/bench/qb_read_document) with /usr/bin/time.
// Run: node bench/document-limits.js [build folder, default build]

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { spawnSync, execFileSync } = require('node:child_process');

const MIB = 1 << 20;
const PARAGRAPH = '<text:p>The lamp was old and heavy and nobody answered when she called across the water.</text:p>\n';

function writeRepeated(file, bytes, head = '', tail = '') {
  const fd = fs.openSync(file, 'w');
  fs.writeSync(fd, head);
  const block = PARAGRAPH.repeat(Math.ceil(MIB / PARAGRAPH.length));
  let written = 0;
  while (written < bytes) {
    const piece = block.slice(0, Math.min(block.length, bytes - written));
    fs.writeSync(fd, piece);
    written += piece.length;
  }
  fs.writeSync(fd, tail);
  fs.closeSync(fd);
}

function measure(reader, document) {
  const run = spawnSync('/usr/bin/time', ['-f', '%M %e', reader, document], { encoding: 'utf8', maxBuffer: 1 << 30 });
  const lines = run.stderr.trim().split('\n').filter((l) => !l.startsWith('Command exited'));
  const [kb, seconds] = lines.pop().split(' ').map(Number);
  return { mib: kb / 1024, seconds, answer: run.status === 0 ? `read, ${run.stdout.length.toLocaleString('en-US')} bytes of JSON` : lines.join(' ') };
}

function main() {
  const build = path.resolve(process.argv[2] || 'build');
  const reader = path.join(build, 'bench', 'qb_read_document');
  if (!fs.existsSync(reader)) throw new Error(`no ${reader}: build first`);
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'quillbrook-limits-'));
  try {
    const parts = path.join(dir, 'parts');
    fs.mkdirSync(path.join(parts, 'word'), { recursive: true });
    for (const name of ['document', 'styles', 'comments', 'commentsExtended']) {
      writeRepeated(path.join(parts, 'word', `${name}.xml`), 99 * MIB);
    }
    execFileSync('zip', ['-q', '-r', '-9', path.join(dir, 'Four parts.docx'), 'word'], { cwd: parts });
    fs.rmSync(parts, { recursive: true });
    writeRepeated(path.join(dir, 'Huge.fodt'), 400 * MIB, '<office:document><office:body><office:text>\n',
      '</office:text></office:body></office:document>\n');
    writeRepeated(path.join(dir, 'Novel.fodt'), 3 * MIB, '<office:document><office:body><office:text>\n',
      '</office:text></office:body></office:document>\n');

    console.log('document                      file size   peak memory   time     answer');
    for (const name of ['Novel.fodt', 'Four parts.docx', 'Huge.fodt']) {
      const file = path.join(dir, name);
      const r = measure(reader, file);
      const size = `${(fs.statSync(file).size / MIB).toFixed(1)} MiB`;
      console.log(`${name.padEnd(28)}  ${size.padStart(9)}   ${r.mib.toFixed(1).padStart(7)} MiB   ${r.seconds.toFixed(2)} s   ${r.answer.replace(dir + '/', '')}`);
    }
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

main();
