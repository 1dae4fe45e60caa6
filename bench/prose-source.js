'use strict';
// Real English prose for the benchmarks: Jane Austen's six novels (public
// domain) as Debian's r-cran-janeaustenr package ships them, and Moby-Dick
// (public domain), which r-cran-tokenizers ships as its example text. Each
// package is fetched with apt-get download and unpacked into a cache folder
// (R itself is never installed); its data file holds R character vectors
// (a novel's lines, or one whole book), which are read here directly.

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const { execFileSync } = require('node:child_process');

const CACHE = path.join(process.env.XDG_CACHE_HOME || path.join(os.homedir(), '.cache'), 'quillbrook-bench');

// The data file of an R package ("janeaustenr"), installed or fetched.
function dataFile(name) {
  const data = `usr/lib/R/site-library/${name}/data/Rdata.rdb`;
  if (fs.existsSync(path.join('/', data))) return path.join('/', data);
  const unpacked = path.join(CACHE, name, data);
  if (fs.existsSync(unpacked)) return unpacked;
  const pkg = `r-cran-${name}`;
  fs.mkdirSync(CACHE, { recursive: true });
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'quillbrook-fetch-'));
  fs.chmodSync(work, 0o777); // apt-get downloads as its own user
  try {
    execFileSync('apt-get', ['download', pkg], { cwd: work, stdio: ['ignore', 'ignore', 'inherit'] });
    const deb = fs.readdirSync(work).find((file) => file.endsWith('.deb'));
    if (!deb) throw new Error(`apt-get download ${pkg} gave no package`);
    execFileSync('dpkg-deb', ['-x', path.join(work, deb), path.join(CACHE, name)]);
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
  return unpacked;
}

// Every character vector of an R data file, in order.
function dataVectors(name) {
  const db = fs.readFileSync(dataFile(name));
  const out = [];
  for (let at = 0; at < db.length;) {
    const { buffer, engine } = zlib.inflateSync(db.subarray(at + 4), { info: true });
    at += 4 + engine.bytesWritten;
    out.push(characterVector(buffer));
  }
  return out;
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

// Lines of a book (wrapped paragraphs, blank lines between them) as one text
// of paragraphs with blank lines between them.
function joinWrapped(lines) {
  const paragraphs = [];
  let current = [];
  for (const line of lines) {
    if (line.trim() === '') {
      if (current.length) paragraphs.push(current.join(' '));
      current = [];
    } else current.push(line.trim());
  }
  if (current.length) paragraphs.push(current.join(' '));
  return paragraphs.join('\n\n');
}

// Austen's novels, each as one text of paragraphs (blank lines between them).
function novels() {
  return dataVectors('janeaustenr').map(joinWrapped);
}

// Moby-Dick from its first chapter to its end, as one text of paragraphs.
function mobyDick() {
  const book = dataVectors('tokenizers').flat().join('\n');
  const start = book.indexOf('CHAPTER 1. Loomings');
  const end = book.indexOf('End of Project Gutenberg');
  if (start < 0 || end < start) throw new Error('r-cran-tokenizers: Moby-Dick not found in its data');
  return joinWrapped(book.slice(start, end).split(/\r?\n/));
}

// A book as a writer's manuscript holds it: one paragraph a line, dashes typed
// as two hyphens made em dashes, the underscores that mark italics dropped.
function asManuscript(text) {
  return text.split(/\n\n+/).map((p) => p.replace(/\s*--\s*/g, '\u2014').replace(/_/g, '')).join('\n');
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

module.exports = { realProse, novels, mobyDick, asManuscript };
