'use strict';
// What the Edit tab checks, worked out from plain values: the view (pass and
// scope), the book's chapters and scenes from Bird's Eye's segments, the range
// a check looks in, the options every check is given, the writer's ignores,
// failure words for the report and the log, and the done line.

const PROSE_VIEW_DEFAULT = Object.freeze({ pass: 1, scope: 'scene', c: 0, s: 0, back: 2 });
const PROSE_VIEW_SCOPES = Object.freeze(['scene', 'chapter', 'book', 'today', 'since']);
const PROSE_IGNORED_KEYS_KEPT = 200;
const PROSE_IGNORED_PLACES_KEPT = 500;
// Locators that always look at the whole book.
const PROSE_WHOLE_BOOK_FINDERS = Object.freeze(['looks', 'lines', 'notes', 'comments', 'places', 'glossary']);
const PROSE_GRAMMAR_BESIDE = Object.freeze(['soundAlike', 'oneOrTwo', 'doubled']);
const PROSE_NO_DOCUMENT = 'No tracked document yet \u2013 open a manuscript tab first';
const PROSE_NO_TEXT_HERE = 'there\u2019s no document open on this page \u2013 open a chapter or document in the editor first';
const PROSE_CANT_READ_YET = 'the page can\u2019t be read yet \u2013 click the Quillbrook toolbar icon on it first';
const PROSE_STALE = 'Switched to another document';
const PROSE_WHOLE_BOOK_LABEL = 'the whole book';

// ---- the view ----

// A stored view taken field by field; a field outside its values gets its default.
function cleanProseView(stored) {
  const v = stored && typeof stored === 'object' ? stored : {};
  const whole = (n) => (typeof n === 'number' && Number.isFinite(n) ? Math.max(0, Math.trunc(n)) : 0);
  return {
    pass: v.pass === 'full' || [1, 2, 3, 4, 5].includes(v.pass) ? v.pass : PROSE_VIEW_DEFAULT.pass,
    scope: PROSE_VIEW_SCOPES.includes(v.scope) ? v.scope : PROSE_VIEW_DEFAULT.scope,
    c: whole(v.c),
    s: whole(v.s),
    back: [2, 3, 4, 5].includes(v.back) ? v.back : PROSE_VIEW_DEFAULT.back,
  };
}

// ---- the book's parts ----

// A scene's own name: its chapter's name and " – " taken off the front.
function proseSceneName(label, chapterNames) {
  const name = typeof label === 'string' ? label.trim() : '';
  for (const chapter of chapterNames) {
    if (typeof chapter !== 'string' || chapter === '' || !name.startsWith(chapter + ' \u2013')) continue;
    const rest = name.slice(chapter.length + 2);
    if (rest === '' || /^\s/.test(rest)) return rest.trim();
  }
  return name;
}

// Chapters {label, statsLabel, title, open, start, end, scenes} from Bird's
// Eye's chapter segments; scenesOf(segment) gives a chapter's scene segments.
function proseParts(segments, scenesOf, openChapterLabel) {
  const chapters = Array.isArray(segments) ? segments : [];
  return chapters.map((seg, i) => {
    const last = i === chapters.length - 1;
    let label;
    if (seg.open) label = typeof openChapterLabel === 'string' && openChapterLabel.trim() ? openChapterLabel : 'Not yet marked';
    else label = seg.title || seg.label || `Chapter ${i + 1}`;
    const start = seg.start;
    const end = last ? null : seg.end;
    const found = typeof scenesOf === 'function' ? scenesOf(seg) || [] : [];
    const scenes = found.length === 0
      ? [{ kind: 'opening', heading: null, label, start, end }]
      : found.map((sc, k) => ({
        kind: sc.kind || 'opening',
        heading: typeof sc.heading === 'string' ? sc.heading : null,
        label: proseSceneName(sc.label, [seg.label, label]) || `Scene ${k + 1}`,
        start: sc.start,
        end: last && k === found.length - 1 ? null : sc.end,
      }));
    return { label, statsLabel: seg.label || null, title: seg.title || null, open: seg.open === true, start, end, scenes };
  });
}

