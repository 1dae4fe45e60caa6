'use strict';
// Two narration checks built on lists: stage directions (nods, shrugs,
// sighs, smiles and other body language filling the space between lines) and
// dated or hurtful words (each with what is used now). Both are given the
// narration (dialogue blanked) with the whole text as `opts.full`.

// ---- gesture verbs ----

// Root -> forms; a doer is needed only for the -s forms.
let STAGE_VERBS = new Map([
  ['nod', ['nodded', 'nodding', 'nods', 'nod']],
  ['shrug', ['shrugged', 'shrugging', 'shrugs', 'shrug']],
  ['sigh', ['sighed', 'sighing', 'sighs', 'sigh']],
  ['smile', ['smiled', 'smiling', 'smiles', 'smile']],
  ['grin', ['grinned', 'grinning', 'grins', 'grin']],
  ['frown', ['frowned', 'frowning', 'frowns', 'frown']],
  ['wince', ['winced', 'wincing', 'winces', 'wince']],
  ['glance', ['glanced', 'glancing', 'glances', 'glance']],
  ['smirk', ['smirked', 'smirking', 'smirks', 'smirk']],
  ['blink', ['blinked', 'blinking', 'blinks']],
  ['gasp', ['gasped', 'gasping', 'gasps', 'gasp']],
]);
// Gestures that need a doer in every form (after the generated ones), with
// their past, -ing and -s forms; "root:forms" where they are irregular.
let STAGE_VERBS_ROUND9 = ['stare', 'laugh', 'tremble', 'shiver', 'bow', 'wave', 'point', 'pat', 'tug', 'peer',
  'kneel:knelt kneeled kneeling kneels', 'stoop', 'jerk', 'weep:wept weeping weeps', 'hug', 'lean', 'flush', 'tap',
  'squint', 'gulp', 'chuckle', 'giggle', 'sob'];
let STAGE_VERBS_ROUND21 = ['flinch', 'slump', 'cringe', 'recoil', 'blush', 'glare', 'gape', 'cower', 'stiffen', 'yawn',
  'sag', 'droop', 'bob', 'cluck', 'pout', 'fidget', 'gasp', 'snort', 'sniff', 'grimace', 'huff',
  'tut:tutted tutting tuts', 'sniffle', 'whimper'];
// Forms left alone by the figure rule ("a sad smile" is a gesture; "fortune smiled" is not).
const STAGE_FIGURE_KEEPS = new Set(['smile', 'grin', 'glance', 'nod', 'wink', 'frown', 'shrug', 'blink']);
// Also adjectives or phrasal verbs: always need a named or noun doer.
let STAGE_ADJ_LIKE = new Set(['wrinkle', 'flush', 'tremble', 'point', 'weep']);
// Things that gesture only in a figure (wheat stalks nodded, fortune smiled).
let STAGE_THING_DOERS = new Set(['sun', 'moon', 'star', 'stars', 'wind', 'rain', 'sea', 'tide', 'wave', 'waves', 'wheat',
  'stalks', 'grass', 'tree', 'trees', 'flame', 'flames', 'light', 'lights', 'sign', 'signs', 'cursor', 'market',
  'markets', 'tower', 'bridge', 'ship', 'house', 'fortune', 'fate', 'fire', 'sky', 'cloud', 'clouds', 'window', 'windows',
  'door', 'candle', 'sunlight', 'moonlight', 'engine', 'screen', 'lamp', 'lamps', 'shadow', 'shadows', 'hill', 'hills',
  'mountain', 'mountains', 'river', 'road', 'building', 'city', 'town', 'prices', 'economy', 'boat', 'car', 'train',
  'snow', 'leaves', 'branches', 'flowers', 'fields', 'forest', 'storm', 'water', 'hull', 'timbers', 'barn', 'ocean',
  'lake', 'ice', 'smoke', 'planet', 'reeds', 'corn', 'waters', 'neon']);
