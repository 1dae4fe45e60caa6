'use strict';
// The Field Guide's parts from its model, in their fixed order, each as
// blocks (a heading, a paragraph, a list or a table), and the same parts
// written as Markdown.

const BIBLE_TITLE_DEFAULT = 'Field Guide';
const BIBLE_SCENE_COLUMNS = Object.freeze([
  ['scene', 'Scene'], ['words', 'Words'], ['pov', 'Point of view'], ['place', 'Place'], ['day', 'Day'], ['beat', 'Beat'],
]);

const bibleList = (v) => (Array.isArray(v) ? v : []);
const bibleText = (v) => (typeof v === 'string' ? v : v === null || v === undefined ? '' : String(v));
const bibleFilled = (v) => bibleText(v).trim() !== '';

const bibleChapters = (labels) => bibleChapterList(bibleList(labels));

function bibleSubtitle(made) {
  return bibleFilled(made)
    ? `Field Guide, made by Quillbrook on ${made} from what the book says.`
    : 'Field Guide, made by Quillbrook from what the book says.';
}

function bibleCharacterBlocks(characters) {
  const blocks = [];
  for (const c of bibleList(characters)) {
    blocks.push({ heading: bibleText(c.name) });
    const lines = [];
    if (bibleFilled(c.pronoun)) lines.push(`Pronoun: ${c.pronoun}`);
    if (bibleList(c.also).length > 0) lines.push(`Also called: ${bibleList(c.also).join(', ')}`);
    if (bibleList(c.family).length > 0) lines.push(`Family: ${bibleList(c.family).join(', ')}`);
    if (bibleFilled(c.first)) lines.push(`First appears: ${c.first}`);
    if (bibleList(c.chapters).length > 0) lines.push(`In: ${bibleChapters(c.chapters)}`);
    if (bibleFilled(c.dies)) lines.push(`Dies: ${c.dies}`);
    for (const look of bibleList(c.looks)) lines.push(`${look.title}: ${bibleList(look.values).join(', ')}`);
    blocks.push(lines.length > 0 ? { list: lines } : { para: 'Nothing more found yet.' });
  }
  return blocks;
}

function bibleSceneTable(scenes) {
  const list = bibleList(scenes);
  if (list.length === 0) return [];
  const columns = [['chapter', 'Chapter'], ...BIBLE_SCENE_COLUMNS.filter(([field]) => list.some((s) => bibleFilled(s[field])))];
  return [{ table: { head: columns.map(([, name]) => name), rows: list.map((s) => columns.map(([field]) => bibleText(s[field]))) } }];
}

function bibleStructureBlocks(structure) {
  if (!structure || !bibleFilled(structure.name)) return [];
  const blocks = [];
  if (bibleFilled(structure.source)) blocks.push({ para: structure.source });
  const beats = bibleList(structure.beats).map((b) => `${b.name} (${b.where}): ${bibleFilled(b.marked) ? b.marked : 'not marked'}`);
  if (beats.length > 0) blocks.push({ list: beats });
  return blocks;
}

function bibleThreadBlocks(threads, plans) {
  const blocks = [];
  if (bibleList(threads).length > 0) blocks.push({ para: 'Dropped, or out of nowhere:' }, { list: bibleList(threads) });
  if (bibleList(plans).length > 0) blocks.push({ para: 'Setups and payoffs planned:' }, { list: bibleList(plans) });
  return blocks;
}

function biblePlanLine(p) {
  const where = bibleFilled(p.chapter) ? ` (${p.chapter})` : '';
  const state = bibleFilled(p.written) ? `written as ${p.written}` : 'not written yet';
  const off = bibleList(p.off).filter(bibleFilled);
  return `${p.title}${where}: ${state}${off.length > 0 ? `. ${off.join(' ')}` : ''}`;
}

// [{title, blocks}] in the Field Guide's order; a part with nothing in it is left out.
function bibleParts(model) {
  const m = model || {};
  const listOf = (items, line) => {
    const lines = bibleList(items).map(line);
    return lines.length > 0 ? [{ list: lines }] : [];
  };
  const parts = [
    ['Characters and what you track', bibleCharacterBlocks(m.characters)],
    ['Places', listOf(m.places, (p) => (bibleList(p.chapters).length > 0 ? `${p.name}: ${bibleChapters(p.chapters)}` : `${p.name}: not mentioned yet`))],
    ['Scenes', bibleSceneTable(m.scenes)],
    ['Timeline slips', listOf(m.timeline, bibleText)],
    [`Structure: ${m.structure ? bibleText(m.structure.name) : ''}`, bibleStructureBlocks(m.structure)],
    ['Glossary', listOf(m.glossary, (g) => (bibleFilled(g.def) ? `${g.word}: ${g.def}${g.yours ? '' : ' (suggested from the book)'}` : `${g.word}: no meaning yet`))],
    ['Threads', bibleThreadBlocks(m.threads, m.plans)],
    ['Your plan', listOf(m.plan, biblePlanLine)],
    ['Open notes', listOf(m.notes, (n) => (bibleFilled(n.chapter) ? `${n.chapter}: ${n.text}` : bibleText(n.text)))],
  ];
  return parts.filter(([, blocks]) => blocks.length > 0).map(([title, blocks]) => ({ title, blocks }));
}

// ---- Markdown ----

// A text as Markdown: white space collapsed, every character Markdown acts on escaped.
function bibleMarkdownText(text) {
  return bibleText(text).replace(/\s+/g, ' ').trim().replace(/[\\`*_[\]<>|#]/g, '\\$&');
}

// A table's rows with each first cell left empty when it repeats the row before's.
function bibleTableRows(rows) {
  return rows.map((row, i) => (i > 0 && row[0] === rows[i - 1][0] ? ['', ...row.slice(1)] : row));
}

function storyBibleMarkdown(model) {
  const m = model || {};
  const md = bibleMarkdownText;
  const out = [`# ${md(bibleFilled(m.title) ? m.title : BIBLE_TITLE_DEFAULT)}`, '', `_${md(bibleSubtitle(m.made))}_`, ''];
  for (const part of bibleParts(m)) {
    out.push(`## ${md(part.title)}`, '');
    for (const block of part.blocks) {
      if (block.heading !== undefined) out.push(`### ${md(block.heading)}`, '');
      else if (block.para !== undefined) out.push(md(block.para), '');
      else if (block.list) out.push(...block.list.map((item) => `- ${md(item)}`), '');
      else if (block.table) {
        const line = (cells) => `| ${cells.map(md).join(' | ')} |`;
        out.push(line(block.table.head), `| ${block.table.head.map(() => '---').join(' | ')} |`);
        out.push(...bibleTableRows(block.table.rows).map(line), '');
      }
    }
  }
  return `${out.join('\n').replace(/\n{3,}/g, '\n\n').trim()}\n`;
}

// The Field Guide's file name without its extension.
function bibleFileName(title) {
  return `${planFileTitle(title, BIBLE_TITLE_DEFAULT)} - Field Guide`;
}
