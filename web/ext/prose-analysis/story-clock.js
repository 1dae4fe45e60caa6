'use strict';
// The story clock: a rough timeline nobody had to plan, moved by the time
// words of the narration (dialogue never moves it). Each scene gets its day;
// weekdays and seasons that contradict the clock are clashes. Hints, not
// rules: every time word is a pattern, nothing reads meaning.

let CLOCK_NUMBERS = new Map(Object.entries({
  a: 1, an: 1, one: 1, two: 2, three: 3, four: 4, five: 5, six: 6, seven: 7, eight: 8, nine: 9, ten: 10, eleven: 11,
  twelve: 12, fifteen: 15, twenty: 20, thirty: 30,
}));
let CLOCK_VAGUE = new Map(Object.entries({ 'a few': 3, 'a couple of': 2, several: 5, some: 3, many: 10 }));
let CLOCK_UNITS = new Map(Object.entries({ day: 1, week: 7, fortnight: 14, month: 30, year: 365 }));
let CLOCK_WEEKDAYS = ['Sunday', 'Monday', 'Tuesday', 'Wednesday', 'Thursday', 'Friday', 'Saturday'];
let CLOCK_SEASON = new Map(Object.entries({ spring: 'spring', summer: 'summer', autumn: 'autumn', winter: 'winter', fall: 'autumn' }));
// Parts of the day; "day" names none (empty).
let CLOCK_PART = new Map(Object.entries({
  morning: 'morning', dawn: 'morning', daybreak: 'morning', sunrise: 'morning', noon: 'afternoon', afternoon: 'afternoon',
  evening: 'evening', dusk: 'evening', sunset: 'evening', nightfall: 'evening', night: 'night', midnight: 'night', day: '',
}));
// What before a time word in its sentence makes it look back or ahead.
let CLOCK_NOT_NOW = new RegExp('\\b(?:had|would|will|could|should|might|must|shall|planned to|going to|hoped to|wanted to|'
  + 'meant to|until|before|since)\\b|[A-Za-z][\'\u2019](?:d|ll)\\b', 'i');
// How far back a weekday with no word of its own looks for "last", "every" or "on a".
const CLOCK_WEEKDAY_LOOK_BACK = 10;
const CLOCK_WEEKDAY_NOT_NOW = new Set(['last', 'until', 'till', 'following']);
const CLOCK_EXACT_UNITS = new Set(['day', 'week', 'fortnight']);
const CLOCK_PASSING = 3;
const CLOCK_HEADING_CHARS = 100;
const CLOCK_OPENING_CHARS = 600;
const CLOCK_SEASON_DAYS = 30;

// The time words' patterns, each as [kind, pattern source, flags], built from
// the tables above (a count, a unit, a season, a weekday).
function clockPatternSources() {
  const alt = (words) => [...words].sort((a, b) => b.length - a.length).map((w) => w.replace(/ /g, '\\s+')).join('|');
  const count = `(\\d{1,3}|${alt([...CLOCK_VAGUE.keys(), ...CLOCK_NUMBERS.keys()])})`;
  const unit = `(${alt(CLOCK_UNITS.keys())})s?`;
  const season = `(${alt(CLOCK_SEASON.keys())})`;
  const parts = [...CLOCK_PART.keys()].filter((p) => p !== 'day');
  const days = alt(CLOCK_WEEKDAYS);
  return [
    ['next', '\\b(?:the\\s+)?(?:next|following)\\s+(morning|day|afternoon|evening|night|dawn)\\b', 'gi'],
    ['later', `\\b${count}\\s+${unit}\\s+(?:later|passed|went\\s+by|had\\s+passed|had\\s+gone\\s+by)\\b`, 'gi'],
    ['later', '\\b(?:spent|slept|walked|rode|travell?ed|waited|stayed|marched|sailed|rested|hiked|flew|camped)\\s+'
      + `(?:for\\s+)?(?:another\\s+|the\\s+next\\s+)?${count}\\s+${unit}\\b`, 'gi'],
    ['passing', '\\b(?:the\\s+)?(day|week|month|year)s\\s+(?:went\\s+by|passed|crawled\\s+by|dragged\\s+on|slipped\\s+by)\\b', 'gi'],
    ['later', `\\bafter\\s+${count}\\s+${unit}\\b`, 'gi'],
    ['part', `\\b(?:(?:later|early|earlier)\\s+)?(?:that|this)\\s+(${alt(['morning', 'afternoon', 'evening', 'night'])})\\b`, 'gi'],
    ['part', `\\b(?:by|at|until)\\s+(${alt(parts.filter((p) => !['morning', 'afternoon', 'evening', 'night'].includes(p)))})\\b`, 'gi'],
    ['weekday', `(?:\\b(on|that|this|by|next|last|until|till|following)\\s+)?\\b(${days})(?![s\\w])`, 'gi'],
    ['season', `\\b(?:that\\s+same|in\\s+the|by\\s+the|that|this|in|by|early|late)\\s+${season}`
      + '(?=[ \\t]*(?:[.,;:!?\u2014\u2026)"\u201D\u2019]|\\n|$)|\\s+(?:of|came|arrived|had\\s+come|began|ended|was\\s+over)\\b)', 'gi'],
    ['season', `\\b${season}\\s+(?:came|arrived|had\\s+come|began)\\b`, 'gi'],
    ['season', `\\bit\\s+was\\s+(?:already\\s+|now\\s+)?${season}\\b`, 'gi'],
    ['seasonOpens', `\\b(?:That|This)\\s+${season}\\b`, 'gi'],
  ];
}

