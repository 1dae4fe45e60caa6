'use strict';
// Real English prose for the benchmarks: Jane Austen's six novels (public
// domain) as Debian's r-cran-janeaustenr package ships them. The package is
// fetched with apt-get download and unpacked into a cache folder (R itself is
// never installed); its data file holds each novel as R character vectors,
// one line of text each, which are read here directly.

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const { execFileSync } = require('node:child_process');

const PACKAGE = 'r-cran-janeaustenr';
const DATA = 'usr/lib/R/site-library/janeaustenr/data/Rdata.rdb';
const INSTALLED = path.join('/', DATA);
const CACHE = path.join(process.env.XDG_CACHE_HOME || path.join(os.homedir(), '.cache'), 'quillbrook-bench');

function dataFile() {
  if (fs.existsSync(INSTALLED)) return INSTALLED;
  const unpacked = path.join(CACHE, 'janeaustenr', DATA);
  if (fs.existsSync(unpacked)) return unpacked;
  fs.mkdirSync(CACHE, { recursive: true });
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'quillbrook-fetch-'));
  fs.chmodSync(work, 0o777); // apt-get downloads as its own user
  try {
    execFileSync('apt-get', ['download', PACKAGE], { cwd: work, stdio: ['ignore', 'ignore', 'inherit'] });
    const deb = fs.readdirSync(work).find((name) => name.endsWith('.deb'));
    if (!deb) throw new Error(`apt-get download ${PACKAGE} gave no package`);
    execFileSync('dpkg-deb', ['-x', path.join(work, deb), path.join(CACHE, 'janeaustenr')]);
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
  return unpacked;
}

// The strings of one serialised R character vector (format 3, big-endian).
function characterVector(buffer) {
  let at = 0;
  const int = () => {
    const value = buffer.readInt32BE(at);
    at += 4;
    return value;
  };
  if (buffer.toString('latin1', 0, 2) !== 'X\n') throw new Error('not an R data object');
  at = 2;
  const version = int();
  int(); // the writer's version
  int(); // the oldest reader's version
  if (version === 3) {
    const nameLength = int(); // the native encoding's name follows
    at += nameLength;
  }
  if ((int() & 0xff) !== 16) throw new Error('not a character vector');
  const lines = new Array(int());
  for (let i = 0; i < lines.length; i++) {
    int(); // the string's flags (UTF-8, ASCII)
    const length = int();
    lines[i] = length < 0 ? '' : buffer.toString('utf8', at, at + length);
    if (length > 0) at += length;
  }
  return lines;
}

// The novels, each as one text of paragraphs (blank lines between them).
function novels() {
  const db = fs.readFileSync(dataFile());
  const out = [];
  for (let at = 0; at < db.length;) {
    const { buffer, engine } = zlib.inflateSync(db.subarray(at + 4), { info: true });
    at += 4 + engine.bytesWritten;
    const paragraphs = [];
    let current = [];
    for (const line of characterVector(buffer)) {
      if (line.trim() === '') {
        if (current.length) paragraphs.push(current.join(' '));
        current = [];
      } else current.push(line.trim());
    }
    if (current.length) paragraphs.push(current.join(' '));
    out.push(paragraphs.join('\n\n'));
  }
  return out;
}

// The first `words` words (by white space) of the novels one after another.
function realProse(words) {
  const text = novels().join('\n\n');
  const pieces = /\S+/g;
  let taken = 0;
  let end = text.length;
  for (let m = pieces.exec(text); m !== null; m = pieces.exec(text)) {
    if (++taken === words) {
      end = m.index + m[0].length;
      break;
    }
  }
  return text.slice(0, end);
}

module.exports = { realProse };
