'use strict';
// Finding chapters and scenes in a document by itself: which lines read as
// chapter headings, which short lines are scene breaks, and which heading
// styles recur through the book. The page scan gives the blocks (headings and
// short paragraphs with their look and word position, ../outline.js).

const OPENING_MIN_WORDS = 50;
const CHAPTER_LINE_MAX_WORDS = 10;
const SCENE_BREAK_MAX_CHARS = 20;
const CHAPTER_LINE_MAX_CHARS = 120;
const SHAPE_LINE_MAX_CHARS = 80;
// A break line: white space, any symbol, and the marks writers draw breaks with.
const SCENE_SYMBOLS = /^[\s\p{S}*#\u2022\u00B7\u2042\u203B\u00A7_\-\u2010-\u2015]+$/u;

const CHAPTER_WORDS = Object.freeze([
  'chapter', 'chap.', 'hoofdstuk', 'kapitel', 'chapitre', 'capitulo', 'cap\u00EDtulo', 'capitolo',
  'part', 'deel', 'teil', 'partie', 'book', 'boek', 'buch', 'livre', 'libro',
]);
const NUMBER_WORDS = Object.freeze([
  'one', 'two', 'three', 'four', 'five', 'six', 'seven', 'eight', 'nine', 'ten', 'eleven', 'twelve',
  'thirteen', 'fourteen', 'fifteen', 'sixteen', 'seventeen', 'eighteen', 'nineteen',
  'twenty', 'thirty', 'forty', 'fifty', 'sixty', 'seventy', 'eighty', 'ninety', 'hundred',
  'een', 'twee', 'drie', 'vier', 'vijf', 'zes', 'zeven', 'acht', 'negen', 'tien', 'elf', 'twaalf',
  'eins', 'zwei', 'drei', 'f\u00FCnf', 'sechs', 'sieben', 'neun', 'zehn',
  'un', 'deux', 'trois', 'quatre', 'cinq', 'uno', 'dos', 'tres', 'cuatro', 'cinco',
]);
const PROLOGUE_WORDS = Object.freeze([
  'prolog', 'prologue', 'proloog', 'prologo', 'pr\u00F3logo',
  'epilog', 'epilogue', 'epiloog', 'epilogo', 'ep\u00EDlogo', 'interlude', 'intermezzo',
]);

function chapterLinePattern(source) {
  return new RegExp(source, 'iu');
}

const CL_WORD = `(?:${CHAPTER_WORDS.map((w) => w.replace('.', '\\.')).join('|')})`;
// Longest number words first, so "nineteen" is never read as "nine".
const CL_NUMBER_WORD = `(?:${[...NUMBER_WORDS].sort((a, b) => b.length - a.length).join('|')})(?!\\p{L})`;
const CL_ROMAN = '(?=[ivxlcdm])m{0,3}(?:cm|cd|d?c{0,3})(?:xc|xl|l?x{0,3})(?:ix|iv|v?i{0,3})(?!\\p{L})';
const CL_NUMBER = `(?:\\d{1,4}(?!\\d)|${CL_ROMAN}|${CL_NUMBER_WORD})`;
const CL_TITLE = '(?:\\s*$|\\s*[:.\\-\u2013\u2014].*$)';
// "Chapter 3", "Chapter III: The Storm", "Part two – Home".
const CHAPTER_NUMBERED = chapterLinePattern(`^${CL_WORD}\\s+${CL_NUMBER}(?:\\s+${CL_NUMBER})?${CL_TITLE}`);
// "Prologue", "Epilogue: Ten years on".
const CHAPTER_PROLOGUE = chapterLinePattern(`^(?:${PROLOGUE_WORDS.join('|')})(?!\\p{L})${CL_TITLE}`);
// "Chapter 3 Rain": one more word, its case read as written.
const CHAPTER_ONE_WORD = chapterLinePattern(`^${CL_WORD}\\s+${CL_NUMBER}\\s+(\\S+)\\s*$`);

// Whether a line reads as a chapter heading (letter case ignored).
function isChapterLine(text) {
  if (typeof text !== 'string') return false;
  const line = text.trim();
  if (line === '' || line.length > CHAPTER_LINE_MAX_CHARS) return false;
  if (CHAPTER_NUMBERED.test(line) || CHAPTER_PROLOGUE.test(line)) return true;
  const one = CHAPTER_ONE_WORD.exec(line);
  return one !== null && /^\p{Lu}/u.test(one[1]) && !/[.!?,;\u2026]$/u.test(one[1]);
}

function isSceneBreakLine(text, custom) {
  if (custom !== '' && text === custom) return true;
  return text.length > 0 && text.length <= SCENE_BREAK_MAX_CHARS && SCENE_SYMBOLS.test(text);
}

function blockWords(block) {
  return typeof block.words === 'number' ? block.words : 0;
}

// A block's style and how prominent it is, or null.
function blockStyle(block, bodySize) {
  const text = typeof block.text === 'string' ? block.text : '';
  if (!/[\p{L}\p{N}]/u.test(text)) return null;
  const words = blockWords(block);
  if (typeof block.level === 'number') {
    return words <= 20 ? { style: `h${block.level}`, prominence: 20 - block.level, heading: true } : null;
  }
  if (words > 12) return null;
  if (typeof block.size === 'number' && block.size > 0 && bodySize > 0 && block.size >= 1.25 * bodySize) {
    return { style: `s${Math.round(block.size)}`, prominence: 10 + block.size / bodySize, heading: false };
  }
  if (block.bold === true && block.center === true && words <= 10) return { style: 'bc', prominence: 5, heading: false };
  return null;
}

// The chapter style (the recurring style most prominent) and the scene style
// (the most prominent recurring heading style below it). A style recurs when
// two blocks have it and one comes after the body text began.
function chapterAndSceneStyles(styled) {
  const seen = new Map();
  for (const { block, style } of styled) {
    if (!style) continue;
    const s = seen.get(style.style) || { ...style, count: 0, afterBody: false };
    s.count += 1;
    if (typeof block.bodyBefore === 'number' && block.bodyBefore > 0) s.afterBody = true;
    seen.set(style.style, s);
  }
  const recurring = [...seen.values()].filter((s) => s.count >= 2 && s.afterBody);
  let chapter = null;
  for (const s of recurring) if (!chapter || s.prominence > chapter.prominence) chapter = s;
  let scene = null;
  if (chapter) {
    for (const s of recurring) {
      if (s.heading && s.prominence < chapter.prominence && (!scene || s.prominence > scene.prominence)) scene = s;
    }
  }
  return { chapter: chapter ? chapter.style : null, scene: scene ? scene.style : null };
}

// The chapters and scenes in a page scan's answer {blocks, bodySize}, as
// headings {type, label, wordCount, symbol} sorted by position. custom: the
// writer's own break line, or ''.
function classifyBlocks(answer, custom = '') {
  const blocks = answer && Array.isArray(answer.blocks) ? answer.blocks : [];
  const bodySize = answer && typeof answer.bodySize === 'number' ? answer.bodySize : 0;
  const mark = typeof custom === 'string' ? custom.trim() : '';
  const styled = blocks.filter(Boolean).map((block) => ({ block, style: block.divider ? null : blockStyle(block, bodySize) }));
  const styles = chapterAndSceneStyles(styled);
  const found = [];
  for (const { block, style } of styled) {
    const at = typeof block.pos === 'number' ? block.pos : 0;
    if (block.divider) {
      found.push({ type: 'scene', label: mark || '***', wordCount: at, symbol: true });
      continue;
    }
    const text = typeof block.text === 'string' ? block.text.trim() : '';
    const name = style ? style.style : null;
    if (isSceneBreakLine(text, mark)) found.push({ type: 'scene', label: text, wordCount: at, symbol: true });
    else if ((isChapterLine(text) && blockWords(block) <= CHAPTER_LINE_MAX_WORDS) || (name !== null && name === styles.chapter)) {
      found.push({ type: 'chapter', label: text, wordCount: at });
    } else if (name !== null && name === styles.scene) found.push({ type: 'scene', label: text, wordCount: at, symbol: false });
  }
  const chapterAt = new Set(found.filter((h) => h.type === 'chapter').map((h) => h.wordCount));
  const taken = new Set();
  const kept = found.filter((h) => {
    if (h.type === 'scene' && chapterAt.has(h.wordCount)) return false;
    const key = `${h.type}@${h.wordCount}`;
    if (taken.has(key)) return false;
    taken.add(key);
    return true;
  });
  return kept.sort((a, b) => a.wordCount - b.wordCount);
}

// The text before the first chapter: a title names a chapter at word 0, and
// without one more than a title page becomes a chapter "Opening".
function withTitleChapter(headings, title) {
  const list = Array.isArray(headings) ? headings : [];
  if (list.length === 0) return list;
  const first = list.find((h) => h.type === 'chapter');
  if (first && first.wordCount === 0) return list;
  const name = typeof title === 'string' ? title.trim() : '';
  if (name !== '') return [{ type: 'chapter', label: name, wordCount: 0 }, ...list];
  if (first && first.wordCount >= OPENING_MIN_WORDS) return [{ type: 'chapter', label: 'Opening', wordCount: 0 }, ...list];
  return list;
}

// How many break lines and chapter lines a text has, as "<breaks>:<chapters>":
// when this stays the same, the chapters are likely where they were.
function textShape(text) {
  let breaks = 0;
  let chapters = 0;
  for (const raw of String(text).split('\n')) {
    const line = raw.trim();
    if (line === '') continue;
    if (!/[\p{L}\p{N}]/u.test(line)) breaks += 1;
    else if (line.length < SHAPE_LINE_MAX_CHARS && isChapterLine(line)) chapters += 1;
  }
  return `${breaks}:${chapters}`;
}