// The patterns as [kind, pattern]; a rules file may give its own.
let CLOCK_PATTERNS = clockPatternSources().map(([kind, source, flags]) => [kind, new RegExp(source, flags)]);

// A count's value and whether it is exact: digits and number words are, vague counts are not.
function clockCount(word) {
  const w = String(word).toLowerCase().replace(/\s+/g, ' ');
  if (/^\d+$/.test(w)) return { n: Number.parseInt(w, 10), exact: true };
  if (CLOCK_VAGUE.has(w)) return { n: CLOCK_VAGUE.get(w), exact: false };
  return { n: CLOCK_NUMBERS.get(w) || 1, exact: true };
}

// The event one match of a pattern makes, or null when it is dropped.
function clockEventOf(kind, m, narration) {
  const start = m.index;
  const base = { start, end: start + m[0].length, phrase: m[0] };
  const low = (s) => String(s).toLowerCase();
  if (kind === 'next') return { ...base, kind: 'next', days: 1, exact: true, part: CLOCK_PART.get(low(m[1])) || null };
  if (kind === 'later') {
    const count = clockCount(m[1]);
    const unit = low(m[2]);
    return { ...base, kind: 'later', days: count.n * CLOCK_UNITS.get(unit), exact: count.exact && CLOCK_EXACT_UNITS.has(unit) };
  }
  if (kind === 'passing') return { ...base, kind: 'later', days: CLOCK_PASSING * CLOCK_UNITS.get(low(m[1])), exact: false };
  if (kind === 'part') return { ...base, kind: 'part', part: CLOCK_PART.get(low(m[1])) || null };
  if (kind === 'season') return { ...base, kind: 'season', season: CLOCK_SEASON.get(low(m[1])) };
  if (kind === 'seasonOpens') {
    // Only at a sentence's start: "That summer was hot." is a season, "for all that summer offered" is not.
    const lineStart = narration.lastIndexOf('\n', start - 1) + 1;
    const before = narration.slice(lineStart, start);
    return /^T/.test(m[0]) && (/^\s*$/.test(before) || /[.!?]["\u201D\u2019']?\s+$/.test(before))
      ? { ...base, kind: 'season', season: CLOCK_SEASON.get(low(m[1])) } : null;
  }
  // A weekday is a name: only with its capital (every pattern is case-blind).
  if (!/^[A-Z]/.test(m[2])) return null;
  const before = m[1] ? low(m[1]) : null;
  // A day gone by or ahead (last, until, till, the following Saturday) is no day now.
  if (CLOCK_WEEKDAY_NOT_NOW.has(before)) return null;
  if (!before && /\b(?:last|every|on\s+a)\s*$/i.test(narration.slice(Math.max(0, start - CLOCK_WEEKDAY_LOOK_BACK), start))) return null;
  const event = { ...base, kind: 'weekday', weekday: CLOCK_WEEKDAYS.indexOf(m[2]) };
  if (before === 'next') event.next = true;
  return event;
}

// The time events of the narration in reading order.
function storyClockEvents(text) {
  const narration = withoutDialogue(String(text));
  const sentences = sentenceSpans(narration);
  const found = [];
  for (const [kind, pattern] of CLOCK_PATTERNS) {
    pattern.lastIndex = 0;
    for (let m = pattern.exec(narration); m !== null; m = pattern.exec(narration)) {
      if (m[0] === '') {
        pattern.lastIndex++;
        continue;
      }
      const event = clockEventOf(kind, m, narration);
      if (event) found.push(event);
    }
  }
  found.sort((a, b) => a.start - b.start || b.end - a.end);
  const events = [];
  let reach = 0;
  for (const e of found) {
    if (e.start < reach) continue;
    // The part of its sentence before it: found by a binary search into the sentences.
    const i = proseFirstAtOrAfter(sentences, e.start + 1) - 1;
    const from = i >= 0 ? sentences[i].start : 0;
    if (CLOCK_NOT_NOW.test(narration.slice(from, e.start))) continue;
    events.push(e);
    reach = e.end;
  }
  return events;
}

// Where a scene's opening sentence ends: a short first line without an end
// mark is a heading and skipped; then the first . ! ? within 600 characters.
function clockOpeningEnd(text, scene) {
  let at = scene.start;
  const nl = text.indexOf('\n', at);
  const lineEnd = nl < 0 || nl > scene.end ? scene.end : nl;
  const first = text.slice(at, lineEnd).trim();
  if (first.length < CLOCK_HEADING_CHARS && !/[.!?]["\u201D\u2019']?$/.test(first)) at = Math.min(scene.end, lineEnd + 1);
  const zone = text.slice(at, Math.min(scene.end, at + CLOCK_OPENING_CHARS));
  const stop = zone.search(/[.!?]/);
  return stop < 0 ? at + zone.length : at + stop + 1;
}

const clockPlural = (n) => (n === 1 ? 'day' : 'days');

// The clock over the scenes (character ranges in order; the whole text as one when none).
function storyClock(text, scenes) {
  const source = String(text);
  const ranges = Array.isArray(scenes) && scenes.length > 0 ? scenes : [{ start: 0, end: source.length }];
  const out = ranges.map((r) => ({ start: r.start, end: r.end, day: 1, exact: true, part: null, opening: 0, phrases: [] }));
  const clock = { day: 1, exact: true, part: null };
  let weekdayKnown = null;
  let seasonKnown = null;
  const clashes = [];
  let s = -1;
  const startScene = () => {
    s++;
    const scene = out[s];
    Object.assign(scene, { day: clock.day, exact: clock.exact, part: clock.part, opening: clockOpeningEnd(source, scene) });
  };
  startScene();
  let previous = null;
  for (const e of storyClockEvents(source)) {
    while (s + 1 < out.length && e.start >= out[s + 1].start) startScene();
    if (e.kind === 'next' || e.kind === 'later') {
      clock.day += e.days;
      if (!e.exact) clock.exact = false;
      clock.part = e.kind === 'next' ? e.part : null;
    } else if (e.kind === 'part') {
      clock.part = e.part;
    } else if (e.kind === 'weekday') {
      if (weekdayKnown && weekdayKnown.exact && clock.exact) {
        const expected = (weekdayKnown.weekday + clock.day - weekdayKnown.day) % 7;
        const right = previous && (previous.kind === 'next' || previous.kind === 'later') && !source.slice(previous.end, e.start).includes('\n');
        if (expected !== e.weekday && right) {
          clashes.push({
            kind: 'weekday', start: e.start, end: e.end, phrase: e.phrase,
            note: `Day ${clock.day} is a ${CLOCK_WEEKDAYS[expected]} (${CLOCK_WEEKDAYS[weekdayKnown.weekday]} on Day ${weekdayKnown.day}), `
              + `but this says ${CLOCK_WEEKDAYS[e.weekday]}.`,
          });
        } else if (expected !== e.weekday || e.next) {
          const ahead = (e.weekday - expected + 7) % 7;
          clock.day += ahead === 0 ? 7 : ahead;
          clock.part = null;
        }
      }
      weekdayKnown = { weekday: e.weekday, day: clock.day, exact: clock.exact };
    } else if (e.kind === 'season') {
      if (seasonKnown && seasonKnown.season !== e.season && seasonKnown.exact && clock.exact
        && clock.day - seasonKnown.day < CLOCK_SEASON_DAYS) {
        const gone = clock.day - seasonKnown.day;
        const when = gone === 0 ? 'the same day' : `${gone} ${clockPlural(gone)} later`;
        clashes.push({
          kind: 'season', start: e.start, end: e.end, phrase: e.phrase,
          note: `It was ${seasonKnown.season} on Day ${seasonKnown.day}; ${when} it\u2019s ${e.season}.`,
        });
      }
      seasonKnown = { season: e.season, day: clock.day, exact: clock.exact };
    }
    const scene = out[s];
    scene.phrases.push({ ...e });
    if (e.start < scene.opening) {
      scene.day = clock.day;
      scene.exact = clock.exact;
      if (e.kind !== 'weekday') scene.part = clock.part;
    }
    previous = e;
  }
  while (s + 1 < out.length) startScene();
  return { scenes: out, clashes, days: clock.day, exact: clock.exact };
}

// "Day 3, evening", "Day ~9", or empty for no scene.
function clockDayLabel(scene) {
  if (!scene || typeof scene.day !== 'number') return '';
  return `Day ${scene.exact === false ? '~' : ''}${scene.day}${scene.part ? `, ${scene.part}` : ''}`;
}