// People, animals and body parts a novel makes the doer of a gesture; the
// first 46 as the check was first written, the rest written for this program
// from the common words for people, animals and parts of the body.
let STAGE_DOER_NOUNS = new Set(['nurse', 'doctor', 'boy', 'girl', 'man', 'woman', 'child', 'mother', 'father',
  'soldier', 'captain', 'king', 'queen', 'detective', 'horse', 'dog', 'cat', 'bird', 'dragon', 'shoulders', 'eyebrows',
  'lips', 'jaw', 'face', 'head', 'mouth', 'eyes', 'hands', 'fingers', 'chin', 'nose', 'ears', 'tail', 'duke', 'lady',
  'butler', 'maid', 'vicar', 'husband', 'wife', 'baby', 'guest', 'servant', 'judge', 'passenger', 'rider',
  // people
  'men', 'women', 'children', 'boys', 'girls', 'kid', 'kids', 'lad', 'lass', 'gentleman', 'gentlemen', 'sister',
  'brother', 'aunt', 'uncle', 'cousin', 'niece', 'nephew', 'son', 'daughter', 'grandmother', 'grandfather', 'granny',
  'grandpa', 'mum', 'mom', 'dad', 'papa', 'mama', 'parent', 'friend', 'stranger', 'neighbour', 'neighbor', 'girlfriend',
  'boyfriend', 'bride', 'groom', 'widow', 'widower', 'teacher', 'student', 'pupil', 'professor', 'priest', 'monk', 'nun',
  'bishop', 'minister', 'clerk', 'officer', 'sergeant', 'constable', 'sheriff', 'deputy', 'inspector', 'guard',
  'sentry', 'warrior', 'knight', 'prince', 'princess', 'emperor', 'empress', 'lord', 'earl', 'baron', 'count',
  'countess', 'duchess', 'squire', 'master', 'mistress', 'housekeeper', 'cook', 'footman', 'coachman', 'driver',
  'pilot', 'sailor', 'fisherman', 'farmer', 'shepherd', 'hunter', 'merchant', 'shopkeeper', 'innkeeper', 'landlord',
  'landlady', 'waiter', 'waitress', 'bartender', 'barman', 'porter', 'doorman', 'secretary', 'lawyer', 'banker',
  'surgeon', 'patient', 'prisoner', 'thief', 'visitor', 'host', 'hostess', 'actor', 'actress', 'singer', 'dancer',
  'boss', 'manager', 'chief', 'leader', 'general', 'colonel', 'major', 'lieutenant', 'admiral', 'commander', 'governor',
  'mayor', 'president', 'senator', 'agent', 'spy', 'witness', 'reporter', 'writer', 'poet', 'painter', 'artist',
  'scholar', 'clergyman', 'curate', 'rector', 'parson', 'governess', 'nanny', 'youth', 'infant', 'toddler', 'fellow',
  'chap', 'elder', 'partner', 'companion', 'sailors', 'soldiers', 'ladies', 'guests', 'servants',
  // animals
  'horses', 'dogs', 'cats', 'puppy', 'kitten', 'pony', 'mare', 'stallion', 'donkey', 'mule', 'cow', 'bull', 'ox', 'goat',
  'sheep', 'lamb', 'pig', 'wolf', 'fox', 'bear', 'lion', 'tiger', 'monkey', 'ape', 'elephant', 'deer', 'stag',
  'rabbit', 'hare', 'mouse', 'rat', 'owl', 'raven', 'crow', 'parrot', 'hen', 'rooster', 'duck', 'goose', 'swan', 'hawk',
  'eagle', 'snake', 'frog', 'creature', 'beast', 'animal', 'hound', 'terrier', 'spaniel', 'cub', 'calf', 'foal', 'colt',
  // parts of the body
  'shoulder', 'eyebrow', 'brow', 'brows', 'lip', 'eye', 'hand', 'finger', 'ear', 'fist', 'arm', 'arms', 'knees',
  'body', 'chest', 'throat', 'neck', 'cheek', 'cheeks', 'nostrils', 'forehead', 'lashes', 'eyelids', 'thumb', 'paw',
  'paws', 'wing', 'wings', 'whiskers', 'snout', 'muzzle', 'tongue', 'jaws']);
// Capitals that are no doer right before a gesture.
// Determiners besides those ("These points formed") are no doer either.
const STAGE_NOT_DOER = new Set(['Her', 'His', 'Their', 'My', 'Your', 'Its', 'Our', 'The', 'A', 'An', 'With', 'And',
  'But', 'In', 'Of', 'Some', 'Many', 'Few', 'Two', 'Three', 'This', 'That', 'These', 'Those', 'Each', 'Every', 'All',
  'No', 'Such', 'What', 'Which']);
// Capitals that are no subject of a clause ending in "and" or "but".
const STAGE_NOT_SUBJECT = new Set([...STAGE_NOT_DOER, 'This', 'That', 'These', 'Those', 'Or', 'So', 'Then', 'Yet',
  'One', 'Four', 'Five', 'I', 'We', 'You', 'They', 'He', 'She', 'It', 'Him', 'Them', 'Me', 'Us']);
