'use strict';
// The registry of the 48 checks: id, title, group, pass, stage and what each
// reads; the groups, the passes, the report rows that join checks doing one
// job, the rating of such a row, and the version numbers that tell a stored
// report from a current one.

// Raised whenever a check changes what it finds.
const PROSE_CHECKS_BASE = 23;
// The base, or "<base>+<rules id>" while a rules file is in use.
let PROSE_CHECKS_VERSION = PROSE_CHECKS_BASE;
// The finding code's number; a rules file's light lines count only when measured for it.
const PROSE_FINDING_CODE = 13;
let PROSE_LINES_FOR = PROSE_FINDING_CODE;

const PROSE_GROUPS = Object.freeze([
  { id: 'words', title: 'Word choice' },
  { id: 'show', title: 'Show, don\u2019t tell' },
  { id: 'sentences', title: 'Sentences and flow' },
  { id: 'story', title: 'Story and dialogue' },
  { id: 'consistency', title: 'Consistency' },
].map(Object.freeze));

const PROSE_PASSES = Object.freeze([
  { n: 1, id: 'structure', title: 'Structure' },
  { n: 2, id: 'scenes', title: 'Scenes and dialogue' },
  { n: 3, id: 'sentences', title: 'Sentences' },
  { n: 4, id: 'words', title: 'Words' },
  { n: 5, id: 'proofing', title: 'Proofing' },
].map(Object.freeze));

// Notes: off (off until turned on), setting (only with a book setting),
// narration (reads the narration only), book (judged by the whole book's
// habits), chapters (only for the whole book), split (slow: a worker of its
// own for the whole book), hooks (both rule hooks), never (the never-flag hook only).
const PROSE_CHECK_TABLE = [
  ['adverbs', 'Adverbs', 'words', 4, 'edit', 'hooks'],
  ['passive', 'Passive voice', 'sentences', 3, 'edit', 'narration hooks'],
  ['tensePov', 'Tense and point of view', 'story', 2, 'edit', ''],
  ['dialogueTags', 'Dialogue tags', 'story', 2, 'edit', 'hooks'],
  ['filterWords', 'Filter words', 'show', 4, 'edit', 'narration hooks'],
  ['cliches', 'Clich\u00e9s', 'words', 4, 'edit', 'narration hooks'],
  ['repeatedWords', 'Repeated words nearby', 'words', 4, 'edit', 'narration'],
  ['sentenceStarts', 'Repetitive openers', 'sentences', 3, 'edit', ''],
  ['rhythm', 'Sentence rhythm', 'sentences', 3, 'edit', ''],
  ['paragraphs', 'Paragraph length', 'sentences', 3, 'edit', ''],
  ['telling', 'Telling emotions', 'show', 4, 'edit', 'hooks'],
  ['abstract', 'Abstract writing', 'show', 4, 'edit', 'narration'],
  ['crutch', 'Your crutch words', 'words', 4, 'edit', 'narration'],
  ['weak', 'Weak constructions', 'words', 4, 'edit', 'hooks'],
  ['senses', 'The five senses', 'show', 2, 'edit', 'narration'],
  ['readability', 'Readability', 'sentences', 3, 'edit', ''],
  ['dialogue', 'Dialogue and narrative', 'story', 2, 'edit', ''],
  ['pacing', 'Pacing per chapter', 'story', 1, 'edit', 'chapters'],
  ['spelling', 'US or UK spelling', 'consistency', 5, 'edit', 'book'],
  ['nameSlips', 'Name spelling slips', 'consistency', 5, 'slip', 'book never'],
  ['dialogueQuotes', 'Dialogue quotes', 'consistency', 5, 'edit', 'book never'],
  ['dashes', 'Dashes', 'consistency', 5, 'edit', 'book never'],
  ['quoteMarks', 'Curly or straight quotes', 'consistency', 5, 'edit', 'book never'],
  ['ellipses', 'Ellipses', 'consistency', 5, 'edit', 'book never'],
  ['spacing', 'Spacing slips', 'consistency', 5, 'slip', 'hooks'],
  ['twoWays', 'Words written two ways', 'consistency', 5, 'edit', 'book never'],
  ['unfinished', 'Unfinished sentences', 'sentences', 5, 'slip', 'book hooks'],
  ['doubled', 'Doubled words and marks', 'words', 5, 'slip', 'hooks'],
  ['inclusive', 'Dated or hurtful words', 'words', 4, 'edit', 'off narration hooks'],
  ['uncommon', 'Uncommon words', 'words', 4, 'edit', 'narration hooks'],
  ['toneSlips', 'Tone slips', 'words', 4, 'edit', 'narration hooks'],
  ['olderWords', 'Above their age', 'words', 4, 'edit', 'setting hooks'],
  ['outOfTime', 'Out of their time', 'words', 4, 'edit', 'setting hooks'],
  ['soundAlike', 'Homophones and sound-alikes', 'words', 5, 'slip', 'split'],
  ['grammar', 'Grammar', 'words', 5, 'slip', 'split never'],
  ['spellCheck', 'Spell check', 'words', 5, 'slip', 'split never'],
  ['oneOrTwo', 'One word or two', 'words', 5, 'slip', ''],
  ['chicago', 'Punctuation style (Chicago)', 'consistency', 5, 'edit', 'hooks'],
  ['dialoguePunct', 'Dialogue punctuation', 'story', 5, 'edit', 'hooks'],
  ['monologues', 'Monologues', 'story', 2, 'edit', ''],
  ['whiteRoom', 'White room', 'show', 2, 'edit', ''],
  ['chapterOpenings', 'Chapter openings', 'story', 1, 'edit', 'chapters'],
  ['stage', 'Stage directions', 'words', 2, 'edit', 'narration hooks'],
  ['punctuation', 'Punctuation habits', 'sentences', 3, 'edit', 'narration'],
  ['ingOpeners', '\u201c-ing\u201d openers', 'sentences', 3, 'edit', 'narration hooks'],
  ['duplicates', 'Duplicate paragraphs', 'consistency', 5, 'slip', 'book'],
  ['continuity', 'Continuity slips', 'consistency', 2, 'slip', 'book split'],
  ['headHops', 'Head hopping', 'story', 2, 'edit', 'book hooks'],
];

