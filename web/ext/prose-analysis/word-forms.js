'use strict';
// Word forms shared by the word checks: a word's simple forms for look-ups,
// the form fiction's counts split a word to, and the book-driven groups of a
// word's forms (looked, looking and look are one group when the book uses them).

let FORMS_IRREGULAR = new Map(Object.entries({
  saw: 'see', seen: 'see', sees: 'see', seeing: 'see', knew: 'know', known: 'know', took: 'take', taken: 'take',
  came: 'come', went: 'go', gone: 'go', goes: 'go', felt: 'feel', thought: 'think', told: 'tell', stood: 'stand',
  sat: 'sit', ran: 'run', held: 'hold', began: 'begin', begun: 'begin', shook: 'shake', shaken: 'shake',
  found: 'find', brought: 'bring', gave: 'give', given: 'give', made: 'make', heard: 'hear', kept: 'keep',
  fell: 'fall', fallen: 'fall', spoke: 'speak', spoken: 'speak', wrote: 'write', written: 'write', drew: 'draw',
  drawn: 'draw', grew: 'grow', grown: 'grow', threw: 'throw', thrown: 'throw', caught: 'catch', fought: 'fight',
  bought: 'buy', left: 'leave', slept: 'sleep', swept: 'sweep', wept: 'weep', crept: 'creep', meant: 'mean',
  sent: 'send', spent: 'spend', built: 'build', lost: 'lose', rose: 'rise', risen: 'rise', broke: 'break',
  broken: 'break', chose: 'choose', chosen: 'choose', froze: 'freeze', frozen: 'freeze', woke: 'wake',
  woken: 'wake', wore: 'wear', worn: 'wear', tore: 'tear', torn: 'tear', drove: 'drive', driven: 'drive',
  rode: 'ride', ridden: 'ride', hid: 'hide', hidden: 'hide', bit: 'bite', bitten: 'bite', flew: 'fly',
  flown: 'fly', knelt: 'kneel', eyes: 'eye', men: 'man', women: 'woman', feet: 'foot', teeth: 'tooth',
  children: 'child',
}));
let FORMS_SELF = new Set(('evening morning nothing something anything everything during ceiling string spring sibling '
  + 'pudding wedding darling news series species always perhaps sometimes besides afterwards towards backwards '
  + 'forwards upstairs downstairs lens clothes trousers glasses hundred sacred naked wicked crooked ragged beloved '
  + 'indeed speed breed bless unless less across this thus yes bus gas its his hers ours yours theirs was has does '
  + 'is as us plus king thing things bring ring sing wing').split(' '));
let REPETITION_STOPWORDS = new Set(('that this with from have were been they them their there then than when what '
  + 'which while would could should about after before into onto over under again once here only very just some '
  + 'such more most each other same both even still being because though although through upon without within '
  + 'across around among against toward towards above below between during until these those your yours ours '
  + 'theirs herself himself itself myself yourself ourselves themselves she her him his its our you we he who whom '
  + 'whose not all any will shall must may might can does did has had was are is am said asked '
  // the older spellings of until, while, among and to
  + 'till whilst amongst amidst unto').split(' '));

// A word's simple forms, likeliest first (only those over two letters are tried).
function simpleFormsOf(word) {
  const w = word;
  const out = [];
  const add = (c) => {
    if (c.length > 2 && c !== w && !out.includes(c)) out.push(c);
  };
  if (w.endsWith('ies')) add(w.slice(0, -3) + 'y');
  if (w.endsWith('ied')) add(w.slice(0, -3) + 'y');
  if (w.endsWith('es')) add(w.slice(0, -2));
  if (w.endsWith('s')) add(w.slice(0, -1));
  if (w.endsWith('ed')) {
    add(w.slice(0, -2));
    add(w.slice(0, -1));
    add(w.slice(0, -3));
  }
  if (w.endsWith('ing')) {
    add(w.slice(0, -3));
    add(w.slice(0, -3) + 'e');
    add(w.slice(0, -4));
  }
  if (w.endsWith('ly')) {
    add(w.slice(0, -2));
    add(w.slice(0, -2) + 'e');
    if (w.endsWith('ily')) add(w.slice(0, -3) + 'y');
    add(w.slice(0, -1));
  }
  for (const end of ['er', 'est']) {
    if (!w.endsWith(end)) continue;
    add(w.slice(0, -end.length));
    add(w.slice(0, -end.length) + 'e');
    if (w.endsWith('i' + end)) add(w.slice(0, -end.length - 1) + 'y');
  }
  if (w.endsWith('ness')) {
    add(w.slice(0, -4));
    if (w.endsWith('iness')) add(w.slice(0, -5) + 'y');
  }
  return out;
}

// Whether `test` holds for the word (in small letters) or one of its simple forms.
function inSomeForm(word, test) {
  const w = String(word).toLowerCase();
  if (test(w)) return true;
  return simpleFormsOf(w).some(test);
}

// The word as fiction's counts split it: small letters, a curly apostrophe
// made straight, a final n't and then a final 's, 'll, 'd, 're, 've or 'm removed.
function baseWordForm(word) {
  return String(word).toLowerCase().replace(/\u2019/g, "'").replace(/n't$/, '').replace(/'(?:s|ll|d|re|ve|m)$/, '');
}

const WORD_FORM_UNDOUBLE = /([bdgmnprt])\1$/;

// The candidates for a word's stem, in the order they are tried.
function wordStemCandidates(w) {
  const out = [];
  if (/(?:ies|ied)$/.test(w) && w.length > 4) out.push(w.slice(0, -3) + 'y');
  else if (w.endsWith('ing') && w.length >= 6) {
    const stem = w.slice(0, -3);
    out.push(stem, stem + 'e');
    if (stem.length > 3 && WORD_FORM_UNDOUBLE.test(stem)) out.push(stem.slice(0, -1));
  } else if (w.endsWith('ed') && w.length >= 5) {
    const stem = w.slice(0, -2);
    out.push(w.slice(0, -1), stem);
    if (stem.length > 3 && WORD_FORM_UNDOUBLE.test(stem)) out.push(stem.slice(0, -1));
  } else if (w.endsWith('es') && w.length >= 4) out.push(w.slice(0, -1), w.slice(0, -2));
  else if (w.endsWith('s') && w.length >= 4 && !/(?:ss|us|is)$/.test(w)) out.push(w.slice(0, -1));
  return out;
}

// A word's stem: its irregular base, itself for a listed word, else the first
// candidate the book uses, else the last candidate (a final e dropped over three letters).
function wordStem(w, used) {
  if (FORMS_IRREGULAR.has(w)) return FORMS_IRREGULAR.get(w);
  if (FORMS_SELF.has(w)) return w;
  const candidates = wordStemCandidates(w);
  if (candidates.length === 0) return w;
  const hit = candidates.find((c) => used.has(c));
  if (hit) return hit;
  const last = candidates[candidates.length - 1];
  return last.length > 3 && last.endsWith('e') ? last.slice(0, -1) : last;
}

// The book's words (in small letters) grouped by form: word -> its group's
// name, the shortest form the book uses (ties alphabetical).
function wordForms(words) {
  const used = words instanceof Set ? words : new Set(words);
  const stems = new Map();
  for (const w of used) stems.set(w, wordStem(w, used));
  const names = new Map();
  for (const [w, stem] of stems) {
    const name = names.get(stem);
    if (name === undefined || w.length < name.length || (w.length === name.length && w < name)) names.set(stem, w);
  }
  const groups = new Map();
  for (const [w, stem] of stems) groups.set(w, names.get(stem));
  return groups;
}