// Pronouns that are the subject of such a clause, in either case.
const STAGE_SUBJECT_PRONOUNS = new Set(['he', 'she', 'it', 'they', 'i', 'we', 'you']);
// After a form: "of" and a light, or "of acquaintance" (a glance of moonlight).
let STAGE_NOT_OF = /^\s+of\s+(?:(?:the|a|pale|cold|bright|sudden|silver|golden)\s+)?(?:moon|sun|star|lamp|candle|torch|fire|flame|day|dawn|light|lightning|gold|silver|steel|water)(?:light|shine|beams?)?\b|^\s+of\s+acquaintance\b/i;
// A form after had, has, have or having needs no doer (had fidgeted).
let STAGE_AUX_BEFORE = /\b(?:had|has|have|having)\s+(?:[a-z]+ly\s+)?$/;
// A clause with a subject ending in "and" or "but" (caught his eye and winked): group 1 the subject.
let STAGE_COMPOUND_BEFORE = /\b(he|she|it|they|[A-Z][a-z]+)\b[^.!?;:\n]*?\s(?:and|but)\s+$/;
const STAGE_DETERMINERS = new Set(['the', 'a', 'an', 'his', 'her', 'its', 'their', 'our', 'my', 'your', 'this', 'that']);
const STAGE_DOER_REACH = 20;
const STAGE_CLAUSE_REACH = 60;
const STAGE_COMPOUND_REACH = 40;

// ---- several-word gestures ----

let STAGE_BODY_VERBS = ['cocked', 'tilted', 'lifted', 'raised', 'lowered', 'pursed', 'drummed', 'stamped', 'jerked',
  'clucked', 'covered', 'shook', 'bowed', 'furrowed', 'arched', 'curled', 'clenched', 'unclenched', 'gritted', 'clasped',
  'folded', 'wrung', 'rolled', 'narrowed', 'widened', 'bit', 'chewed', 'stifled', 'cupped', 'spread', 'flicked',
  'waggled', 'wiggled', 'twitched', 'tapped', 'rubbed', 'scratched', 'stroked', 'licked', 'bared', 'flared', 'knitted',
  'wrinkled', 'crinkled', 'shrugged', 'squared', 'hunched', 'straightened', 'stuck out', 'thrust out', 'held up',
  'flattened', 'cleared', 'pricked', 'perked', 'puckered'];
let STAGE_BODY_PARTS = ['head', 'chin', 'brow', 'brows', 'eyebrow', 'eyebrows', 'lip', 'lips', 'tongue', 'finger',
  'fingers', 'hand', 'hands', 'hoof', 'paw', 'paws', 'tail', 'ear', 'ears', 'shoulder', 'shoulders', 'eye', 'eyes',
  'mouth', 'jaw', 'fist', 'fists', 'nose', 'foot', 'feet', 'teeth', 'yawn', 'whiskers', 'palm', 'palms', 'wing', 'wings',
  'nostrils', 'forehead', 'lashes', 'knees', 'throat', 'cheek', 'cheeks', 'thumb', 'thumbs', 'elbow', 'elbows', 'neck',
  'chest', 'stomach', 'belly', 'muscle'];
// Gestures that are nouns: each a pattern.
let STAGE_NOUN_GESTURES = [
  /\b(?:looked|glanced)\s+(?:up|down|away|aside|round|around|about)\b/i,
  /\b(?:held|drew|took|caught|let\s+out|released)\s+(?:a|her|his|their|my|your|our)\s+breath\b(?!\s+away)/i,
  /\bhead\s+on\s+one\s+side\b/i,
  /\b(?:gave|let\s+out|uttered)\s+(?:a|an)\s+(?:[a-z]+\s+)?(?:chuckle|laugh|snort|sniff|groan|sigh|gasp|whistle|giggle|cough)\b/i,
  /\b(?:gave|flashed|shot|offered|made)\s+(?:a|the|her|his|them|him|me|us)\s+(?:a\s+)?thumbs[\s-]up\b/i,
  /\bpressed\s+(?:a\s+|her\s+|his\s+|their\s+|my\s+)?fingers?\s+to\s+(?:her|his|their|my|your|our)\s+lips\b/i,
  /\bwith\s+a\s+(?:[a-z]+\s+)?bow\s+to\b/i,
];
let STAGE_EYEBROW_RE = /\b(?:eyebrows?|brows?|shoulders|lips|mouth|jaw|chin|face)\s+(?:rose|arched|lifted|drooped|twitched|tightened|tensed|trembled|quivered|fell|dropped|sagged|slumped|crumpled|parted|curved|curled|twisted|pursed|set|hardened|softened|relaxed)\b/i;

// The forms of a root that needs a doer: past, -ing and -s.
function stageRegularForms(root) {
  const forms = [];
  const doubled = /^(?:[^aeiou]*[aeiou][bdgmnpt])$/.test(root) && !root.endsWith('w');
  const stem = root.endsWith('e') ? root.slice(0, -1) : root;
  if (doubled) forms.push(root + root.slice(-1) + 'ed', root + root.slice(-1) + 'ing');
  else if (/[^aeiou]y$/.test(root)) forms.push(root.slice(0, -1) + 'ied', root + 'ing');
  else forms.push(root.endsWith('e') ? root + 'd' : root + 'ed', stem + 'ing');
  forms.push(/(?:s|sh|ch|x|z)$/.test(root) ? root + 'es' : /[^aeiou]y$/.test(root) ? root.slice(0, -1) + 'ies' : root + 's');
  return forms;
}