// What is checked: {kind, range, label, parts, c, s}. today/since: the
// paragraphs changed today (and on the last day worked on), as word ranges.
function proseScopeInfo(view, parts, today, since) {
  const v = cleanProseView(view);
  const list = Array.isArray(parts) ? parts : [];
  const onePass = v.pass !== 1 && v.pass !== 'full';
  const info = (kind, range, label, c = 0, s = 0) => ({
    kind, range, label: v.pass === 1 ? PROSE_WHOLE_BOOK_LABEL : label, parts: list, c, s,
  });
  if (v.scope === 'today' && onePass) return info('today', { parts: today || [] }, 'today\u2019s changes');
  if (v.scope === 'since' && onePass) return info('since', { parts: since || [] }, 'your changes since last time');
  if (list.length === 0 || v.pass === 'full' || v.scope === 'book') return info('book', null, PROSE_WHOLE_BOOK_LABEL);
  const c = Math.min(v.c, list.length - 1);
  const chapter = list[c];
  if (v.scope === 'chapter') return info('chapter', { start: chapter.start, end: chapter.end }, chapter.label, c);
  const s = Math.min(v.s, chapter.scenes.length - 1);
  const scene = chapter.scenes[s];
  const label = chapter.scenes.length > 1 ? `${chapter.label}, scene ${s + 1}` : chapter.label;
  return info('scene', { start: scene.start, end: scene.end }, label, c, s);
}

// Where a check's findings are looked for. how: {tab ('write' or 'edit'),
// slipsRange, checked (the range of what is checked), book (checks shown for
// the whole book), matrixRange}.
function proseRangeFor(checkId, how) {
  const h = how || {};
  if (PROSE_WHOLE_BOOK_FINDERS.includes(checkId)) return null;
  if (checkId === 'mentions') return h.matrixRange || null;
  if (h.tab === 'write') return PROSE_SLIP_CHECKS.includes(checkId) ? h.slipsRange || null : null;
  if (PROSE_BOOK_ONLY.includes(checkId) || (h.book && h.book.includes(checkId))) return null;
  return h.checked === undefined ? null : h.checked;
}

function proseRangeKey(mode, slipsRange, view, bookIds) {
  return JSON.stringify([mode, slipsRange === undefined ? null : slipsRange, cleanProseView(view), [...(bookIds || [])]]);
}

// ---- what the checks are given ----

function proseNonBlank(s) {
  return typeof s === 'string' && s.trim() !== '';
}

// Every chapter marker with a position, as {label, end}; the last chapter of a scan runs on.
function proseChapters(markers) {
  return (Array.isArray(markers) ? markers : [])
    .filter((m) => m && m.type === 'chapter' && typeof m.wordCount === 'number')
    .map((m) => ({ label: typeof m.label === 'string' ? m.label : '', end: m.toEnd === true ? Number.MAX_SAFE_INTEGER : m.wordCount }));
}

function proseScenes(markers) {
  return (Array.isArray(markers) ? markers : [])
    .filter((m) => m && m.type === 'scene' && typeof m.wordCount === 'number').map((m) => m.wordCount);
}

// The editor's headings, then the labels of the markers that are not break lines.
function proseHeadings(editorHeadings, markers) {
  const own = (Array.isArray(editorHeadings) ? editorHeadings : []).filter((h) => typeof h === 'string');
  const labelled = (Array.isArray(markers) ? markers : []).filter((m) => m && m.symbol !== true && proseNonBlank(m.label));
  return [...own, ...labelled.map((m) => m.label)];
}

function proseHeadingsKnown(editorHeadings, markers) {
  if ((Array.isArray(editorHeadings) ? editorHeadings : []).some(proseNonBlank)) return true;
  return (Array.isArray(markers) ? markers : []).some((m) => m && proseNonBlank(m.label)
    && !(m.label === 'Opening' && (typeof m.wordCount !== 'number' || m.wordCount === 0)));
}

// {character name without full stops: "m", "f" or "x"}, or null when none has one.
function proseGenders(genders) {
  const out = {};
  for (const [name, g] of Object.entries(genders && typeof genders === 'object' ? genders : {})) {
    if (['m', 'f', 'x'].includes(g)) out[name.replace(/\./g, '')] = g;
  }
  return Object.keys(out).length > 0 ? out : null;
}

function proseGlossaryWords(glossary) {
  const words = [];
  for (const e of Array.isArray(glossary) ? glossary : []) {
    if (e && proseNonBlank(e.word)) words.push(e.word);
    for (const also of e && Array.isArray(e.also) ? e.also : []) if (proseNonBlank(also)) words.push(also);
  }
  return words;
}

// The book's own words the spell check never flags.
function spellOwnWordsHere(record) {
  const r = record || {};
  const aliases = (r.characterLinks && r.characterLinks.aliases) || {};
  const words = [
    ...(r.trackedCharacters || []), ...(r.trackedPlaces || []),
    ...Object.keys(aliases), ...Object.values(aliases).flat(), ...proseGlossaryWords(r.glossary),
  ];
  return [...new Set(words.filter(proseNonBlank))];
}

