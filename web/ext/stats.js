'use strict';
// The counting core: day keys, the one word rule, notes to self, today's start,
// jumps, recording totals, writing sessions, trend bars and CSV cells. Pure
// functions over a document's record or a day map; callers store what changes.

const NOTE_MARK_MAX = 8;
const NOTE_MARK_GUESSES = [['[[', ']]'], ['[', ']'], ['{', '}'], ['<<', '>>']];
const NOTE_GUESS_MIN = 2;
const JUMP_MIN = 500;
const JUMP_WPM = 50;
const JUMP_DAYS_KEEP = 14;
const WRITING_SESSION_GAP_MS = 2 * 60 * 60 * 1000;

const STATS_HISTORY_DAYS = 14;
const STATS_ACTIVITY_DAYS = 400;
const STATS_TREND_DAYS = 7;

// ---- small pieces shared by the functions below ----

function statsIsNum(v) {
  return typeof v === 'number' && Number.isFinite(v);
}

function statsMap(v) {
  return v && typeof v === 'object' && !Array.isArray(v) ? v : {};
}

// A total as the panel shows it: plain digits, or grouped in threes ("10,050",
// "12 345") or the Indian way ("1,00,000").
const STATS_TOTAL_TEXT = /^\d+$|^\d{1,3}(?:[,.\u00a0\u202f' ]\d{3})+$|^\d{1,2}(?:,\d{2})+,\d{3}$/;

// A document's total as a record keeps it (its lastKnownTotal, the total
// shown): a number, or its text as the panel shows it or as plain digits;
// null for anything else, such as a status ("Scanning\u2026").
function totalAsNumber(value) {
  if (statsIsNum(value)) return value;
  if (typeof value !== 'string') return null;
  const text = value.trim();
  return STATS_TOTAL_TEXT.test(text) ? Number(text.replace(/\D/g, '')) : null;
}

// A day key as a local date at noon, so a daylight-saving change at midnight
// never moves it onto another day; null for anything that is not a day key.
function statsNoonOf(key) {
  const m = typeof key === 'string' ? /^(\d{4})-(\d{2})-(\d{2})$/.exec(key) : null;
  return m ? new Date(Number(m[1]), Number(m[2]) - 1, Number(m[3]), 12) : null;
}

// The day key `days` calendar days after `key` (before it when negative).
function statsShiftDay(key, days) {
  const noon = statsNoonOf(key);
  if (!noon) return null;
  noon.setDate(noon.getDate() + days);
  return localDateStr(noon);
}

function statsSortedDays(map) {
  return Object.keys(statsMap(map)).sort();
}

// ---- day key and recording day ----

function localDateStr(d) {
  const date = d instanceof Date ? d : (d === undefined ? new Date() : new Date(d));
  const pad = (n) => String(n).padStart(2, '0');
  return `${String(date.getFullYear()).padStart(4, '0')}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;
}

function recordingDay(map, today) {
  const next = statsShiftDay(today, 1);
  return next !== null && statsIsNum(statsMap(map)[next]) ? next : today;
}

// ---- the word rule ----

// Han, Hiragana and Katakana characters are words by themselves; pieces between
// the separators below are words when they hold a letter or a number. Nothing
// else splits: hyphens, slashes and apostrophes stay inside a word.
const STATS_CJK = '\\p{Script=Han}\\p{Script=Hiragana}\\p{Script=Katakana}';
const STATS_SEPARATORS = '\\t\\n\\v\\f\\r \\u00A0\\u1680\\u2000-\\u200A\\u2028\\u2029\\u202F\\u205F\\u3000\\uFEFF\\u2013\\u2014';
const STATS_WORDLIKE = /[\p{L}\p{N}]/u;

// The rule in one pass: each character's part, found once from the classes
// above and kept in a table of flags (0: not yet known).
const STATS_ENDS = 1; // ends the open piece: a separator, or Han, Hiragana or Katakana
const STATS_LETTER = 2; // a letter or a number: the open piece is a word
const STATS_ALONE = 4; // a word by itself
const STATS_KNOWN = 8; // the entry is filled
const STATS_PAIR = 16; // (answered only) a surrogate pair, two code units
const STATS_IS_SEPARATOR = new RegExp(`^[${STATS_SEPARATORS}]$`, 'u');
const STATS_IS_CJK = new RegExp(`^[${STATS_CJK}]$`, 'u');
const statsBmpFlags = new Uint8Array(0x10000);
let statsAstralFlags = null; // made at the first character beyond U+FFFF

function statsFlagsOf(char) {
  const wordlike = STATS_WORDLIKE.test(char);
  if (STATS_IS_CJK.test(char)) return STATS_KNOWN | STATS_ENDS | (wordlike ? STATS_ALONE : 0);
  if (STATS_IS_SEPARATOR.test(char)) return STATS_KNOWN | STATS_ENDS;
  return STATS_KNOWN | (wordlike ? STATS_LETTER : 0);
}

// The flags of the character at `i` whose table entry is not filled yet: a
// surrogate pair is looked up as one character, and a high surrogate is never
// put in the table, as it may begin a pair the next time.
function statsFlagsAt(text, i, code) {
  const high = code >= 0xd800 && code <= 0xdbff;
  if (high && i + 1 < text.length) {
    const low = text.charCodeAt(i + 1);
    if (low >= 0xdc00 && low <= 0xdfff) {
      const astral = ((code - 0xd800) << 10) + (low - 0xdc00); // the code point less 0x10000
      if (statsAstralFlags === null) statsAstralFlags = new Uint8Array(0x100000);
      let flags = statsAstralFlags[astral];
      if (flags === 0) flags = statsAstralFlags[astral] = statsFlagsOf(String.fromCodePoint(astral + 0x10000));
      return flags | STATS_PAIR;
    }
  }
  const flags = statsFlagsOf(text[i]);
  if (!high) statsBmpFlags[code] = flags;
  return flags;
}

// Pushes where each word starts (UTF-16 offsets) onto `starts`, and with
// `ends` given, where each ends onto it; answers how many there are.
function statsScanWords(text, starts, ends) {
  let words = 0;
  let pieceStart = -1; // where the open piece started; -1 when none is open
  let pieceIsWord = false;
  const length = text.length;
  for (let i = 0; i < length; i++) {
    const code = text.charCodeAt(i);
    let flags = statsBmpFlags[code];
    if ((flags & STATS_KNOWN) === 0) flags = statsFlagsAt(text, i, code);
    const width = flags & STATS_PAIR ? 2 : 1;
    if ((flags & STATS_ENDS) === 0) {
      if (pieceStart < 0) pieceStart = i;
      if (flags & STATS_LETTER) pieceIsWord = true;
    } else {
      if (pieceIsWord) {
        words++;
        starts.push(pieceStart);
        if (ends) ends.push(i);
      }
      pieceStart = -1;
      pieceIsWord = false;
      if (flags & STATS_ALONE) {
        words++;
        starts.push(i);
        if (ends) ends.push(i + width);
      }
    }
    i += width - 1;
  }
  if (pieceIsWord) {
    words++;
    starts.push(pieceStart);
    if (ends) ends.push(length);
  }
  return words;
}

// The count alone, the hot path of every save: no branch on what each
// character is, only on whether the table knows it yet.
function countManuscriptWords(text) {
  if (typeof text !== 'string') return 0;
  const length = text.length;
  let words = 0;
  let inWord = 0; // 1 while the open piece holds a letter or a number
  for (let i = 0; i < length; i++) {
    const code = text.charCodeAt(i);
    let flags = statsBmpFlags[code];
    if ((flags & STATS_KNOWN) === 0) {
      flags = statsFlagsAt(text, i, code);
      if (flags & STATS_PAIR) i++;
    }
    words += inWord & flags; // STATS_ENDS is the lowest bit
    inWord = (inWord & ~flags & STATS_ENDS) | ((flags & STATS_LETTER) >> 1);
    words += (flags & STATS_ALONE) >> 2;
  }
  return words + inWord;
}

// Where each word of the rule starts (UTF-16 offsets), for the checks; with
// `ends` given, where each ends is pushed onto it.
function manuscriptWordStarts(text, ends) {
  const starts = [];
  if (typeof text === 'string') statsScanWords(text, starts, ends || null);
  return starts;
}

// ---- notes to self ----

function statsCleanMark(v) {
  return typeof v === 'string' ? v.trim().slice(0, NOTE_MARK_MAX) : '';
}

function cleanNoteMarks(m) {
  const marks = statsMap(m);
  let open = statsCleanMark(marks.open);
  let close = statsCleanMark(marks.close);
  if (!open || !close) { open = '[['; close = ']]'; }
  return { on: marks.on === true, open, close };
}

function noteRanges(text, marks) {
  const open = marks && typeof marks.open === 'string' ? marks.open : '';
  const close = marks && typeof marks.close === 'string' ? marks.close : '';
  const ranges = [];
  if (typeof text !== 'string' || !open || !close) return ranges;
  // Jumps from mark to mark; where both marks begin at one place inside an
  // open note, the close mark wins.
  let at = text.indexOf(open);
  if (at < 0) return ranges;
  let start = at;
  at += open.length;
  for (;;) {
    const closeAt = text.indexOf(close, at);
    if (closeAt < 0) return ranges; // a note left open is no note
    const openAt = text.indexOf(open, at);
    if (openAt >= 0 && openAt < closeAt) {
      start = openAt;
      at = openAt + open.length;
      continue;
    }
    at = closeAt + close.length;
    ranges.push({ start, end: at });
    const next = text.indexOf(open, at);
    if (next < 0) return ranges;
    start = next;
    at = next + open.length;
  }
}

function withoutNotes(text, marks) {
  if (typeof text !== 'string') return '';
  const ranges = noteRanges(text, marks);
  if (ranges.length === 0) return text;
  const parts = [];
  let from = 0;
  for (const r of ranges) {
    parts.push(text.slice(from, r.start));
    from = r.end;
  }
  parts.push(text.slice(from));
  return parts.join(' ');
}

function notesSig(marks) {
  const m = cleanNoteMarks(marks);
  return m.on ? m.open + '\u0001' + m.close : '';
}

function notedCounts(text, marks, count) {
  const counter = typeof count === 'function' ? count : countManuscriptWords;
  const m = cleanNoteMarks(marks);
  const raw = counter(text);
  const noted = typeof text === 'string' && text.includes(m.open) ? counter(withoutNotes(text, m)) : raw;
  return { raw, noted, total: m.on ? noted : raw };
}

// The counts of paragraphs' texts as one text of lines. A line break ends a
// word, so the lines are counted one by one and never joined, unless a note
// may be open in them (a note can run on over several lines).
function notedCountsOfLines(lines, marks) {
  const m = cleanNoteMarks(marks);
  if (m.open.includes('\n') || lines.some((line) => line.includes(m.open))) return notedCounts(lines.join('\n'), m);
  let raw = 0;
  for (const line of lines) raw += countManuscriptWords(line);
  return { raw, noted: raw, total: raw };
}

function applyNoteMarks(record, marks, counts, today) {
  const sig = notesSig(marks);
  const was = typeof record.notesSig === 'string' ? record.notesSig : '';
  if (sig === was) return false;

  const history = statsMap(record.history);
  const day = recordingDay(history, today);
  let before;
  if (was === '') before = counts.raw;
  else if (was === notesSig({ ...cleanNoteMarks(marks), on: true })) before = counts.noted;
  else before = statsIsNum(history[day]) ? history[day] : counts.total;

  const delta = counts.total - before;
  if (delta !== 0 && Object.keys(history).length > 0) {
    if (record.writeStartDate === day && statsIsNum(record.writeStartValue)) {
      // A document new today started at 0 without notes in it; it stays at 0.
      if (record.writeStartValue !== 0) record.writeStartValue = Math.max(0, record.writeStartValue + delta);
    } else if (priorDayIn(history, day) !== '') {
      record.writeStartDate = day;
      record.writeStartValue = Math.max(0, baselineFromHistory(history, day, counts.total) + delta);
      record.writeStartFrom = priorDayIn(history, day);
    }
    // Today's total moves with the start, so the change shows as no writing and no jump.
    if (statsIsNum(history[day])) record.history = { ...history, [day]: history[day] + delta };
    const dayJumps = statsMap(record.jumps)[day];
    if (Array.isArray(dayJumps)) {
      const start = record.writeStartDate === day && statsIsNum(record.writeStartValue) ? record.writeStartValue : 0;
      const moved = dayJumps.map((j) => {
        if (!j || typeof j !== 'object' || !statsIsNum(j.to)) return j;
        const shifted = { ...j, to: j.to + delta };
        if (statsIsNum(j.w)) shifted.w = Math.max(0, Math.min(j.w, shifted.to - start));
        return shifted;
      });
      record.jumps = { ...statsMap(record.jumps), [day]: moved };
    }
  }
  if (sig === '') delete record.notesSig;
  else record.notesSig = sig;
  return true;
}

function noteMarkGuess(text, marks, refused) {
  if (typeof text !== 'string') return null;
  const own = cleanNoteMarks(marks);
  const ownNotes = noteRanges(text, own).length;
  const rest = withoutNotes(text, own);
  const no = new Set(Array.isArray(refused) ? refused : []);
  let best = null;
  for (const [open, close] of NOTE_MARK_GUESSES) {
    if ((open === own.open && close === own.close) || no.has(open + ' ' + close)) continue;
    let n = 0;
    let words = 0;
    for (const r of noteRanges(rest, { open, close })) {
      const inner = rest.slice(r.start + open.length, r.end - close.length);
      const innerWords = inner.includes('\n') ? 0 : countManuscriptWords(inner);
      if (innerWords === 0) continue;
      n++;
      words += innerWords;
    }
    if (n >= NOTE_GUESS_MIN && n > ownNotes && (best === null || n > best.n)) best = { open, close, n, words };
  }
  return best;
}

// ---- today's start and words today ----

function priorDayIn(map, today) {
  let prior = '';
  for (const key of Object.keys(statsMap(map))) {
    if (key < today && key > prior) prior = key;
  }
  return prior;
}

function baselineFromHistory(map, today, fallback) {
  const prior = priorDayIn(map, today);
  const value = prior === '' ? undefined : statsMap(map)[prior];
  return statsIsNum(value) ? value : fallback;
}

function startFromSynced(record, today) {
  let moved = false;
  for (const [mapName, date, value, from] of [
    ['history', 'writeStartDate', 'writeStartValue', 'writeStartFrom'],
    ['editHistory', 'editStartDate', 'editStartValue', 'editStartFrom'],
  ]) {
    if (record[date] !== today || typeof record[from] !== 'string') continue;
    const map = statsMap(record[mapName]);
    const prior = priorDayIn(map, today);
    if (prior > record[from] && statsIsNum(map[prior])) {
      record[value] = map[prior];
      record[from] = prior;
      moved = true;
    }
  }
  if (moved) {
    const activity = statsMap(record.writeActivityHistory);
    const total = statsMap(record.history)[today];
    if (activity[today] && !(statsIsNum(total) && total > record.writeStartValue)) {
      const rest = { ...activity };
      delete rest[today];
      record.writeActivityHistory = rest;
    }
  }
  return moved;
}

// The day's jumps that hold words (an object with a numeric w above 0).
function statsValidJumps(record, day) {
  const list = statsMap(record && record.jumps)[day];
  return Array.isArray(list) ? list.filter((j) => j && typeof j === 'object' && statsIsNum(j.w) && j.w > 0) : [];
}

function statsSumJumps(record, day, keep) {
  return statsValidJumps(record, day).filter(keep).reduce((sum, j) => sum + j.w, 0);
}

function heldWords(record, day) {
  return statsSumJumps(record, day, (j) => j.ok !== true);
}

function askedWords(record, day) {
  return statsSumJumps(record, day, (j) => j.ok === undefined);
}

function countedJumpWords(record, day) {
  return statsSumJumps(record, day, (j) => j.ok === true);
}

function netWordsTodayFromState(record, today) {
  const history = statsMap(record && record.history);
  const total = history[today];
  if (!statsIsNum(total)) return 0;
  const start = record.writeStartDate === today && statsIsNum(record.writeStartValue)
    ? record.writeStartValue
    : baselineFromHistory(history, today, total);
  return total - start - heldWords(record, today);
}

function wordsTodayFromState(record, today) {
  return Math.max(0, netWordsTodayFromState(record, today));
}

function manuscriptWordsToday(records, today) {
  const list = Array.isArray(records) ? records : [];
  return Math.max(0, list.reduce((sum, r) => sum + (r ? netWordsTodayFromState(r, today) : 0), 0));
}

// ---- jumps: words that came in at once ----

function jumpIn(record, day, words, now, startValue) {
  const history = statsMap(record.history);
  const historyAt = statsMap(record.historyAt);
  let before;
  let beforeAt;
  if (statsIsNum(history[day])) {
    before = history[day];
    beforeAt = historyAt[day];
  } else {
    const prior = priorDayIn(history, day);
    if (prior === '') return 0; // the very first count of a document
    before = statsIsNum(startValue) ? startValue : history[prior];
    beforeAt = statsIsNum(historyAt[prior]) ? historyAt[prior] : record.lastScanAt;
  }
  if (!statsIsNum(before) || !statsIsNum(beforeAt)) return 0;
  const minutes = Math.max(0, (now - beforeAt) / 60000);
  const rise = words - before;
  return rise > JUMP_MIN + JUMP_WPM * minutes ? rise : 0;
}

function noteJumps(record, day, words, now, startValue) {
  const jump = jumpIn(record, day, words, now, startValue);
  const stored = statsMap(record.jumps)[day];
  const valid = statsValidJumps(record, day);
  let changed = stored !== undefined && (!Array.isArray(stored) || valid.length !== stored.length);
  const list = valid.map((j) => ({ ...j }));
  // Words deleted again come off what is still held.
  for (const j of list) {
    if (j.ok === true || !statsIsNum(j.to) || words >= j.to) continue;
    j.w = Math.max(0, j.w - (j.to - words));
    j.to = words;
    changed = true;
  }
  if (jump > 0) {
    list.push({ w: jump, at: now, to: words });
    changed = true;
  }
  if (!changed) return false;
  const jumps = { ...statsMap(record.jumps) };
  const kept = list.filter((j) => j.w > 0);
  if (kept.length > 0) jumps[day] = kept;
  else delete jumps[day];
  record.jumps = trimHistory(jumps, JUMP_DAYS_KEEP);
  return true;
}

function answerJumps(record, day, ok, now) {
  const valid = statsValidJumps(record, day);
  if (valid.length === 0) return false;
  const answer = ok === true;
  record.jumps = { ...statsMap(record.jumps), [day]: valid.map((j) => ({ ...j, ok: answer, t: now })) };
  return true;
}

// ---- recording a total ----

function noteDayCounted(record, history, day, time) {
  const old = statsMap(record.historyAt);
  const at = {};
  for (const d of Object.keys(statsMap(history))) {
    if (d === day) at[d] = time;
    else if (statsIsNum(old[d])) at[d] = old[d];
  }
  return at;
}

// The day a new total goes under, or null when that day already holds it.
function statsDayToRecord(record, words, today) {
  const history = statsMap(record.history);
  const day = recordingDay(history, today);
  if (history[day] === words) return null;
  return day;
}

// Steps shared by both modes: the day's total, its time, and lastScanAt.
function statsStoreDayTotal(record, words, day, now) {
  record.history = trimHistory({ ...statsMap(record.history), [day]: words }, STATS_HISTORY_DAYS);
  record.lastScanAt = statsIsNum(record.lastScanAt) ? Math.max(now, record.lastScanAt + 1) : now;
  record.historyAt = noteDayCounted(record, record.history, day, record.lastScanAt);
}

function recordWriteTotal(record, words, today, options) {
  const day = statsDayToRecord(record, words, today);
  if (day === null) return false;
  const now = Date.now();
  const history = statsMap(record.history);
  if (record.writeStartDate !== day) {
    // The day's first count fixes its start.
    record.writeStartDate = day;
    record.writeStartValue = baselineFromHistory(history, day, words);
    record.writeStartFrom = priorDayIn(history, day);
  }
  if (options && options.jumps) noteJumps(record, day, words, now, record.writeStartValue);
  statsStoreDayTotal(record, words, day, now);
  if (words - heldWords(record, day) > record.writeStartValue) {
    record.writeActivityHistory = trimHistory(
      { ...statsMap(record.writeActivityHistory), [day]: true }, STATS_ACTIVITY_DAYS);
  }
  return true;
}

function recordTotal(record, words, today, options) {
  if (record.mode !== 'edit') return recordWriteTotal(record, words, today, options);
  // Edited words come from ticks: an Edit-mode record keeps only its total.
  const day = statsDayToRecord(record, words, today);
  if (day === null) return false;
  statsStoreDayTotal(record, words, day, Date.now());
  return true;
}

// ---- writing sessions ----

function sessionStep(session, words, day, now) {
  if (!session || !session.day) return { at: 0, day, start: words, carry: 0, last: words };
  const s = { ...session };
  const live = now - s.at <= WRITING_SESSION_GAP_MS;
  if (s.day !== day) {
    // Words today starts again at midnight; a live session carries on.
    s.carry = live ? s.carry + Math.max(0, s.last - s.start) : 0;
    s.day = day;
    s.start = 0;
    s.last = 0;
  }
  if (words !== s.last) {
    if (!live) {
      s.start = s.last;
      s.carry = 0;
    }
    s.at = now;
    s.last = words;
  }
  return s;
}

function sessionRestart(words, day, now) {
  return { at: now, day, start: words, carry: 0, last: words };
}

function sessionWords(session, now) {
  if (!session || now - session.at > WRITING_SESSION_GAP_MS) return 0;
  return Math.max(0, session.carry + session.last - session.start);
}

// ---- trend bars ----

function trendDays(map, today, n) {
  const count = n === undefined ? STATS_TREND_DAYS : n;
  const values = statsMap(map);
  const numbered = statsSortedDays(values).filter((d) => statsIsNum(values[d]));
  const bars = [];
  for (let i = count - 1; i >= 0; i--) {
    const date = statsShiftDay(today, -i);
    if (!statsIsNum(values[date])) {
      bars.push({ date, total: null, added: 0 });
      continue;
    }
    const prev = numbered.filter((d) => d < date).pop();
    const bar = { date, total: values[date], added: prev ? Math.max(0, values[date] - values[prev]) : 0 };
    // The words of the days between land in this bar.
    if (prev && prev !== statsShiftDay(date, -1)) bar.since = prev;
    bars.push(bar);
  }
  return bars;
}

// ---- CSV ----

const STATS_PLAIN_NUMBER = /^-?\d+(?:[.,]\d+)?$/;
const STATS_FRACTION_TEXT = /^-?\d+\.\d+$/;

function csvCell(value, separator) {
  if (value === null || value === undefined) return '';
  let text = String(value);
  // A spreadsheet would run a cell starting like a formula.
  if (typeof value === 'string' && /^[=+\-@\t\r]/.test(text) && !STATS_PLAIN_NUMBER.test(text)) text = "'" + text;
  if (text.includes(separator) || /["\r\n]/.test(text)) text = '"' + text.replace(/"/g, '""') + '"';
  return text;
}

function csvEscape(value) {
  return csvCell(value, ',');
}

function statsFormatOneAndAHalf(locale) {
  if (typeof locale === 'string' && locale !== '') {
    try {
      return new Intl.NumberFormat(locale).format(1.5);
    } catch (e) {
      // A region name the formatter rejects: the web view's own default.
    }
  }
  return new Intl.NumberFormat().format(1.5);
}

function csvSeparators(locale) {
  const region = typeof locale === 'string' && locale !== '' ? locale : globalThis.__quilmoLocale;
  return statsFormatOneAndAHalf(region).includes(',')
    ? { cell: ';', decimal: ',' }
    : { cell: ',', decimal: '.' };
}

function csvTable(rows, separators) {
  const sep = separators || csvSeparators();
  const isFraction = (v) => (statsIsNum(v) && !Number.isInteger(v))
    || (typeof v === 'string' && STATS_FRACTION_TEXT.test(v));
  return (Array.isArray(rows) ? rows : []).map((row) => row.map((v) => {
    const value = sep.decimal === ',' && isFraction(v) ? String(v).replace('.', ',') : v;
    return csvCell(value, sep.cell);
  }).join(sep.cell)).join('\r\n');
}

// ---- streaks ----

const MIN_DAYS_FOR_ESTIMATE = 7;
const STATS_EDIT_DAYS = 400;

// Whole calendar days from day key `a` to day key `b`, noon to noon, so a
// 23- or 25-hour day still counts as one; NaN for anything else.
function statsDaysFromTo(a, b) {
  const from = statsNoonOf(a);
  const to = statsNoonOf(b);
  return from && to ? Math.round((to - from) / 86400000) : NaN;
}

// Counts back from `start` over the days the map marks (any truthy value).
// One missed day is forgiven once: the days right behind it join the streak.
function streakEndingAt(map, start) {
  const days = statsMap(map);
  const marked = (day) => day !== null && Object.hasOwn(days, day) && Boolean(days[day]);
  const run = (from) => {
    let n = 0;
    let day = from;
    while (marked(day)) {
      n++;
      day = statsShiftDay(day, -1);
    }
    return { n, before: day };
  };
  const first = run(start);
  if (first.n === 0) return { streak: 0, usedGrace: false };
  const behind = first.before === null ? { n: 0 } : run(statsShiftDay(first.before, -1));
  return behind.n > 0 ? { streak: first.n + behind.n, usedGrace: true } : { streak: first.n, usedGrace: false };
}

// The streak as it stands today: ending today once today is marked, else
// ending yesterday. With yesterday missed too, a streak the grace day would
// save is shown as waiting for today's writing.
function computeStreak(map, today) {
  const day = today === undefined ? localDateStr() : today;
  const days = statsMap(map);
  if (days[day]) return streakEndingAt(days, day);
  const yesterday = statsShiftDay(day, -1);
  if (yesterday !== null && days[yesterday]) return streakEndingAt(days, yesterday);
  const ifWrittenToday = streakEndingAt({ ...days, [day]: true }, day);
  if (ifWrittenToday.usedGrace) return { streak: ifWrittenToday.streak - 1, usedGrace: false, graceWaiting: true };
  return { streak: 0, usedGrace: false };
}

// The longest streak ending on any marked day. A streak is a run of marked
// days, plus the run before it when exactly one day lies between them.
function longestStreakIn(map) {
  const days = statsMap(map);
  const marked = Object.keys(days).filter((d) => days[d] && statsNoonOf(d) !== null).sort();
  let best = 0;
  let run = 0; // the current run of days in a row
  let prevRun = 0; // the run before it, when a single missed day parts them
  for (let i = 0; i < marked.length; i++) {
    const gap = i === 0 ? Infinity : statsDaysFromTo(marked[i - 1], marked[i]);
    if (gap === 1) run++;
    else {
      prevRun = gap === 2 ? run : 0;
      run = 1;
    }
    best = Math.max(best, run + prevRun);
  }
  return best;
}

// ---- editing days ----

// Days with edited words, or words revised and removed: day -> true.
function editDayHistory(record) {
  const edited = statsMap(record && record.editHistory);
  const revised = statsMap(record && record.reviseHistory);
  const out = {};
  for (const day of new Set([...Object.keys(edited), ...Object.keys(revised)])) {
    if (statsNoonOf(day) === null) continue;
    const words = (statsIsNum(edited[day]) ? edited[day] : 0) + (statsIsNum(revised[day]) && revised[day] > 0 ? revised[day] : 0);
    if (words > 0) out[day] = true;
  }
  return out;
}

// Every editing day remembered and every one the two short maps still hold;
// today only while it is an editing day (a tick taken off again removes it).
function editStreakDays(record, today) {
  const day = today === undefined ? localDateStr() : today;
  const remembered = statsMap(record && record.editActivityHistory);
  const now = editDayHistory(record);
  const out = {};
  for (const d of Object.keys(remembered)) if (remembered[d] && d !== day) out[d] = true;
  for (const d of Object.keys(now)) out[d] = true;
  return out;
}

// The record's editActivityHistory as its editing streak's days, 400 kept.
function noteEditDays(record, today) {
  return trimHistory(editStreakDays(record, today), STATS_EDIT_DAYS);
}

// ---- completion estimate ----

// Where a day map's pace leads: the goal reached, not a week of days yet,
// no forward progress, or the day the goal is reached at the pace so far.
function estimateCompletion(map, current, goal, today) {
  if (goal > 0 && current >= goal) return { status: 'reached' };
  const values = statsMap(map);
  const days = statsSortedDays(values).filter((d) => statsIsNum(values[d]) && statsNoonOf(d) !== null);
  const daySpan = days.length === 0 ? 0 : statsDaysFromTo(days[0], days[days.length - 1]);
  const daysSpanned = days.length === 0 ? 0 : daySpan + 1;
  if (daysSpanned < MIN_DAYS_FOR_ESTIMATE) return { status: 'insufficient', daysTracked: days.length, daysSpanned };
  const avgPerDay = (values[days[days.length - 1]] - values[days[0]]) / daySpan;
  if (!(avgPerDay > 0)) return { status: 'no-progress' };
  const daysNeeded = Math.max(1, Math.ceil((goal - current) / avgPerDay));
  const from = today === undefined ? localDateStr() : today;
  return { status: 'ok', daysNeeded, completionDate: statsShiftDay(from, daysNeeded), avgPerDay, daysTracked: days.length };
}

// ---- the daily time goal ----

const TIME_GOAL_MAX = 600;
const WRITING_TIME_DAYS = 45;
const GOAL_DAYS_MAX = 400;
const WRITING_TIME_KEY_MAX = 300;
const STATS_MINUTE_MS = 60000;

function cleanTimeGoal(g) {
  const src = statsMap(g);
  const n = src.minutes;
  return {
    minutes: statsIsNum(n) && n > 0 ? Math.min(TIME_GOAL_MAX, Math.round(n)) : 0,
    count: src.count === 'open' ? 'open' : 'typing',
    strict: src.strict === true,
  };
}

// The key a document's minutes are kept under, the same when stored and when
// read. A long key keeps its first characters and a hash of the whole, so two
// documents whose keys share their first 300 characters never share minutes.
function writingTimeKey(docKey) {
  if (typeof docKey !== 'string' || docKey === '') return null;
  const chars = Array.from(docKey);
  if (chars.length <= WRITING_TIME_KEY_MAX) return docKey;
  const tail = '#' + textHash(docKey);
  return chars.slice(0, WRITING_TIME_KEY_MAX - tail.length).join('') + tail;
}

function statsTimeEntry(v) {
  const e = statsMap(v);
  const n = (x) => (statsIsNum(x) ? x : 0);
  return { t: n(e.t), o: n(e.o), lt: n(e.lt), lo: n(e.lo) };
}

// A minute of writing ("typing") or of the document open ("open") at time
// `at`: the new log, or null when that minute is already counted. A typing
// minute is an open minute too.
function noteWritingMinute(log, kind, docKey, at) {
  const key = writingTimeKey(docKey);
  if (key === null || (kind !== 'typing' && kind !== 'open') || !statsIsNum(at)) return null;
  const day = localDateStr(new Date(at));
  const minute = Math.floor(at / STATS_MINUTE_MS);
  const days = statsMap(log);
  const docs = statsMap(days[day]);
  const entry = statsTimeEntry(Object.hasOwn(docs, key) ? docs[key] : undefined);
  let changed = false;
  if (kind === 'typing' && entry.lt !== minute) {
    entry.t += 1;
    entry.lt = minute;
    changed = true;
  }
  if (entry.lo !== minute) {
    entry.o += 1;
    entry.lo = minute;
    changed = true;
  }
  if (!changed) return null;
  return trimHistory({ ...days, [day]: { ...docs, [key]: entry } }, WRITING_TIME_DAYS);
}

function writingMinutes(log, day, docKeys, count) {
  const docs = statsMap(statsMap(log)[day]);
  const field = count === 'open' ? 'o' : 't';
  let minutes = 0;
  for (const key of new Set((Array.isArray(docKeys) ? docKeys : []).map(writingTimeKey))) {
    if (key !== null && Object.hasOwn(docs, key)) minutes += statsTimeEntry(docs[key])[field];
  }
  return minutes;
}

// Words or minutes, whichever comes first.
function dailyGoalMet(words, wordGoal, minutes, minuteGoal) {
  return (wordGoal > 0 && words >= wordGoal) || (minuteGoal > 0 && minutes >= minuteGoal);
}

function timeGoalLeft(log, timeGoal, day, docKeys) {
  const goal = cleanTimeGoal(timeGoal);
  if (goal.minutes === 0) return null;
  return Math.max(0, goal.minutes - writingMinutes(log, day, docKeys, goal.count));
}

function minutesText(n) {
  return `${n} minute${n === 1 ? '' : 's'}`;
}

function statsGoalDocKey(docKey) {
  return typeof docKey === 'string' && docKey !== '' && docKey !== '__proto__';
}

// The goal days with `day` marked for the document, or null when it already is.
function markGoalDay(goalDays, docKey, day) {
  if (!statsGoalDocKey(docKey) || statsNoonOf(day) === null) return null;
  const all = statsMap(goalDays);
  const days = statsMap(Object.hasOwn(all, docKey) ? all[docKey] : undefined);
  if (days[day] === true) return null;
  return { ...all, [docKey]: trimHistory({ ...days, [day]: true }, GOAL_DAYS_MAX) };
}

// ---- a document followed to a new place ----

// Its minutes under its new key; a day with minutes under both keys (counted
// at the new place before the move was taken) adds them up. Null when the
// log holds none of its minutes.
function movedWritingTime(log, oldKey, newKey) {
  const from = writingTimeKey(oldKey);
  const to = writingTimeKey(newKey);
  if (from === null || to === null || from === to) return null;
  const days = statsMap(log);
  let changed = false;
  const out = {};
  for (const day of Object.keys(days)) {
    const docs = statsMap(days[day]);
    if (!Object.hasOwn(docs, from)) {
      out[day] = days[day];
      continue;
    }
    const moved = statsTimeEntry(docs[from]);
    const there = Object.hasOwn(docs, to) ? statsTimeEntry(docs[to]) : null;
    const rest = { ...docs };
    delete rest[from];
    rest[to] = there === null ? moved : {
      t: moved.t + there.t, o: moved.o + there.o, lt: Math.max(moved.lt, there.lt), lo: Math.max(moved.lo, there.lo),
    };
    out[day] = rest;
    changed = true;
  }
  return changed ? out : null;
}

// Its goal-met days under its new key, joined with any marked there already;
// null when it has none.
function movedGoalDays(goalDays, oldKey, newKey) {
  if (!statsGoalDocKey(oldKey) || !statsGoalDocKey(newKey) || oldKey === newKey) return null;
  const all = statsMap(goalDays);
  if (!Object.hasOwn(all, oldKey)) return null;
  const out = { ...all };
  delete out[oldKey];
  const there = Object.hasOwn(all, newKey) ? statsMap(all[newKey]) : {};
  out[newKey] = trimHistory({ ...there, ...statsMap(all[oldKey]) }, GOAL_DAYS_MAX);
  return out;
}

// The days any of the documents met its daily goal: day -> true.
function goalDaysFor(goalDays, docKeys) {
  const all = statsMap(goalDays);
  const out = {};
  for (const docKey of Array.isArray(docKeys) ? docKeys : []) {
    if (!statsGoalDocKey(docKey) || !Object.hasOwn(all, docKey)) continue;
    const days = statsMap(all[docKey]);
    for (const day of Object.keys(days)) if (days[day] === true) out[day] = true;
  }
  return out;
}

// ---- sprints ----

const SPRINT_MIN_MINUTES = 1;
const SPRINT_MAX_MINUTES = 180;
const SPRINT_LINK_AHEAD_MS = 24 * 60 * 60 * 1000; // a link starts at most a day ahead
const SPRINT_LINK_PATTERN = /sprint\/?#at=(\d{9,11})&m=(\d{1,3})\b/;
const STATS_DAILY_GOAL = 1000;

// A sprint others can join: the site's address (ending in "/") with the
// start in whole seconds and the length after the "#", so the site never
// receives them.
function sprintLinkMake(startMs, minutes, site) {
  return `${site}sprint/#at=${Math.round(startMs / 1000)}&m=${minutes}`;
}

// {startMs, minutes} of a sprint link found in any text, or null; a length
// outside 1 to 180 minutes or a start more than a day after now is refused.
function sprintLinkRead(text, now) {
  const m = SPRINT_LINK_PATTERN.exec(String(text));
  if (!m) return null;
  const startMs = Number(m[1]) * 1000;
  const minutes = Number(m[2]);
  if (minutes < SPRINT_MIN_MINUTES || minutes > SPRINT_MAX_MINUTES) return null;
  if (startMs - now > SPRINT_LINK_AHEAD_MS) return null;
  return { startMs, minutes };
}

// "m:ss" of the rounded seconds, never negative.
function sprintClock(ms) {
  const seconds = Math.max(0, Math.round(ms / 1000)) || 0;
  return `${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, '0')}`;
}

// The sprint's words with the shown document at `total`: the words banked
// from documents left, plus this document's since the start; on another
// document, the sprint document's last count since its start.
function sprintWordsNow(sprint, total, docKey) {
  const s = statsMap(sprint);
  const banked = statsIsNum(s.banked) ? Math.max(0, s.banked) : 0;
  const start = s.startWordCount;
  if (!s.doc || !docKey || s.doc === docKey) {
    return banked + (statsIsNum(start) && statsIsNum(total) ? Math.max(0, total - start) : 0);
  }
  return banked + (statsIsNum(start) && statsIsNum(s.lastWordCount) ? Math.max(0, s.lastWordCount - start) : 0);
}

// The words of a stored sprint as counted by its end, or null when nothing
// was counted.
function sprintWordsAtEnd(sprint) {
  if (!sprint || typeof sprint !== 'object') return null;
  const banked = statsIsNum(sprint.banked) ? Math.max(0, sprint.banked) : 0;
  const counted = statsIsNum(sprint.startWordCount) && statsIsNum(sprint.lastWordCount);
  if (!counted && banked === 0) return null;
  return banked + (counted ? Math.max(0, sprint.lastWordCount - sprint.startWordCount) : 0);
}

function statsPlural(n, word) {
  return `${n} ${word}${n === 1 ? '' : 's'}`;
}

// The Focus Mode badge's line for the document `docKey`, from the whole
// local area.
function focusLine(store, docKey, today, now) {
  const s = statsMap(store);
  const record = s['tabState_' + docKey];
  if (!record || typeof record !== 'object' || Array.isArray(record)) return 'Focus Mode';
  const todays = statsMap(record.history)[today];
  const total = statsIsNum(todays) ? todays : (totalAsNumber(record.lastKnownTotal) ?? 0);
  const sprint = statsMap(s.sprintState);
  if (sprint.running === true && statsIsNum(sprint.startTimestamp) && statsIsNum(sprint.durationMs)) {
    if (now < sprint.startTimestamp) return `Sprint starts in ${sprintClock(sprint.startTimestamp - now)}`;
    const left = sprint.startTimestamp + sprint.durationMs - now;
    if (left > 0) {
      const seconds = Math.floor(left / 1000);
      const words = sprintWordsNow(sprint, total, docKey);
      return `${statsPlural(words, 'word')} this sprint · ${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, '0')} left`;
    }
  }
  const goalOf = (v) => (statsIsNum(v) && v > 0 ? v : STATS_DAILY_GOAL);
  const manuscript = (Array.isArray(s.manuscripts) ? s.manuscripts : [])
    .find((m) => m && Array.isArray(m.docKeys) && m.docKeys.includes(docKey));
  if (manuscript) {
    const records = manuscript.docKeys.map((k) => s['tabState_' + k]).filter((r) => r && typeof r === 'object');
    return `${manuscriptWordsToday(records, today)} / ${goalOf(manuscript.dailyGoal)} words today`;
  }
  return `${wordsTodayFromState(record, today)} / ${goalOf(record.dailyGoal)} words today`;
}
