'use strict';
// The generated sound-alike rules: a wrong word known by the word right after
// it (next), right before it (previous), or the two or three words around it
// (three- and four-word phrases). Their tables are read by data-tables.js
// (proseTables().saNext, .saPrev, .saThree, .saFour); here they become maps,
// once per set of rules.

// The order the phrase sides are tried in: for three words L (the two
// before), M (one each side), R (the two after); for four A (the three
// after), B (one before, two after), C (two before, one after), D (the three
// before). Each as the offsets of its words from the wrong one.
const SA_DATA_SIDES = Object.freeze([
  ['L', [-2, -1]], ['M', [-1, 1]], ['R', [1, 2]],
  ['A', [1, 2, 3]], ['B', [-1, 1, 2]], ['C', [-2, -1, 1]], ['D', [-3, -2, -1]],
]);

// Maps keyed "<wrong> <word>" (next, previous: every right word listed) and
// "<wrong> <side> <words>" (three and four words: the first right word listed).
const saDataMaps = keptForRules(() => {
  const tables = proseTables();
  const pairs = (rules) => {
    const map = new Map();
    for (const { wrong, right, words } of rules) {
      for (const w of words) {
        const key = `${saSmallStraight(wrong)} ${saSmallStraight(w)}`;
        if (!map.has(key)) map.set(key, []);
        if (!map.get(key).includes(right)) map.get(key).push(right);
      }
    }
    return map;
  };
  const phrases = new Map();
  const phraseWrong = new Set();
  for (const { wrong, right, sides } of [...tables.saThree, ...tables.saFour]) {
    const small = saSmallStraight(wrong);
    phraseWrong.add(small);
    for (const [side, lists] of Object.entries(sides)) {
      for (const words of lists) {
        const key = `${small} ${side} ${words.map(saSmallStraight).join(' ')}`;
        if (!phrases.has(key)) phrases.set(key, right);
      }
    }
  }
  return { next: pairs(tables.saNext), prev: pairs(tables.saPrev), phrases, phraseWrong };
});

// The text's words for the generated rules: runs of letters of any script,
// without the parts of contractions; each with whether a hyphen touches it
// and whether it is joined to the word before (nothing but spaces between).
function saDataWords(text) {
  const words = [];
  const re = /[\p{L}\p{M}]+/gu;
  for (let m = re.exec(text); m !== null; m = re.exec(text)) {
    const start = m.index;
    const end = start + m[0].length;
    const before = text[start - 1];
    const after = text[end];
    if (before === '\'' || before === '\u2019') continue;
    if ((after === '\'' || after === '\u2019') && /[\p{L}\p{M}]/u.test(text[end + 1] || '')) continue;
    const previous = words[words.length - 1];
    const hyphen = saIsHyphen(before) || saIsHyphen(after);
    words.push({
      start, end, text: m[0], small: saSmallStraight(m[0]), hyphen,
      joined: Boolean(previous) && !hyphen && !previous.hyphen && /^ +$/.test(text.slice(previous.end, start)),
    });
  }
  return words;
}

// Whether words[from..to] (inclusive) run on with nothing but spaces between.
function saDataRunsOn(words, from, to) {
  if (from < 0 || to >= words.length) return false;
  for (let i = from + 1; i <= to; i++) if (!words[i].joined) return false;
  return true;
}

// The right word the generated rules give for words[i], or null.
function saDataRightWord(maps, words, i) {
  const word = words[i];
  if (word.hyphen) return null;
  if (saDataRunsOn(words, i, i + 1)) {
    const rights = maps.next.get(`${word.small} ${words[i + 1].small}`);
    if (rights) return rights[0];
  }
  if (saDataRunsOn(words, i - 1, i)) {
    const rights = maps.prev.get(`${word.small} ${words[i - 1].small}`);
    if (rights) return rights[0];
  }
  if (!maps.phraseWrong.has(word.small)) return null;
  for (const [side, offsets] of SA_DATA_SIDES) {
    const from = i + Math.min(0, offsets[0]);
    const to = i + Math.max(0, offsets[offsets.length - 1]);
    if (!saDataRunsOn(words, from, to)) continue;
    const right = maps.phrases.get(`${word.small} ${side} ${offsets.map((o) => words[i + o].small).join(' ')}`);
    if (right !== undefined) return right;
  }
  return null;
}

// The generated rules' findings, sorted by start, with the book's apostrophe.
function saDataFindings(text, apostrophe = saBookApostrophe(text)) {
  const maps = saDataMaps();
  if (maps.next.size === 0 && maps.prev.size === 0 && maps.phrases.size === 0) return [];
  const words = saDataWords(text);
  const found = [];
  for (let i = 0; i < words.length; i++) {
    const right = saDataRightWord(maps, words, i);
    if (right === null) continue;
    const word = words[i];
    const capital = saStartsWithCapital(word.text);
    if (capital && !atSentenceStart(text, word.start)) continue;
    const shown = (capital ? saFirstCapital(right) : right).replace(/['\u2019]/g, apostrophe);
    found.push({
      start: word.start, end: word.end, kind: 'word', keys: [`${word.small} \u2192 ${saSmallStraight(right)}`],
      fix: { start: word.start, end: word.end, with: shown },
    });
  }
  return found;
}
