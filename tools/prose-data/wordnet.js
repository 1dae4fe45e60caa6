'use strict';
// Reads the WordNet database files (index.* and data.*): each lemma's senses
// in order of use, each synset's lexicographer file, words and pointers.

const fs = require('node:fs');
const path = require('node:path');

const LEXNAMES = [
  'adj.all', 'adj.pert', 'adv.all', 'noun.Tops', 'noun.act', 'noun.animal', 'noun.artifact', 'noun.attribute',
  'noun.body', 'noun.cognition', 'noun.communication', 'noun.event', 'noun.feeling', 'noun.food', 'noun.group',
  'noun.location', 'noun.motive', 'noun.object', 'noun.person', 'noun.phenomenon', 'noun.plant', 'noun.possession',
  'noun.process', 'noun.quantity', 'noun.relation', 'noun.shape', 'noun.state', 'noun.substance', 'noun.time',
  'verb.body', 'verb.change', 'verb.cognition', 'verb.communication', 'verb.competition', 'verb.consumption',
  'verb.contact', 'verb.creation', 'verb.emotion', 'verb.motion', 'verb.perception', 'verb.possession',
  'verb.social', 'verb.stative', 'verb.weather', 'adj.ppl',
];

const POS = ['noun', 'verb', 'adj', 'adv'];

function fileLines(dir, name) {
  return fs.readFileSync(path.join(dir, name), 'utf8').split('\n').filter((l) => l && !l.startsWith('  '));
}

// index.<pos>: lemma -> synset offsets, commonest sense first.
function readIndex(dir, pos) {
  const index = new Map();
  for (const line of fileLines(dir, 'index.' + pos)) {
    const f = line.trim().split(' ');
    const synsets = Number(f[2]);
    const pointers = Number(f[3]);
    const offsets = f.slice(4 + pointers + 2, 4 + pointers + 2 + synsets);
    index.set(f[0], offsets);
  }
  return index;
}

// data.<pos>: offset -> {lexname, words (lower case), forms (as written),
// pointers [{symbol, offset, pos}]}.
function readData(dir, pos) {
  const data = new Map();
  for (const line of fileLines(dir, 'data.' + pos)) {
    const f = line.split(' | ')[0].trim().split(' ');
    const count = parseInt(f[3], 16);
    const forms = [];
    for (let i = 0; i < count; i++) forms.push(f[4 + 2 * i].replace(/\(.*\)$/, ''));
    const words = forms.map((w) => w.toLowerCase());
    let at = 4 + 2 * count;
    const pointerCount = Number(f[at]);
    at++;
    const pointers = [];
    for (let i = 0; i < pointerCount; i++, at += 4) pointers.push({ symbol: f[at], offset: f[at + 1], pos: f[at + 2] });
    data.set(f[0], { lexname: LEXNAMES[Number(f[1])], words, forms, pointers });
  }
  return data;
}

const SENSE_POS = { 1: 'noun', 2: 'verb', 3: 'adj', 4: 'adv', 5: 'adj' };

// index.sense: "<pos> <offset> <lemma>" -> how often that sense was met in
// WordNet's tagged texts (its sense count).
function readSenseCounts(dir) {
  const counts = new Map();
  for (const line of fileLines(dir, 'index.sense')) {
    const [key, offset, , tagCount] = line.split(' ');
    const at = key.indexOf('%');
    counts.set(`${SENSE_POS[key[at + 1]]} ${offset} ${key.slice(0, at)}`, Number(tagCount));
  }
  return counts;
}

function readWordNet(dir) {
  const wn = { index: {}, data: {} };
  for (const pos of POS) {
    wn.index[pos] = readIndex(dir, pos);
    wn.data[pos] = readData(dir, pos);
  }
  // The lexicographer files of a lemma's senses, commonest first.
  wn.lexnames = (pos, lemma) => (wn.index[pos].get(lemma) || []).map((o) => wn.data[pos].get(o).lexname);
  // Every synset under `offset` by hyponym links (itself included).
  wn.below = (pos, offset) => {
    const seen = new Set([offset]);
    const todo = [offset];
    while (todo.length) {
      const s = wn.data[pos].get(todo.pop());
      for (const p of s.pointers) {
        if ((p.symbol === '~' || p.symbol === '~i') && !seen.has(p.offset)) {
          seen.add(p.offset);
          todo.push(p.offset);
        }
      }
    }
    return seen;
  };
  let senseCounts = null;
  // How often `lemma` was met in the sense of synset `offset` (0 when never).
  wn.senseCount = (pos, lemma, offset) => {
    if (!senseCounts) senseCounts = readSenseCounts(dir);
    return senseCounts.get(`${pos} ${offset} ${lemma}`) || 0;
  };
  return wn;
}

module.exports = { readWordNet };