// Every gesture form: form -> {root, doer ('s' when only the -s forms need one, 'all' or 'named')}.
const stageFormIndex = keptForRules(() => {
  const index = new Map();
  const add = (root, forms, doer) => {
    for (const form of forms) if (!index.has(form)) index.set(form, { root, doer, s: /s$/.test(form) && !/ss$/.test(form) });
  };
  const roots = new Set();
  for (const [root, forms] of STAGE_VERBS) {
    roots.add(root);
    add(root, forms, 's');
  }
  const needing = [...proseTables().stageVerbsMore].map(([root, forms]) => [root, forms]);
  for (const entry of [...STAGE_VERBS_ROUND9, ...STAGE_VERBS_ROUND21]) {
    const [root, irregular] = entry.split(':');
    needing.push([root, irregular ? irregular.trim().split(/\s+/) : stageRegularForms(root)]);
  }
  for (const [root, forms] of needing) {
    if (roots.has(root)) continue;
    roots.add(root);
    add(root, forms, STAGE_ADJ_LIKE.has(root) ? 'named' : 'all');
  }
  return index;
});

// The words a pattern can start with, read from its opening "\b(?:a|b c|...)"
// alternatives; null when it opens some other way.
function stageStartWords(re) {
  const group = /^\\b\(\?:((?:[a-z]+\??(?:\\s\+[a-z]+)*\|)*[a-z]+\??(?:\\s\+[a-z]+)*)\)/i.exec(re.source);
  if (group) {
    // "brows?" starts "brow" and "brows".
    return group[1].split('|').map((alt) => alt.split('\\s+')[0].toLowerCase())
      .flatMap((w) => (w.endsWith('?') ? [w.slice(0, -2), w.slice(0, -1)] : [w]));
  }
  const word = /^\\b([a-z]+)(?![a-z?*+{|])/i.exec(re.source);
  return word ? [word[1].toLowerCase()] : null;
}

// The several-word gestures, in the order they are tried: {re (sticky,
// case-insensitive), key}, indexed by the words they start with; a pattern
// whose start words cannot be read is searched through the line instead.
const stagePhrasePatterns = keptForRules(() => {
  const alt = (list) => list.map((w) => w.replace(/\s+/g, '\\s+')).join('|');
  const flagged = (re, flags) => new RegExp(re.source, [...new Set((re.flags + flags).replace(/[gy]/g, '') + flags)].join(''));
  const list = [
    { re: /\b(?:shake|shakes|shook|shaking|shaken)\s+(?:his|her|their|my|your|its|our|[A-Z][a-z]+['\u2019]s)\s+heads?\b/i, key: 'shake head' },
    {
      re: new RegExp(`\\b(?:${alt(STAGE_BODY_VERBS)})\\s+(?:his|her|their|my|your|its|our|the|a|an|one|both|two|three|several|[A-Z][a-z]+['\\u2019]s)`
        + `\\s+(?:[a-z]+\\s+){0,2}?(?:${alt(STAGE_BODY_PARTS)})\\b`, 'i'),
      key: 'body gesture',
    },
    ...STAGE_NOUN_GESTURES.map((re) => ({ re, key: 'gesture' })),
    { re: STAGE_EYEBROW_RE, key: 'body gesture' },
  ];
  const byStart = new Map();
  const searched = [];
  list.forEach(({ re, key }, order) => {
    const starts = stageStartWords(re);
    if (!starts) {
      searched.push({ re: flagged(re, 'g'), key, order });
      return;
    }
    const pattern = { re: flagged(re, 'y'), key, order };
    for (const w of new Set(starts)) {
      if (!byStart.has(w)) byStart.set(w, []);
      byStart.get(w).push(pattern);
    }
  });
  return { byStart, searched, gate: proseWordGate([...byStart.keys(), ...stageFormIndex().keys()]) };
});

// Which first letters and lengths a set of words has, so a run of letters is
// looked up only when some word could be it.
function proseWordGate(words) {
  const gate = new Uint8Array(26 * 32);
  for (const w of words) if (/^[a-z]/.test(w)) gate[(w.charCodeAt(0) - 97) * 32 + Math.min(w.length, 31)] = 1;
  return gate;
}

function proseGateOpen(gate, line, start, end) {
  return gate[((line.charCodeAt(start) | 32) - 97) * 32 + Math.min(end - start, 31)] === 1;
}

// Calls each(start, end) for every run of the letters A-Z and a-z in a line.
function proseLetterRuns(line, each) {
  let start = -1;
  for (let i = 0; i <= line.length; i++) {
    const c = i < line.length ? line.charCodeAt(i) | 32 : 0;
    const letter = c >= 97 && c <= 122;
    if (letter && start < 0) start = i;
    else if (!letter && start >= 0) {
      each(start, i);
      start = -1;
    }
  }
}

// Whether the clause before a gesture names a thing that gestures only in a figure.
function stageFigureBefore(before) {
  const cut = Math.max(...['.', '!', '?', ';', ',', ':', '"', '\u201C'].map((c) => before.lastIndexOf(c)));
  const clause = before.slice(cut + 1);
  const m = /^\s*(?:(?:the|a|an|his|her|its|their|our|my|your)\s+)?((?:[A-Za-z'\u2019-]+\s+){1,3}?)(?:[a-z]+ly\s+)?$/i.exec(clause);
  if (!m) return false;
  const words = m[1].trim().split(/\s+/);
  return STAGE_THING_DOERS.has(words[words.length - 1].toLowerCase());
}

// A noun doer right before: a determiner or a name's possessive, up to two
// words, a person, animal or body part, an optional -ly word.
function stageNounDoerBefore(before) {
  const m = /((?:[A-Za-z'\u2019-]+[ \t]+){1,5})$/.exec(before);
  if (!m) return false;
  const words = m[1].trim().split(/[ \t]+/);
  if (words.length > 1 && /ly$/.test(words[words.length - 1])) words.pop();
  const noun = words.length > 0 ? words[words.length - 1].toLowerCase() : '';
  if (!STAGE_DOER_NOUNS.has(noun)) return false;
  for (let k = words.length - 2; k >= Math.max(0, words.length - 4); k--) {
    const w = words[k];
    if (STAGE_DETERMINERS.has(w.toLowerCase()) || /^[A-Z][a-z]+['\u2019]s$/.test(w)) return true;
  }
  return false;
}

// A named doer right before (only spaces between): a pronoun or a capital.
function stageNamedDoerBefore(before) {
  const m = /(?:^|[^A-Za-z'\u2019])(he|she|it|who|[A-Z][A-Za-z'\u2019]*)[ \t]+$/.exec(before.slice(-STAGE_DOER_REACH));
  return m !== null && !STAGE_NOT_DOER.has(m[1]);
}

function stageHasDoer(line, start, end, entry) {
  const before = line.slice(Math.max(0, start - STAGE_CLAUSE_REACH), start);
  if (stageNamedDoerBefore(before) || stageNounDoerBefore(before)) return true;
  if (entry.doer === 'named') return false;
  if (STAGE_AUX_BEFORE.test(before)) return true;
  const m = STAGE_COMPOUND_BEFORE.exec(line.slice(Math.max(0, start - STAGE_COMPOUND_REACH), start));
  return m !== null && (STAGE_SUBJECT_PRONOUNS.has(m[1].toLowerCase()) || !STAGE_NOT_SUBJECT.has(m[1]));
}

// Whether the single word at [start, end) is a stage direction.
function stageWordIsGesture(line, start, end, word, entry) {
  if (/[\u00C0-\u024F]/.test(line[start - 1] || '') || /[\u00C0-\u024F]/.test(line[end] || '')) return false;
  // A capital mid-sentence is a name (Detective Grin, Shrug Creek).
  if (/^[A-Z]/.test(word) && !atSentenceStart(line, start) && !/[([:]\s*$/.test(line.slice(Math.max(0, start - 3), start))) return false;
  const before = line.slice(Math.max(0, start - STAGE_CLAUSE_REACH), start);
  if (!STAGE_FIGURE_KEEPS.has(word.toLowerCase()) && stageFigureBefore(before)) return false;
  const after = line.slice(end, end + 40);
  if (entry.root === 'shrug' && /^\s+off\b/i.test(after)) return false;
  if (STAGE_NOT_OF.test(after)) return false;
  return (entry.doer === 's' && !entry.s) || stageHasDoer(line, start, end, entry);
}

// One line's stage directions, in line offsets: gesture words, then the
// several-word gestures that overlap none of them, in the patterns' order.
function stageLineFindings(line) {
  const index = stageFormIndex();
  const { byStart, searched, gate } = stagePhrasePatterns();
  const found = [];
  const phrases = [];
  proseLetterRuns(line, (start, end) => {
    if (!proseGateOpen(gate, line, start, end)) return;
    const word = line.slice(start, end);
    const lower = word.toLowerCase();
    const entry = index.get(lower);
    if (entry && stageWordIsGesture(line, start, end, word, entry)) found.push({ start, end, kind: 'word', keys: [entry.root] });
    const patterns = byStart.get(lower);
    if (!patterns) return;
    for (const p of patterns) {
      p.re.lastIndex = start;
      const m = p.re.exec(line);
      if (m) phrases.push({ start, end: start + m[0].length, key: p.key, order: p.order });
    }
  });
  for (const p of searched) {
    p.re.lastIndex = 0;
    for (let m = p.re.exec(line); m !== null; m = p.re.exec(line)) {
      if (m[0] === '') p.re.lastIndex++;
      else phrases.push({ start: m.index, end: m.index + m[0].length, key: p.key, order: p.order });
    }
  }
  phrases.sort((a, b) => a.order - b.order || a.start - b.start);
  for (const p of phrases) {
    if (found.some((f) => f.start < p.end && f.end > p.start)) continue;
    found.push({ start: p.start, end: p.end, kind: 'word', keys: [p.key] });
  }
  found.sort((a, b) => a.start - b.start);
  return found;
}

const stageLineMemo = paragraphMemo(stageLineFindings);

function stageFindings(text) {
  const found = [];
  byLine(text, stageLineMemo, (list, lineStart) => {
    for (const f of list) found.push({ ...f, keys: f.keys.slice(), start: f.start + lineStart, end: f.end + lineStart });
  });
  return proseHooked('stage', text, found);
}

function stageSummary(text, opts, ctx) {
  return summariseFindings(ctx ? ctx.found('stage') : stageFindings(text));
}

// ---- dated or hurtful words ----

// Groups of terms with what is used now (none: nothing said instead). The
// first sixty are the check's own list; the last are the slur groups of npm
// retext-equality 6.6.0 (MIT License, Copyright (c) Titus Wormer) picked by
// hand for fiction, each with its modern term. The generated slur table
// (INCLUSIVE_SLURS) comes after them, with nothing said instead.
let INCLUSIVE_WORDS = [
  [['idiot', 'imbecile', 'feebleminded', 'feeble minded'], ['foolish', 'ludicrous', 'silly']],
  [['moron'], []],
  [['ablebodied'], ['non-disabled']],
  [['suffering from aids', 'suffer from aids', 'suffers from aids', 'afflicted with aids', 'victim of aids', 'aids victim'], ['person with AIDS']],
  [['authoress'], ['author', 'writer']],
  [['aviatrix'], ['aviator']],
  [['deaf and dumb', 'deafmute'], ['deaf']],
  [['downs syndrome'], ['Down Syndrome']],
  [['vertically challenged', 'midget'], ['person with dwarfism', 'little person']],
  [['eskimo'], ['Inuit']],
  [['eskimos'], ['Inuits']],
  [['executrix'], ['executor']],
  [['cripple', 'crippled', 'gimp'], ['person with a limp']],
  [['gypsy', 'gypsies', 'gipsy', 'gipsies'], ['Romani', 'Traveller']],
  [['mental defective'], ['person with an intellectual disability']],
  [['stewardess'], ['flight attendant']],
  [['mohammedan', 'mohammedans', 'mahometan', 'mahometans'], ['Muslim', 'Muslims']],
  [['papist', 'papists'], ['Catholic', 'Catholics']],
  [['hunchback', 'hunchbacks', 'hunchbacked'], ['person with kyphosis', 'person with a curved spine']],
  [['dotard', 'dotards'], ['older person']],
  [['guttersnipe', 'guttersnipes'], ['street child']],
  [['spinster', 'old maid'], ['unmarried woman', 'single woman']],
  [['half-caste', 'halfcaste', 'mulatto', 'quadroon'], ['person of mixed race']],
  [['deaf mute', 'deaf-mute'], ['deaf']],
  [['negress', 'jewess', 'squaw'], ['woman']],
  [['lunatic'], ['person with a mental illness']],
  [['harelip', 'hare lip'], ['cleft-lip and palate']],
  [['hermaphrodite', 'pseudohermaphrodite', 'pseudo hermaphrodite'], ['person who is intersex', 'person']],
  [['indian give', 'indian giver'], ['go back on one\u2019s offer']],
  [['mongoloid'], ['person with Down Syndrome']],
  [['nonwhite', 'non white'], ['person of color', 'people of color']],
  [['orientals'], ['Asian people']],
  [['poetess'], ['poet']],
  [['red indian', 'redskin'], ['Native American']],
  [['retard', 'retarded', 'short bus'], ['silly', 'dullard']],
  [['schizophrenic', 'schizo'], ['person with schizophrenia']],
  [['spastic', 'spaz'], ['person with cerebral palsy', 'twitch']],
  [['transgendered'], ['transgender']],
  [['transvestite'], ['cross-dresser']],
  [['confined to a wheelchair', 'bound to a wheelchair', 'restricted to a wheelchair', 'wheelchair bound'], ['uses a wheelchair']],
  [['usherette'], ['usher']],
  [['suffers from multiple sclerosis', 'victim of multiple sclerosis', 'afflicted with multiple sclerosis'], ['person who has multiple sclerosis']],
  [['stroke victim'], ['individual who has had a stroke']],
  [['infantile paralysis', 'suffers from polio'], ['polio', 'person who had polio']],
  [['suffers from muscular dystrophy'], ['person who has muscular dystrophy']],
  [['suffering from a disability'], ['has a disability', 'person with a disability']],
  [['commit suicide', 'complete suicide', 'successful suicide'], ['die by suicide']],
  [['committed suicide', 'completed suicide'], ['died by suicide']],
  [['sex change operation'], ['sex reassignment surgery', 'gender confirmation surgery']],
  [['homosexual couple'], ['couple']],
  [['homosexual marriage'], ['gay marriage', 'same-sex marriage']],
  [['gay lifestyle', 'homosexual lifestyle'], ['gay lives', 'gay/lesbian lives']],
  [['lady doctor'], ['doctor']],
  [['woman lawyer'], ['lawyer']],
  [['woman painter'], ['painter']],
  [['handicapped'], ['person with a handicap', 'accessible']],
  [['handicapped parking'], ['accessible parking']],
  [['birth defect'], ['has a disability', 'person with a disability']],
  [['hearing impaired', 'hearing impairment'], ['hard of hearing', 'partially deaf']],
  [['differently abled', 'handicapable', 'specially abled', 'diffability'], ['has a disability', 'person with a disability']],
  // Slur groups: "homo" (Homo sapiens), "dyke" (a bank) and "spade" (a tool) are left out.
  [['fag', 'faggot', 'sodomite'], ['gay']],
  [['tranny'], ['transgender']],
  [['shemale', 'she male', 'heshe'], ['transgender person']],
  [['japs'], ['Japanese people']],
  [['gyppo'], ['Romani', 'Traveller']],
  [['towelhead', 'towel head'], ['Arab', 'Middle Eastern person']],
];
// Terms counted in any case (a capital is no name for them), besides every
// form of the generated slurs.
let INCLUSIVE_ANY_CASE = new Set(['eskimo', 'eskimos', 'downs syndrome', 'orientals', 'red indian', 'red indians',
  'redskin', 'redskins', 'mohammedan', 'mohammedans', 'papist', 'papists', 'japs', 'gyppo', 'towelhead', 'towel head']);
// Terms that are also verbs, and the words after them that make them one (retarded its pace).
let INCLUSIVE_VERBS = new Set(['retarded', 'handicapped', 'crippled', 'cripple', 'cripples', 'crippling', 'retard',
  'retards', 'retarding']);
// Object pronouns too: "their back water must have retarded him".
let INCLUSIVE_VERB_AFTER = /^\s+(?:its|his|her|their|the|our|my|your|by|in(?!\s+\d)|for|that|this|these|those|it|all|him|them|us|me|you)\b/i;
// Uses that are no term (gypsy moth, lunatic fringe, spic and span).
let INCLUSIVE_NOT_PHRASE = /^(?:(?:gypsy|gipsy)\s+moths?|lunatic\s+fringe|spic?k?\s+and\s+span)\b/i;
let INCLUSIVE_FAG_END = /^fag[\s-]+ends?\b/i;
// Plural endings: none after s, "es" or "s" after o, "s" after any other letter or digit.
let INCLUSIVE_PLURAL_O = '(?:es|s)?';
let INCLUSIVE_PLURAL = 's?';
const INCLUSIVE_TITLES = /(?:^|[^A-Za-z])(?:Mr|Mrs|Ms|Miss|Dr|Herr|Frau)\.?\s+$/;

function inclusiveTermSource(term) {
  const words = term.toLowerCase().split(/[\s-]+/).filter(Boolean)
    .map((w) => w.replace(/[.*+?^${}()|[\]\\]/g, '\\$&').replace(/['\u2019]/g, "['\\u2019]"));
  let source = words.join('[\\s-]+');
  const last = term[term.length - 1];
  if (/[a-z0-9]/i.test(last)) source += (/s$/i.test(term) ? '' : /o$/i.test(term) ? INCLUSIVE_PLURAL_O : INCLUSIVE_PLURAL) + '\\b';
  return source;
}

// The terms indexed by their first word (and its plurals for one-word
// terms), longest first, and by the term: {term, re (sticky), instead, anyCase}.
const inclusiveIndex = keptForRules(() => {
  const anyCase = new Set(INCLUSIVE_ANY_CASE);
  const terms = [];
  const seen = new Set();
  const add = (term, instead, always) => {
    const lower = term.toLowerCase();
    if (always) anyCase.add(lower);
    if (seen.has(lower)) return;
    seen.add(lower);
    terms.push({ term: lower, instead, order: terms.length });
  };
  for (const [group, instead] of INCLUSIVE_WORDS) for (const term of group) add(term, instead, false);
  for (const group of proseTables().inclusiveSlurs) for (const term of group) add(term, [], true);
  terms.sort((a, b) => b.term.length - a.term.length || a.order - b.order);
  const byWord = new Map();
  const byTerm = new Map();
  for (const t of terms) {
    byTerm.set(t.term, t);
    t.re = new RegExp(inclusiveTermSource(t.term), 'iy');
    t.anyCase = anyCase.has(t.term);
    const first = t.term.split(/[\s-]+/)[0].replace(/['\u2019].*$/, '');
    const keys = new Set([first]);
    if (!/[\s-]/.test(t.term)) for (const ending of ['s', 'es']) keys.add(first + ending);
    for (const k of keys) {
      if (!byWord.has(k)) byWord.set(k, []);
      byWord.get(k).push(t);
    }
  }
  return { byWord, byTerm, gate: proseWordGate(byWord.keys()) };
});

// One line's matches: [{start, end, term}] in line offsets, before the book's exclusions.
function inclusiveLineMatches(line) {
  const { byWord, gate } = inclusiveIndex();
  const found = [];
  let reach = 0;
  proseLetterRuns(line, (start, end) => {
    if (start < reach || !proseGateOpen(gate, line, start, end)) return;
    const list = byWord.get(line.slice(start, end).toLowerCase());
    if (!list) return;
    for (const t of list) {
      t.re.lastIndex = start;
      const hit = t.re.exec(line);
      if (!hit) continue;
      found.push({ start, end: start + hit[0].length, term: t.term });
      reach = start + hit[0].length;
      return;
    }
  });
  return found;
}

const inclusiveLineMemo = paragraphMemo(inclusiveLineMatches);

function inclusiveTermOf(term) {
  return inclusiveIndex().byTerm.get(term) || null;
}

// Whether a match is left out: a name, a verb use, a phrase that is no term.
function inclusiveLeftOut(text, start, end, t, book) {
  const found = text.slice(start, end);
  const after = text.slice(end, end + 40);
  const from = text.slice(start, start + 40);
  if (INCLUSIVE_NOT_PHRASE.test(from) || INCLUSIVE_FAG_END.test(from)) return true;
  if (INCLUSIVE_VERBS.has(found.toLowerCase()) && INCLUSIVE_VERB_AFTER.test(after)) return true;
  if (t.anyCase) return text[start - 1] === '-' || INCLUSIVE_TITLES.test(text.slice(Math.max(0, start - 8), start));
  if (!/^[A-Z]/.test(found)) return false;
  const first = found.split(/[\s-]+/)[0].toLowerCase();
  if (book.names().has(found.toLowerCase()) || book.names().has(first)) return true;
  if (!atSentenceStart(text, start)) return true;
  return !book.small().has(first);
}

function inclusiveFindings(text, opts) {
  const o = opts || {};
  const full = o.full || text;
  let names = null;
  let small = null;
  const book = {
    names: () => names || (names = proseNamesOf(text, o)),
    small: () => small || (small = proseSmallWords(full)),
  };
  const found = [];
  byLine(text, inclusiveLineMemo, (list, lineStart) => {
    for (const hit of list) {
      const start = hit.start + lineStart;
      const end = hit.end + lineStart;
      const t = inclusiveTermOf(hit.term);
      if (!t || inclusiveLeftOut(text, start, end, t, book)) continue;
      found.push({ start, end, kind: 'word', keys: [t.term], instead: t.instead.slice() });
    }
  });
  return proseHooked('inclusive', text, found, (start, end, key) => {
    const t = inclusiveTermOf(key);
    return { start, end, kind: 'word', keys: [key], instead: t ? t.instead.slice() : [] };
  });
}

function inclusiveSummary(text, opts, ctx) {
  const found = ctx ? ctx.found('inclusive') : inclusiveFindings(text, opts);
  const entry = summariseFindings(found);
  entry.labels = {};
  for (const f of found) {
    const key = f.keys[0];
    if (Object.hasOwn(entry.labels, key)) continue;
    const instead = Array.isArray(f.instead) ? f.instead : [];
    entry.labels[key] = instead.length > 0 ? `${key} \u2192 ${instead.join(', ')}` : key;
  }
  return entry;
}