// The options of whole-text and scope reports, from the document's record
// {chapterMarkers, characterGenders, characterLinks, glossary, bookSettings},
// the editor's headings and italics, and the ignores.
function proseAnalysisOptions(record, editor, ignores) {
  const r = record || {};
  const e = editor || {};
  const settings = r.bookSettings || {};
  return {
    chapters: proseChapters(r.chapterMarkers),
    scenes: proseScenes(r.chapterMarkers),
    headings: proseHeadings(e.headings, r.chapterMarkers),
    headingsKnown: proseHeadingsKnown(e.headings, r.chapterMarkers),
    italic: Array.isArray(e.italic) ? e.italic : [],
    genders: proseGenders(r.characterGenders),
    aliases: (r.characterLinks && r.characterLinks.aliases) || {},
    timeline: true,
    glossary: proseGlossaryWords(r.glossary),
    setIn: settings.setIn === undefined ? null : settings.setIn,
    readers: settings.readers === undefined ? null : settings.readers,
    leaveDialogue: true,
    grammarBeside: PROSE_GRAMMAR_BESIDE.filter((id) => !proseCheckOff(id, ignores)),
    grammarOff: proseCheckOff('grammar', ignores),
  };
}

// The options for finding one check's places. extra: what some finders need
// {quotes, noteMarks, places, placeAlso, glossaryShow, names, speaker, said, notSaid, narrator, mentionNames, mentionAliases}.
function proseOpts(checkId, range, record, editor, ignores, extra) {
  const base = proseAnalysisOptions(record, editor, ignores);
  const x = extra || {};
  const r = record || {};
  const opts = {
    italic: base.italic, chapters: base.chapters, scenes: base.scenes, headings: base.headings,
    headingsKnown: base.headingsKnown, genders: base.genders, aliases: base.aliases,
    family: (r.characterLinks && r.characterLinks.family) || [], range, leaveDialogue: true,
    grammarBeside: base.grammarBeside, grammarOff: base.grammarOff,
  };
  const more = {
    comments: { quotes: x.quotes }, notes: { noteMarks: x.noteMarks }, places: { places: x.places, placeAlso: x.placeAlso },
    uncommon: { glossary: base.glossary }, spellCheck: { ownWords: spellOwnWordsHere(r) }, toneSlips: { setIn: base.setIn },
    outOfTime: { setIn: base.setIn }, olderWords: { readers: base.readers }, glossary: { glossaryShow: x.glossaryShow },
    continuity: { timeline: true },
    lines: { names: x.names, speaker: x.speaker, said: x.said, notSaid: x.notSaid, narrator: x.narrator },
    mentions: { names: x.mentionNames, aliases: x.mentionAliases || {}, family: x.mentionFamily || [] },
  };
  return Object.hasOwn(more, checkId) ? { ...opts, ...more[checkId] } : opts;
}

// The JSON the whole book's report is kept current by.
function bookSignature(record, editor, version) {
  const o = proseAnalysisOptions(record, editor, null);
  return JSON.stringify([o.chapters, o.scenes, o.headings, o.genders, o.aliases, o.glossary,
    (record && record.bookSettings) || null, version]);
}

// ---- ignores ----

function proseStrings(list) {
  return (Array.isArray(list) ? list : []).filter((s) => typeof s === 'string');
}

function proseStringLists(map, keep) {
  const out = {};
  for (const [id, list] of Object.entries(map && typeof map === 'object' && !Array.isArray(map) ? map : {})) {
    const kept = proseStrings(list).slice(-keep);
    if (kept.length > 0) out[id] = kept;
  }
  return out;
}

function normalizeProseIgnores(stored) {
  const v = stored && typeof stored === 'object' ? stored : {};
  const out = {
    checks: proseStrings(v.checks), items: proseStringLists(v.items, PROSE_IGNORED_KEYS_KEPT), on: proseStrings(v.on),
  };
  const here = proseStringLists(v.here, PROSE_IGNORED_PLACES_KEPT);
  if (Object.keys(here).length > 0) out.here = here;
  return out;
}

function proseCheckOff(checkId, ignores) {
  const i = ignores || {};
  if (proseStrings(i.checks).includes(checkId)) return true;
  const check = proseCheck(checkId);
  return Boolean(check && check.offByDefault && !proseStrings(i.on).includes(checkId));
}

// A value moved to the end of a list (added when absent), keeping the last `keep`.
function proseToEnd(list, value, keep = Infinity) {
  return [...proseStrings(list).filter((x) => x !== value), value].slice(-keep);
}

function ignoreProseItemIn(ignores, checkId, key) {
  const i = normalizeProseIgnores(ignores);
  return { ...i, items: { ...i.items, [checkId]: proseToEnd(i.items[checkId], key, PROSE_IGNORED_KEYS_KEPT) } };
}