const PROSE_CHECKS = Object.freeze(PROSE_CHECK_TABLE.map(([id, title, group, pass, stage, notes]) => {
  const note = new Set(notes.split(' ').filter(Boolean));
  const check = { id, title, group, pass, stage };
  if (note.has('off')) check.offByDefault = true;
  return Object.freeze(check);
}));

function proseChecksNoted(note) {
  return Object.freeze(PROSE_CHECK_TABLE.filter((row) => row[5].split(' ').includes(note)).map((row) => row[0]));
}

const NARRATIVE_ONLY = proseChecksNoted('narration');
const PROSE_NEEDS_SETTING = proseChecksNoted('setting');
const PROSE_BOOK_REFERENCED = proseChecksNoted('book');
const PROSE_BOOK_ONLY = proseChecksNoted('chapters');
const PROSE_SPLIT = proseChecksNoted('split');
const PROSE_HOOK_NEVER_ONLY = proseChecksNoted('never');
const PROSE_HOOK_CHECKS = Object.freeze([...proseChecksNoted('hooks'), ...PROSE_HOOK_NEVER_ONLY]);
const PROSE_SLIP_CHECKS = Object.freeze(PROSE_CHECKS.filter((c) => c.stage === 'slip').map((c) => c.id));
const PROSE_CHECK_BY_ID = new Map(PROSE_CHECKS.map((c) => [c.id, c]));

