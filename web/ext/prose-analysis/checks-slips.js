'use strict';
// Proofing slips: unfinished sentences (no stop, a line broken mid-sentence,
// a small letter opening a sentence, a missing stop, quotation marks and
// brackets never closed), doubled words and marks, and duplicate paragraphs.

// ---- unfinished sentences ----

let UNFINISHED_LABELS = Object.freeze({
  'no-stop': 'No full stop at the end',
  'mid-break': 'Line break in the middle of a sentence',
  lowercase: 'Small letter starting a sentence',
  'missing-stop': 'Full stop missing between sentences',
  'open-quote': 'Quotation mark never closed',
  'stray-close': 'Closing quotation mark with no opening one',
  'open-bracket': 'Bracket never closed',
  'stray-bracket': 'Closing bracket with no opening one',
});
let UNFINISHED_ABBR = new Set(('etc vs cf approx mr mrs ms dr st mt no fig vol ch pp jr sr ltd inc co ft lb lbs oz min '
  + 'sec hr hrs esp viz al ave rd dept est gen col capt lt sgt prof rev hon esq ibid ed cit').split(' '));
let UNFINISHED_VERSE = new Set(('And Or Nor Upon For Will If Again After Back Like When With The A In To Of Is Are Was '
  + 'While Where Now Yet So As On By From Who What How Why Than Through Over Under Into Each All Some Every').split(' '));
let SENTENCE_OPENERS = new Set(['and', 'but', 'so', 'then', 'or', 'because', 'maybe', 'perhaps']);
let SENTENCE_VERBS = new Set(['is', 'was', 'are', 'were', 'am', "i'm", "it's", "that's", 'has', 'had', 'have', 'will',
  'would', 'could', 'should', 'can', 'did', 'does']);
