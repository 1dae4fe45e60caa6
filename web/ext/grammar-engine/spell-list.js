'use strict';
// The spell check's word list: reading its compact text (spell/words-en.txt),
// writing it (for the data tool, so writing and reading cannot drift apart),
// and the list in use with its look-ups.
//
// A line of the text is one word: one base-36 digit (either case) giving how
// many leading characters it shares with the previous line's word, the rest
// of the word, a tab, and one character of SPELL_DIGITS giving how common the
// word is. Empty lines are skipped. Words keep their case and may hold a
// curly apostrophe.
//
// In memory (spellFrom): `exact` every word as written, `lower` each word's
// lower case with the highest commonness of its spellings, `plain` the plain
// form of every lower-case word holding a non-ASCII letter.

const engineSpellList = (() => {
  const SPELL_DIGITS = '0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz+/';
  const SHARED_MOST = 35;
  const FILE = 'spell/words-en.txt';
  // List lines read per slice by useSpellSoon.
  const SPELL_SLICE_LINES = 8000;
  const LIGATURES = { 'œ': 'oe', 'æ': 'ae', 'Œ': 'Oe', 'Æ': 'Ae' };
  const MARKS = /[\u0300-\u036F]/g;
  // A letter outside ASCII (the curly apostrophe is no letter).
  const NON_ASCII = /[\u0080-\u2018\u201A-\uFFFF]/;

  let current = null;
  let failure = null;

  function lineError(line, reason) {
    const error = new Error(`line ${line}: ${reason}`);
    error.line = line;
    return error;
  }

  // The plain form: accents taken off (canonical decomposition, the combining
  // marks removed) and the ligatures written out.
  function spellPlain(word) {
    return String(word).normalize('NFD').replace(MARKS, '').replace(/[œæŒÆ]/g, (c) => LIGATURES[c]);
  }

  // Reads the list text `count` lines at a time (`read(count)`: true once
  // every line is read; `list` is then {exact, lower, plain}), so the panel's
  // page can take the list between its other work. A bad line throws, naming
  // the line.
  function spellReader(text) {
    const exact = new Set();
    const lower = new Map();
    const plain = new Set();
    const lines = String(text).split('\n');
    let previous = '';
    let i = 0;
    function read(count) {
      const stop = Math.min(lines.length, i + count);
      for (; i < stop; i++) {
        const line = lines[i];
        if (line === '') continue;
        const shared = parseInt(line[0], 36);
        const tab = line.indexOf('\t');
        if (tab < 0) throw lineError(i + 1, 'no tab before the commonness');
        if (!(shared >= 0) || shared > previous.length) throw lineError(i + 1, `"${line[0]}" is not a shared length`);
        if (tab !== line.length - 2) throw lineError(i + 1, 'not one commonness character after the tab');
        const common = SPELL_DIGITS.indexOf(line[tab + 1]);
        if (common < 0) throw lineError(i + 1, `"${line[tab + 1]}" is not a commonness`);
        const word = previous.slice(0, shared) + line.slice(1, tab);
        if (word === '') throw lineError(i + 1, 'no word');
        exact.add(word);
        const low = word.toLowerCase();
        const had = lower.get(low);
        if (had === undefined || had < common) lower.set(low, common);
        if (NON_ASCII.test(low)) {
          const p = spellPlain(low);
          if (p !== low) plain.add(p);
        }
        previous = word;
      }
      return i >= lines.length;
    }
    return { read, list: { exact, lower, plain } };
  }

  // The list text into {exact, lower, plain}; a bad line is refused whole,
  // naming the line.
  function spellFrom(text) {
    const reader = spellReader(text);
    reader.read(Infinity);
    return reader.list;
  }

  function byCodeUnit(a, b) {
    return a < b ? -1 : a > b ? 1 : 0;
  }

  // [word, commonness] pairs into the list text, sorted by UTF-16 code unit.
  // A word that could not be read back the same (a tab or a line break in it,
  // a commonness past SPELL_DIGITS, the same word twice) is refused.
  function spellText(entries) {
    const sorted = [...entries].sort((a, b) => byCodeUnit(a[0], b[0]));
    const out = [];
    let previous = '';
    for (const [word, common] of sorted) {
      if (word === '' || /[\t\n\r]/.test(word)) throw new Error(`spell list: "${word}" cannot be written`);
      if (word === previous) throw new Error(`spell list: "${word}" twice`);
      if (!(Number.isInteger(common) && common >= 0 && common < SPELL_DIGITS.length)) {
        throw new Error(`spell list: "${word}" has commonness ${common}`);
      }
      let shared = 0;
      const most = Math.min(previous.length, word.length, SHARED_MOST);
      while (shared < most && previous.charCodeAt(shared) === word.charCodeAt(shared)) shared++;
      out.push(`${shared.toString(36)}${word.slice(shared)}\t${SPELL_DIGITS[common]}`);
      previous = word;
    }
    return out.length ? out.join('\n') + '\n' : '';
  }

  // Takes a list text as the list in use; false (the list in use unchanged)
  // when the text has a bad line, with the reason kept for spellFailure.
  function use(text) {
    try {
      current = spellFrom(text);
      failure = null;
      return true;
    } catch (error) {
      failure = `${FILE} ${error.message}`;
      return false;
    }
  }

  // Reads the list alone, synchronously (in a checks worker), from base +
  // the file + query. Any status but 200, or a bad line: false, not ready,
  // the reason kept; the next call tries again.
  function loadSpell(base = '', query = '') {
    if (current) return true;
    let request;
    try {
      request = new XMLHttpRequest();
      request.open('GET', `${base}${FILE}${query}`, false);
      request.send();
    } catch (error) {
      failure = `${FILE}: ${error && error.message ? error.message : 'not read'}`;
      return false;
    }
    if (request.status !== 200) {
      failure = `${FILE}: status ${request.status}`;
      return false;
    }
    return use(request.responseText);
  }

  // `use` is for the engine's own loader and stays off the global object
  // (not enumerable, so engine.js's spread leaves it out).
  const members = {
    SPELL_DIGITS,
    spellFrom,
    spellText,
    spellPlain,
    // The page's way in: a bad text throws, its message naming the file and line.
    useSpell(text) {
      if (!use(text)) throw new Error(failure);
      return true;
    },
    // The same, read SPELL_SLICE_LINES lines a task (`setTimeout`) so the
    // page is never held long; the list in use changes only once all is read.
    // Resolves true; rejects naming the file and line of a bad text.
    useSpellSoon(text) {
      return new Promise((resolve, reject) => {
        const reader = spellReader(text);
        const slice = () => {
          try {
            if (!reader.read(SPELL_SLICE_LINES)) {
              setTimeout(slice, 0);
              return;
            }
            current = reader.list;
            failure = null;
            resolve(true);
          } catch (error) {
            failure = `${FILE} ${error.message}`;
            reject(new Error(failure));
          }
        };
        setTimeout(slice, 0);
      });
    },
    loadSpell,
    spellReady: () => current !== null,
    spellFailure: () => failure,
    spellHas: (word) => current !== null && current.exact.has(word),
    spellCommon: (word) => (current === null ? undefined : current.lower.get(String(word).toLowerCase())),
    spellLower: () => (current === null ? null : current.lower),
    spellPlainHas: (word) => current !== null && current.plain.has(word),
  };
  Object.defineProperty(members, 'use', { value: use, enumerable: false });
  return Object.freeze(members);
})();