// Checks doing one job share a report row; each part stays its own check.
const PROSE_ROWS = Object.freeze([
  ['punctStyle', 'Punctuation consistency', ['dialogueQuotes', 'quoteMarks', 'dashes', 'ellipses'], 'One style throughout'],
  ['spellings', 'Spelling consistency', ['spelling', 'twoWays', 'nameSlips'], 'Consistent'],
  ['openers', 'Sentence openers', ['sentenceStarts', 'ingOpeners'], 'None found'],
  ['doubles', 'Doubled words and paragraphs', ['doubled', 'duplicates'], 'None found'],
  ['punctRules', 'Punctuation rules', ['dialoguePunct', 'chicago'], 'None found'],
  ['dialogueBalance', 'Dialogue balance', ['dialogue', 'monologues'], 'Balanced'],
  ['lengths', 'Sentence and paragraph length', ['rhythm', 'paragraphs'], 'Varied'],
  ['repeats', 'Repeated and crutch words', ['repeatedWords', 'crutch'], 'None found'],
  ['setting', 'Senses and setting', ['senses', 'whiteRoom'], 'Rich'],
  ['showTell', 'Show, don\u2019t tell', ['telling', 'abstract'], 'None found'],
  ['standOut', 'Words that stand out', ['uncommon', 'toneSlips', 'olderWords', 'outOfTime'], 'None found'],
].map(([id, title, parts, ok]) => Object.freeze({ id, title, parts: Object.freeze(parts), ok })));

const PROSE_ROW_OF_CHECK = new Map(PROSE_ROWS.flatMap((row) => row.parts.map((part) => [part, row])));
const PROSE_LIGHT_ORDER = Object.freeze(['red', 'orange', 'green', 'none']);

function proseChecks() {
  return PROSE_CHECKS.map((c) => ({ ...c }));
}

function proseGroups() {
  return PROSE_GROUPS.map((g) => ({ ...g }));
}

function prosePasses() {
  return PROSE_PASSES.map((p) => ({ ...p }));
}

function proseCheck(id) {
  return PROSE_CHECK_BY_ID.get(id) || null;
}

function proseRowId(checkId) {
  const row = PROSE_ROW_OF_CHECK.get(checkId);
  return row ? row.id : checkId;
}

// The report rows in the panel's order: a check of no combined row is a row
// of its own; a combined row stands where its first part would.
function proseRows() {
  const rows = [];
  for (const check of PROSE_CHECKS) {
    const row = PROSE_ROW_OF_CHECK.get(check.id);
    if (!row) {
      rows.push({ id: check.id, title: check.title, pass: check.pass, parts: [{ ...check }], combined: false });
    } else if (row.parts[0] === check.id) {
      rows.push({
        id: row.id, title: row.title, pass: check.pass, parts: row.parts.map((id) => ({ ...proseCheck(id) })),
        combined: true, ok: row.ok,
      });
    }
  }
  return rows;
}

// The worst of the lights given, in the order red, orange, green, none.
function proseWorstLight(lights) {
  let worst = 'none';
  for (const light of lights) {
    if (PROSE_LIGHT_ORDER.indexOf(light) < PROSE_LIGHT_ORDER.indexOf(worst)) worst = light;
  }
  return worst;
}

// A row's light and verdict from its parts' lights (check id -> {light,
// verdict}), leaving out the checks in `off`; null when no part is rated.
function proseRowRating(row, lights, off) {
  const ignored = off instanceof Set ? off : new Set(off || []);
  const given = lights || {};
  const parts = row.parts.map((p) => (typeof p === 'string' ? proseCheck(p) : p));
  const rated = parts.filter((p) => !ignored.has(p.id) && Object.hasOwn(given, p.id) && given[p.id]);
  if (rated.length === 0) return null;
  if (!row.combined) {
    const only = given[rated[0].id];
    return { light: only.light, verdict: only.verdict };
  }
  const light = proseWorstLight(rated.map((p) => given[p.id].light));
  const flagged = rated.filter((p) => {
    const l = given[p.id];
    return l.light === 'red' || l.light === 'orange' || (l.light === 'none' && /too little/.test(l.verdict || ''));
  });
  let verdict;
  if (flagged.length === 1) verdict = `${flagged[0].title}: ${given[flagged[0].id].verdict}`;
  else if (flagged.length > 1) {
    if (flagged.length < rated.length) verdict = `${flagged.length} of ${rated.length} to look at`;
    else verdict = rated.length === 2 ? 'Both to look at' : `All ${rated.length} to look at`;
  } else verdict = light === 'green' ? row.ok : 'Nothing to judge';
  return { light, verdict };
}