const VERSE_MAX_WORDS = 10;
const VERSE_MIN_LINES = 3;
const VERSE_ITALIC_SHARE = 0.8;
// How many paragraphs of quoted verse or a letter a speech may carry on over.
const QUOTE_CARRY_REACH = 8;
const UNFINISHED_TRAIL = /[\s"'\u201C\u201D\u2018\u2019)\]*_]+$/;
// Lines of verse run into one paragraph: a capital after a comma, twice over
// ("My first doth affliction denote, Which my second is destin'd to feel And my whole ...").
const UNFINISHED_RUN_VERSE = /^[A-Z](?:[^.!?]*?[a-z,;] [A-Z][a-z]*){2}/;
// A bracketed direction after a finished sentence ("follow me! (SINGS, AND ALL FOLLOW)").
const UNFINISHED_AFTERWORD = /([.!?\u2026])["'\u201D\u2019]*\s*\([^()]*\)$/;
// A paragraph that is one quotation and nothing else.
const UNFINISHED_WHOLLY_QUOTED = /^["\u201C][^"\u201C\u201D]+["\u201D]$/;
const UNFINISHED_STOPPED = /[.!?\u2026:;\u2014\u2013-]$/;
const UNFINISHED_SMALL_START = /^[a-z\u00DF-\u00FF]/;
const UNFINISHED_ROMAN_SMALL = /^[ivxlcdm]+\.?$/;
const UNFINISHED_LAST_WORD = /[\p{L}\p{N}][\p{L}\p{N}'\u2019-]*(?=[^\p{L}\p{N}]*$)/u;
const UNFINISHED_FIRST_WORD = /[\p{L}\p{N}][\p{L}\p{N}'\u2019-]*/u;
const UNFINISHED_SMALL_AFTER_STOP = /([A-Za-z0-9'\u2019\u201D")\]]*)\.[ \t]+(?:["\u201C])?([a-z][A-Za-z'\u2019-]*)/g;
const UNFINISHED_TOKEN_CHAR = /[A-Za-z0-9'\u2019\u201D")\]]/;
const MISSING_STOP_A = /(?<=\b[a-z][a-z'\u2019]*[ ]+)(She|He|They|We|It|There|Then|But)(?= [a-z])/g;
const MISSING_STOP_B = /\b([a-z][a-z'\u2019]*)[ ]+(The|Her|Their|This|These|Those|My|Our|Its|When|In|At|After)(?= [a-z])/g;
const MISSING_STOP_NOT_AFTER = new Set(('and or nor of to the a an is did at in on for with from by into than my your '
  + 'his her their our its').split(' '));
// A letter's close ("Yours ever,", "Your obliged and affectionate Son,").
const LETTER_CLOSE = /^(?:yours|your (?:fond|loving|true|devoted|affectionate|obliged|humble|faithful|sincere)|with (?:(?:all|my|our) )?(?:love|best|good|kind|warm)|love|sincerely|faithfully|ever yours)\b/i;
let UNFINISHED_DEITY = /\b(?:God|Lord|Christ|Jesus|Saviour|Savior|Heaven)\b|[a-z][a-z'\u2019]*[ ]+(?:He|His)\b/;

const normalHeading = (s) => String(s).trim().replace(/\s+/g, ' ').toLowerCase();
const slipWords = (s) => s.match(/[A-Za-z\u00C0-\u024F'\u2019-]+/g) || [];

function notASentence(paragraph) {
  const p = String(paragraph).trim();
  const words = slipWords(p);
  if (words.length <= 3) return true;
  if (/^(?:chapter|part|book|prologue|epilogue|act|scene|interlude|appendix|afterword|foreword)\b/i.test(p)) return true;
  if (/\p{L}/u.test(p) && !/\p{Ll}/u.test(p)) return true;
  if (/^[-\u2013\u2014]/.test(p)) return true;
  if (/^by /i.test(p) && words.length <= 8) return true;
  if (/^(?:dear|dearest)\b/i.test(p) || LETTER_CLOSE.test(p)) return true;
  return words.every((w) => w.length <= 3 || /^[A-Z\u00C0-\u00DE]/.test(w));
}

// Whether a paragraph is a letter's close, a few words set off by a comma
// ("Your obliged and affectionate Son,", "Yours ever, A. W.", "Sincerely"):
// a quoted letter printed without its closing mark runs on into it.
function letterCloses(paragraph) {
  const words = slipWords(paragraph).length;
  return LETTER_CLOSE.test(paragraph) && words <= 8 && (paragraph.includes(',') || words <= 2);
}

function looksLikeHeading(paragraph) {
  const p = String(paragraph).trim();
  if (notASentence(p)) return true;
  const words = slipWords(p).map((w) => w.toLowerCase().replace(/\u2019/g, "'"));
  if (SENTENCE_OPENERS.has(words[0])) return false;
  if (words.slice(1).some((w) => SENTENCE_VERBS.has(w))) return false;
  return words.length < 5 || (words.length < 8 && !/[.,;:!?]/.test(p));
}

function quotedHeading(paragraph) {
  const inner = String(paragraph).trim().replace(/^["'\u201C\u201D\u2018\u2019]+|["'\u201C\u201D\u2018\u2019]+$/g, '');
  if (inner.endsWith(',')) return true;
  if (/\p{Lu}/u.test(inner) && !/\p{Ll}/u.test(inner)) return true;
  const words = slipWords(inner);
  return words.length > 1 && words.every((w) => w.length <= 3 || /^[A-Z\u00C0-\u00DE]/.test(w));
}

// The rhyming ending of a line's last word (a possessive or plural s and a final e set aside).
function verseEnding(line) {
  const words = line.toLowerCase().match(/[a-z]+(?:'s)?/g);
  if (!words) return '';
  let w = words[words.length - 1].replace(/'s$/, '');
  if (/[^s]s$/.test(w)) w = w.slice(0, -1);
  const stem = w.length > 2 ? w.replace(/e$/, '') : w;
  const m = /[aeiouy]+[^aeiouy]*$/.exec(stem);
  return m ? m[0] : '';
}

function proseItalicShare(span, italic) {
  let covered = 0;
  for (const r of italic) covered += Math.max(0, Math.min(r.end, span.end) - Math.max(r.start, span.start));
  return span.end > span.start ? covered / (span.end - span.start) : 0;
}

// The paragraphs (by index) that are verse lines of a verse passage.
function verseLines(paragraphs, italic) {
  const candidate = paragraphs.map((p) => {
    const t = p.text.trim();
    return /^[A-Z\u00C0-\u00DE]/.test(t) && countManuscriptWords(t) <= VERSE_MAX_WORDS && !/[.!?\u2026]["'\u201D\u2019)\]]*$/.test(t);
  });
  const verse = new Set();
  let i = 0;
  while (i < paragraphs.length) {
    if (!candidate[i]) {
      i++;
      continue;
    }
    let j = i;
    while (j < paragraphs.length && candidate[j]) j++;
    if (j - i >= VERSE_MIN_LINES) {
      const run = paragraphs.slice(i, j);
      const italics = run.every((p) => proseItalicShare(p, italic) >= VERSE_ITALIC_SHARE);
      const endings = run.map((p) => verseEnding(p.text));
      const rhyming = endings.filter((e, k) => e.length >= 2 && (e === endings[k + 1] || e === endings[k + 2])).length;
      if (italics || rhyming >= 2) for (let k = i; k < j; k++) verse.add(k);
    }
    i = j;
  }
  return verse;
}

function slipAt(start, end, key) {
  return { start, end, kind: 'word', keys: [key] };
}

// Whether the straight double quote at `i` of a line opens or closes a quotation ('' when it can't tell).
function straightQuoteRole(line, i) {
  const before = line[i - 1];
  const after = line[i + 1];
  if ((before === undefined || /[\s([\u2014\u2013]/.test(before)) && after !== undefined && !/[\s.,;:!?)\]]/.test(after)) return 'open';
  if (before !== undefined && !/\s/.test(before) && (after === undefined || /[\s.,;:!?)\]\u2014\u2013]/.test(after))) return 'close';
  return '';
}

// Whether a line's first double quotation mark closes one: the end of a
// speech carried over from an earlier paragraph.
function closesCarriedQuote(line) {
  const i = line.search(/["\u201C\u201D]/);
  if (i < 0) return false;
  return line[i] === '\u201D' || (line[i] === '"' && straightQuoteRole(line, i) === 'close');
}

// Whether a line opens a double quotation before closing any.
function opensQuote(line) {
  const i = line.search(/["\u201C\u201D]/);
  if (i < 0) return false;
  return line[i] === '\u201C' || (line[i] === '"' && straightQuoteRole(line, i) === 'open');
}

// Quotation marks and brackets of one paragraph: the unclosed and the stray.
// `goesOn()`: whether a later paragraph carries the speech on (it opens with a quote,
// or a quoted verse or letter comes between and a paragraph closes the
// speech), so a quote left open here is no slip; `carried`: this paragraph
// ends such a speech, so its first closing mark is no stray. Answers whether
// a quote is left open that goes on.
function quoteAndBracketSlips(text, p, goesOn, carried, found) {
  const line = p.text;
  const open = []; // positions of open double marks
  const strays = [];
  const straight = [];
  const firstWordAt = line.search(/\S/);
  let carriedClose = carried;
  for (let i = 0; i < line.length; i++) {
    const c = line[i];
    if (c === '\u201C') open.push(i);
    else if (c === '\u201D') {
      if (open.length) open.pop();
      else if (carriedClose) carriedClose = false;
      else if (i !== firstWordAt) strays.push(i);
    } else if (c === '"' && !/[0-9]/.test(line[i - 1] || '')) {
      if (carriedClose && straight.length === 0 && open.length === 0 && straightQuoteRole(line, i) === 'close') carriedClose = false;
      else straight.push(i);
    }
    if (c === '"' || c === '\u201C') carriedClose = false;
  }
  // A quote opened again after a comma while one is open is the next line of
  // quoted verse or of a letter run into one paragraph ("For when a lady's in
  // the case, "You know all other things give place."): it closes nothing.
  const reopened = straight.filter((i, k) => k > 0 && straightQuoteRole(line, i) === 'open'
    && straightQuoteRole(line, straight[k - 1]) === 'open' && /,\s*$/.test(line.slice(0, i)));
  if (reopened.length > 0 && straightQuoteRole(line, straight[straight.length - 1]) === 'close') {
    for (const i of reopened) straight.splice(straight.indexOf(i), 1);
  }
  if (straight.length % 2 === 1) {
    let unclosed = null;
    let pending = null;
    for (const i of straight) {
      const role = straightQuoteRole(line, i);
      if (role === 'open') {
        if (pending !== null) {
          unclosed = pending;
          break;
        }
        pending = i;
      } else if (role === 'close') pending = null;
    }
    if (unclosed !== null) open.push(unclosed);
    else {
      const last = straight[straight.length - 1];
      const strayAfter = strays.findIndex((s) => s > last);
      const openBefore = open.filter((o) => o < last);
      if (strayAfter >= 0) strays.splice(strayAfter, 1);
      else if (openBefore.length) open.splice(open.lastIndexOf(openBefore[openBefore.length - 1]), 1);
      else open.push(last);
    }
  }
  const through = (i) => i + 1 + (/^[^\s"\u201C\u201D]*/.exec(line.slice(i + 1))[0].length);
  const carriedOn = open.length > 0 && goesOn();
  if (open.length && !carriedOn) {
    const last = Math.max(...open);
    found.push(slipAt(p.start + last, p.start + through(last), 'open-quote'));
  }
  for (const s of strays) found.push(slipAt(p.start + s, p.start + s + 1, 'stray-close'));
  const brackets = [];
  for (let i = 0; i < line.length; i++) {
    if (line[i] === '(') brackets.push(i);
    else if (line[i] === ')') {
      if (brackets.length) brackets.pop();
      else if (!/^\s*\w{1,3}\)$/.test(line.slice(0, i + 1))) found.push(slipAt(p.start + i, p.start + i + 1, 'stray-bracket'));
    }
  }
  for (const b of brackets) {
    const len = /^[^\s()]*/.exec(line.slice(b + 1))[0].length;
    found.push(slipAt(p.start + b, p.start + b + 1 + len, 'open-bracket'));
  }
  return carriedOn;
}

// Whether a speech left open in paragraph `i` is closed further on: within
// QUOTE_CARRY_REACH paragraphs, one closes a quote before any opens one.
function speechClosedLater(paragraphs, i) {
  for (let k = i + 1; k < paragraphs.length && k <= i + QUOTE_CARRY_REACH; k++) {
    const line = paragraphs[k].text;
    if (opensQuote(line)) return false;
    if (closesCarriedQuote(line)) return true;
  }
  return false;
}

function smallLetterAfterStops(text, p, found) {
  const line = p.text;
  UNFINISHED_SMALL_AFTER_STOP.lastIndex = 0;
  for (let m = UNFINISHED_SMALL_AFTER_STOP.exec(line); m !== null; m = UNFINISHED_SMALL_AFTER_STOP.exec(line)) {
    const token = m[1];
    if (m.index > 0 && UNFINISHED_TOKEN_CHAR.test(line[m.index - 1])) continue;
    UNFINISHED_SMALL_AFTER_STOP.lastIndex = m.index + m[0].length - m[2].length;
    if (!token) continue; // an ellipsis
    const bare = token.replace(/^["'\u2018\u2019\u201C\u201D([]+/, '');
    if (bare.length <= 1) continue; // an initial
    if (/[A-Za-z]\.[A-Za-z]$/.test(line.slice(Math.max(0, m.index - 4), m.index) + token)) continue; // a.m.
    const word = bare.replace(/["'\u2019\u201D)\]]+$/, '');
    if (UNFINISHED_ABBR.has(word.toLowerCase()) || /^[IVXLCDM]{2,}$/.test(word)) continue;
    const at = m.index + m[0].length - m[2].length;
    found.push(slipAt(p.start + at, p.start + at + m[2].length, 'lowercase'));
  }
}

function missingStop(text, p, found) {
  const line = p.text;
  const places = [];
  for (const m of line.matchAll(MISSING_STOP_A)) places.push({ at: m.index, word: m[1] });
  for (const m of line.matchAll(MISSING_STOP_B)) {
    if (!MISSING_STOP_NOT_AFTER.has(m[1])) places.push({ at: m.index + m[0].length - m[2].length, word: m[2] });
  }
  if (places.length !== 1 || UNFINISHED_DEITY.test(line)) return;
  const [{ at, word }] = places;
  const replaced = line.slice(0, at) + 'x' + line.slice(at + word.length);
  for (const m of replaced.matchAll(/[a-z,;] ([A-Z][a-z]*)\b/g)) if (UNFINISHED_VERSE.has(m[1])) return;
  found.push(slipAt(p.start + at, p.start + at + word.length, 'missing-stop'));
}

const unfinishedKept = keptAnswers((text, headings, headingsKnown, italic) => {
  const paragraphs = paragraphSpans(text);
  const headingSet = new Set(headings.map(normalHeading));
  const isHeading = (p) => headingSet.has(normalHeading(p.text));
  const verse = verseLines(paragraphs, italic);
  const found = [];
  let carriedTo = -1; // the paragraph that closes a speech carried over quoted verse or a letter
  paragraphs.forEach((p, i) => {
    const next = paragraphs[i + 1];
    const trimmed = p.text.trim();
    const nextTrimmed = next ? next.text.trim() : '';
    const nextOpensQuote = /^["\u201C]/.test(nextTrimmed);
    if (next) {
      const end = trimmed.replace(UNFINISHED_AFTERWORD, '$1').replace(UNFINISHED_TRAIL, '');
      const stopped = end === '' || UNFINISHED_STOPPED.test(end);
      const continues = !isHeading(next) && UNFINISHED_SMALL_START.test(nextTrimmed) && !UNFINISHED_ROMAN_SMALL.test(nextTrimmed);
      const lastWord = () => {
        const m = UNFINISHED_LAST_WORD.exec(p.text);
        return m ? slipAt(p.start + m.index, p.start + m.index + m[0].length, '') : null;
      };
      if (!stopped) {
        let key = null;
        // A line of verse quoted on its own between two halves of a sentence is set off on purpose.
        if (continues) key = UNFINISHED_WHOLLY_QUOTED.test(trimmed) ? null : 'mid-break';
        else if (isHeading(p) || verse.has(i)) key = null;
        else if (/[,:]$/.test(end) && (nextOpensQuote || UNFINISHED_RUN_VERSE.test(nextTrimmed))) key = null;
        else if (/^["\u201C]/.test(trimmed) ? !quotedHeading(trimmed) : !(headingsKnown ? notASentence(trimmed) : looksLikeHeading(trimmed))) key = 'no-stop';
        const w = key && lastWord();
        if (w) {
          w.keys = [key];
          found.push(w);
        }
      } else if (continues && /[.!?]$/.test(end) && !/\. ?\.$/.test(end)) {
        const m = UNFINISHED_FIRST_WORD.exec(next.text);
        if (m) found.push(slipAt(next.start + m.index, next.start + m.index + m[0].length, 'lowercase'));
      }
    }
    smallLetterAfterStops(text, p, found);
    missingStop(text, p, found);
    const carried = i <= carriedTo && closesCarriedQuote(p.text);
    const goesOn = () => Boolean(next) && (nextOpensQuote || letterCloses(nextTrimmed) || speechClosedLater(paragraphs, i));
    if (quoteAndBracketSlips(text, p, goesOn, carried, found)) carriedTo = i + QUOTE_CARRY_REACH;
    else if (carried) carriedTo = -1;
  });
  found.sort((a, b) => a.start - b.start);
  return found;
}, (headings, headingsKnown, italic) => JSON.stringify([headings, headingsKnown, italic]));

function unfinishedFindings(text, opts) {
  const o = opts || {};
  const headings = Array.isArray(o.headings) ? o.headings.map(String) : [];
  const italic = Array.isArray(o.italic) ? o.italic : [];
  return proseHooked('unfinished', text, unfinishedKept(text, headings, o.headingsKnown === true, italic));
}

function unfinishedSummary(text, opts, ctx) {
  const found = ctx ? ctx.found('unfinished') : unfinishedFindings(text, opts);
  const entry = summariseFindings(found);
  entry.labels = {};
  for (const key of Object.keys(entry.items)) if (UNFINISHED_LABELS[key]) entry.labels[key] = UNFINISHED_LABELS[key];
  return entry;
}

// ---- doubled words and marks ----

let DOUBLED_OK = new Set(('had that do bye no yes ha haha ho hee knock tut there so very now well oh ah uh um hmm blah '
  + 'choo boo night chop far round again more never la bla tsk shh hush go her it you').split(' '));
let DOUBLED_OK_BUT_LEAD = new Set(['it', 'you', 'her', 'in', 'on']);
let DOUBLED_PARTICLES = new Set(['in', 'on']);
let DOUBLED_PARTICLE_AFTER = new Set(('go goes went gone come comes came get gets got gotten be been is was are were '
  + 'hold holds held keep keeps kept put puts take takes took taken let lets stay stays run runs ran burst bursts fit '
  + 'fits sit sits sat set sets carry carries hang hangs hung live lives move moves pass passes turn turns try tries '
  + 'walk walks blow blows blew bring brings brought work works drop drops look looks call calls check checks log logs '
  + 'tune tunes sign signs it us him her them me one you all back right straight early late').split(' '));
let DOUBLED_SOUNDS = new Set(('drip beep clack click boom pop bam bang clop heh har hah shhh wub boing yump tap thud buzz '
  + 'ding dong').split(' '));
let DOUBLED_LITTLE = new Set(('the a an of to at for with and but or as was were be is over been are his their my your '
  + 'its our from by into than then if when shall should could would hardly it you her in on').split(' '));
let DOUBLED_FOR_WEIGHT = new Set(('long little big old tiny great wee dear good bad many much deep high huge small poor '
  + 'sweet lovely pretty nice dark cold hot red black white real really teeny weeny tick tock').split(' '));
const DOUBLED_DETERMINERS = new Set(['the', 'a', 'an', 'my', 'your', 'his', 'her', 'our', 'their', 'its', 'this', 'that',
  'these', 'those', 'own', 'every']);
let DOUBLED_MARKS = {
  ',,': ',', ', ,': ',', ';;': ';', '::': ':', ',.': '.', '?.': '?', '!.': '!', '..': '.', '.,': ',', '. .': '.',
  ',;': ';', ';,': ';',
};
const DOUBLED_WORD_RE = /(?<![-\p{L}\p{N}_])([A-Za-z\u00C0-\u024F']{1,64})[ \t]+(\1)(?![\p{L}\p{N}_'-])/giu;
const DOUBLED_MARK_RE = /,(?:[ \t]*,)+|;;|::(?!\d)|,\.|\?\.(?!\.)|!\.(?!\.)|\.,|(?<!\. )\. \.(?! ?\.)|,;|;,|(?<!\.)\.\.(?!\.)/g;
const DOUBLED_LEAD_BEFORE = /[.!?;:,\u201C"\u2018(\u2014\n][ ]*$/;

function doubledAtLead(text, at) {
  const lineStart = text.lastIndexOf('\n', at - 1) + 1;
  if (text.slice(lineStart, at).trim() === '') return true;
  if (DOUBLED_LEAD_BEFORE.test(text.slice(Math.max(0, at - 12), at))) return true;
  const before = /([A-Za-z]+)[ \t]+$/.exec(text.slice(Math.max(lineStart, at - 24), at));
  return !!before && ['and', 'but', 'or', 'because', 'while', 'than'].includes(before[1].toLowerCase());
}

function doubledWordKept(text, m, inDialogue) {
  const first = m[1];
  const second = m[2];
  if (!/\p{L}/u.test(first)) return false;
  if (first !== second && second !== first.toLowerCase()) return false; // will WILL
  const w = first.toLowerCase();
  const at = m.index;
  const lead = doubledAtLead(text, at);
  if (DOUBLED_OK.has(w) && !(DOUBLED_OK_BUT_LEAD.has(w) && lead)) return false;
  const end = at + m[0].length;
  if (w === 'over' && /^[ \t]+(?:there|here)\b/i.test(text.slice(end, end + 8))) return false;
  if (DOUBLED_PARTICLES.has(w) && !lead) {
    const before = /([A-Za-z']+)[^A-Za-z']*$/.exec(text.slice(Math.max(0, at - 24), at));
    if (before && (DOUBLED_PARTICLE_AFTER.has(before[1].toLowerCase()) || /(?:ing|ed)$/i.test(before[1]))) return false;
  }
  if (DOUBLED_SOUNDS.has(w)) return false;
  if (w === 'is' && /\b(?:what|whatever|all)\b[^.!?;:]*$/i.test(text.slice(Math.max(0, at - 48), at))) return false;
  if (/^[A-Z]/.test(first) && second === w && !DOUBLED_LITTLE.has(w)) return false; // Will will
  if (inDialogue && !DOUBLED_LITTLE.has(w)) {
    const before = /([A-Za-z']+)[ \t]+$/.exec(text.slice(Math.max(0, at - 24), at));
    const afterDeterminer = !!before && DOUBLED_DETERMINERS.has(before[1].toLowerCase());
    if (!afterDeterminer || DOUBLED_FOR_WEIGHT.has(w)) return false;
  }
  return true;
}

// Whether the word before ".," is an abbreviation (Jan., etc., vs.).
function doubledAfterAbbreviation(text, at) {
  const m = /([A-Za-z]+)$/.exec(text.slice(Math.max(0, at - 16), at));
  if (!m) return false;
  const w = m[1];
  if (w.length < 2 || UNFINISHED_ABBR.has(w.toLowerCase())) return true;
  if (/^[A-Z]/.test(w) && w.length <= 5) return true;
  return /^[a-z]+$/.test(w) && w.length <= 4 && (!isCommonWord(w) || /^[ivxlcdm]+$/.test(w));
}

const doubledKept = keptAnswers((text) => {
  const ranges = dialogueQuotes(text).ranges;
  const cursor = { i: 0 };
  const found = [];
  DOUBLED_WORD_RE.lastIndex = 0;
  for (let m = DOUBLED_WORD_RE.exec(text); m !== null; m = DOUBLED_WORD_RE.exec(text)) {
    if (doubledWordKept(text, m, proseInRanges(ranges, cursor, m.index))) {
      const w = m[1].toLowerCase();
      found.push({ start: m.index, end: m.index + m[0].length, kind: 'word', keys: [`${w} ${w}`] });
    }
    DOUBLED_WORD_RE.lastIndex = m.index + m[1].length;
  }
  DOUBLED_MARK_RE.lastIndex = 0;
  for (let m = DOUBLED_MARK_RE.exec(text); m !== null; m = DOUBLED_MARK_RE.exec(text)) {
    let key = m[0];
    if (key[0] === ',' && key[key.length - 1] === ',' && key.length > 1) key = /\s/.test(key) ? ', ,' : ',,';
    if (key === '.,' && doubledAfterAbbreviation(text, m.index)) continue;
    found.push({ start: m.index, end: m.index + m[0].length, kind: 'word', keys: [key] });
  }
  found.sort((a, b) => a.start - b.start);
  return found;
});

function doubledFindings(text) {
  return proseHooked('doubled', text, doubledKept(text));
}

function doubledInstead(key) {
  if (Object.hasOwn(DOUBLED_MARKS, key)) return DOUBLED_MARKS[key];
  return key.split(' ')[0];
}

function doubledSummary(text, opts, ctx) {
  const entry = summariseFindings(ctx ? ctx.found('doubled') : doubledFindings(text));
  entry.others = {};
  entry.labels = {};
  for (const key of Object.keys(entry.items)) {
    entry.others[key] = doubledInstead(key);
    entry.labels[key] = `${key} \u2192 ${entry.others[key]}`;
  }
  return entry;
}

// ---- duplicate paragraphs ----

let DUPLICATE_MIN_WORDS = 8;
const DUPLICATE_LABEL_WORDS = 8;
// A spoken line that comes back three times or more is a chant or a refrain,
// said again on purpose ("I look, you look, he looks"); a paste makes two.
const DUPLICATE_REFRAIN_COPIES = 3;

const duplicatesKept = keptAnswers((text) => {
  const byCode = new Map(); // code -> Map(text -> copies)
  let at = 0;
  for (const line of text.split('\n')) {
    if (/[\p{L}\p{N}]/u.test(line)) {
      const lead = line.length - line.trimStart().length;
      const trimmed = line.trim();
      const normal = trimmed.replace(/\s+/g, ' ');
      const code = paragraphCode(normal);
      if (!byCode.has(code)) byCode.set(code, new Map());
      const texts = byCode.get(code);
      if (!texts.has(normal)) texts.set(normal, []);
      texts.get(normal).push({ start: at + lead, end: at + lead + trimmed.length });
    }
    at += line.length + 1;
  }
  const found = [];
  for (const [code, texts] of byCode) {
    let n = 0;
    for (const [normal, copies] of texts) {
      if (copies.length < 2 || countManuscriptWords(normal) < DUPLICATE_MIN_WORDS) continue;
      if (copies.length >= DUPLICATE_REFRAIN_COPIES && UNFINISHED_WHOLLY_QUOTED.test(normal)) continue;
      n++;
      const key = n === 1 ? code : `${code}-${n}`;
      const label = `\u201C${snippet(normal, DUPLICATE_LABEL_WORDS)}\u201D`;
      for (const c of copies) found.push({ start: c.start, end: c.end, kind: 'paragraph', keys: [key], label, copies: copies.length });
    }
  }
  found.sort((a, b) => a.start - b.start);
  return found;
});

function duplicateFindings(text) {
  return duplicatesKept(text);
}

function duplicatesSummary(text, opts, ctx) {
  const found = ctx ? ctx.found('duplicates') : duplicateFindings(text);
  const entry = summariseFindings(found);
  entry.labels = {};
  entry.copies = {};
  for (const f of found) {
    entry.labels[f.keys[0]] = f.label;
    entry.copies[f.keys[0]] = f.copies;
  }
  return entry;
}