function restoreProseItemIn(ignores, checkId, key) {
  const i = normalizeProseIgnores(ignores);
  const items = { ...i.items };
  const left = proseStrings(items[checkId]).filter((k) => k !== key);
  if (left.length > 0) items[checkId] = left;
  else delete items[checkId];
  return { ...i, items };
}

function ignoreProseHereIn(ignores, checkId, code) {
  const i = normalizeProseIgnores(ignores);
  const here = { ...(i.here || {}) };
  here[checkId] = proseToEnd(here[checkId], code, PROSE_IGNORED_PLACES_KEPT);
  return { ...i, here };
}

function restoreProseHereIn(ignores, checkId) {
  const { here, ...rest } = normalizeProseIgnores(ignores);
  const left = { ...(here || {}) };
  delete left[checkId];
  return Object.keys(left).length > 0 ? { ...rest, here: left } : rest;
}

function setProseCheckIgnoredIn(ignores, checkId, on) {
  const i = normalizeProseIgnores(ignores);
  const check = proseCheck(checkId);
  const checks = i.checks.filter((id) => id !== checkId);
  if (check && check.offByDefault) {
    const shown = i.on.filter((id) => id !== checkId);
    return { ...i, checks, on: on ? shown : [...shown, checkId] };
  }
  return { ...i, checks: on ? [...checks, checkId] : checks };
}

// ---- failure words ----

function failureText(error, otherwise = 'unknown error') {
  let text = '';
  if (typeof error === 'string') text = error;
  else if (error && typeof error.message === 'string') text = error.message;
  text = text.replace(/[.\s]+$/, '');
  return text === '' ? otherwise : text;
}

const PROSE_FAILURE_REASONS = Object.freeze([
  ['NotTracked', [/nothing tracked yet/, /isn['’]t tracked/]],
  ['Moved', [/moved to.*counting it there/, /couldn['’]t find/]],
  ['TimedOut', [/in time/, /timed out/, /timeout/, /time out/, /took too long/]],
  ['NotOpen', [/\bopen\b.*to count it/, /not-open/, /not-running/, /isn['’]t open/, /not open/]],
  ['Permission', [/accessibility/, /screen-recording/, /automation/, /permission/, /not allowed/, /denied/]],
  ['Offline', [/failed to fetch/, /networkerror/, /network/, /offline/]],
  ['Google', [/google/, /\b40[13]\b/, /token/, /sign-in/, /signin/]],
  ['TooBig', [/too big/, /too large/, /too long/, /out of memory/, /allocation/]],
  ['Unreadable', [/couldn['’]t read/, /unreadable/, /not a scrivener/, /zip/, /corrupt/, /invalid/, /parse/, /unexpected/]],
  ['Worker', [/worker/]],
]);
const PROSE_PROGRAMMING_ERRORS = Object.freeze(['TypeError', 'ReferenceError', 'RangeError', 'SyntaxError']);

// A failure named for counting: a programming error by where it happened, any other by its kind.
function failureReason(error) {
  if (error && PROSE_PROGRAMMING_ERRORS.includes(error.name)) {
    const place = /([^\s/\\():@]+)\.js:(\d+):(\d+)/.exec(String(error.stack || ''));
    if (!place) return error.name;
    const file = place[1].replace(/[^A-Za-z]/g, '').slice(0, 16);
    return `${file}${place[2]}c${place[3]}`.slice(0, 30);
  }
  const text = failureText(error, '');
  if (text === '') return 'Unknown';
  const lower = text.toLowerCase();
  for (const [reason, patterns] of PROSE_FAILURE_REASONS) if (patterns.some((p) => p.test(lower))) return reason;
  return 'Other';
}

// ---- the done line ----

function proseSeconds(ms) {
  return ms < 100 ? 'under 0.1 s' : `${(ms / 1000).toFixed(1)} s`;
}

// done: {label, at, ms, readMs}; pass: the pass shown; locale: for the time.
function proseDoneLine(done, pass, locale) {
  const label = pass === 1 ? PROSE_WHOLE_BOOK_LABEL : done.label;
  let time;
  try {
    time = new Intl.DateTimeFormat(locale, { hour: 'numeric', minute: '2-digit' }).format(new Date(done.at));
  } catch (e) {
    time = new Intl.DateTimeFormat('en-GB', { hour: 'numeric', minute: '2-digit' }).format(new Date(done.at));
  }
  const reading = done.readMs >= 100 ? ` (${proseSeconds(done.readMs)} of it reading the document)` : '';
  return `\u2713 Checked ${label} at ${time}, in ${proseSeconds(done.ms)}${reading}.`;
}
