'use strict';
// Makes the grammar check's data files under web/ext/grammar/ (the tagger
// dictionary in its compact form, the multi-word list, the a/an lists, the
// synthesiser skip list, the grammar rules and word-class rules converted
// from LanguageTool's rule files, and their notices), the rules' example
// sentences as a test fixture, and the data's page in docs/, from the pinned
// sources under data/sources/ and this program's additions under
// tools/grammar-data/. The text files are written by the grammar engine's
// own writer (web/ext/grammar-engine/data-formats.js), so what is written is
// what it reads; the rule conversion is tools/grammar-data/convert.js.
//
//   node tools/make-grammar-data.js          writes the files
//   node tools/make-grammar-data.js --check  compares them with a fresh build
//   --dir <folder>  writes or compares the data files there in place of
//                   web/ext/grammar/ (the docs page and the fixture stay)

const fs = require('node:fs');
const path = require('node:path');
const vm = require('node:vm');
const inputs = require('./prose-data/inputs.js');
const { pageScriptText } = require('./page-scripts.js');
const { writeOrCheck } = require('./generated-files.js');
const { convert, jsonLines } = require('./grammar-data/convert.js');
const { ruleDocs, examplesFixture } = require('./grammar-data/docs.js');

const OUT = path.join(inputs.REPO, 'web', 'ext', 'grammar');
const DOCS = path.join(inputs.REPO, 'docs', 'grammar-data.md');
const EXAMPLES = path.join(inputs.REPO, 'tests', 'panel', 'fixtures', 'grammar-examples-en.json');
const ADDED = path.join(__dirname, 'grammar-data', 'added-en.txt');
const OWN_RULES = path.join(__dirname, 'grammar-data', 'own-rules-en.xml');
const PRIORITIES = path.join(__dirname, 'grammar-data', 'priorities-en.txt');
const CORRECTIONS = path.join(__dirname, 'grammar-data', 'corrections-en.txt');
const POS = 'english-pos-dict@84401c5';
const LT6 = 'languagetool-6-en@bb5a4e7';
const LT_GRAMMAR = 'languagetool-6.8-grammar@17af545';
const MULTIWORDS = 'multiwords-e4863e2a1a6c8e6f0eb2f69a7610873cebc3d293.txt';

function grammarEngine() {
  const context = vm.createContext({ console });
  const rel = 'ext/grammar-engine.js';
  vm.runInContext(pageScriptText(path.join(inputs.REPO, 'web'), rel), context, { filename: rel });
  return vm.runInContext('QuillbrookGrammar', context);
}

// A source file as [its path shown in messages, its text].
function source(folder, name) {
  const file = inputs.sourceFile(folder, name);
  return [path.relative(inputs.REPO, file), inputs.readText(file)];
}

// A file of this program's own under tools/grammar-data/, as source() gives one.
function authored(file) {
  return [path.relative(inputs.REPO, file), fs.readFileSync(file, 'utf8')];
}

function failAt(name, line, reason) {
  throw new Error(`${name} line ${line}: ${reason}`);
}

// "form lemma tag" lines, split by tabs or by spaces, as skip-list lines.
function synthSkipLines(engine, sources) {
  const out = [];
  for (const [name, text] of sources) {
    text.split('\n').forEach((raw, i) => {
      const line = raw.trim();
      if (line === '' || line.startsWith('#')) return;
      const fields = line.split(/[\t ]+/);
      if (fields.length !== 3) failAt(name, i + 1, 'not three fields (form, lemma, tag)');
      const [form, lemma, tag] = fields;
      const entry = engine.synthSkipLine(lemma, tag, form);
      if (!out.includes(entry)) out.push(entry);
    });
  }
  return out;
}

// The multi-word list as [phrase, tag] pairs; a line that is neither a
// comment, blank nor a phrase with its tag stops the build.
function multiwordEntries(engine, [name, text]) {
  text.split('\n').forEach((line, i) => {
    if (line.trim() === '' || line.startsWith('#')) return;
    if (engine.readMultiwords(line).length !== 1) failAt(name, i + 1, 'not a phrase, a tab and a tag');
  });
  return engine.readMultiwords(text);
}

function wordCount(engine, text) {
  const list = engine.readAvsAn(text);
  return list.asWritten.size + list.lowerCase.size;
}

function notice() {
  return [
    'Grammar check data',
    '==================',
    '',
    'The files in this folder are data of the LanguageTool grammar checker and of',
    'its English part-of-speech dictionary, converted to this program\'s formats,',
    'together with this program\'s own additions. They are licensed under the GNU',
    'Lesser General Public License, version 2.1 or (at your option) any later',
    'version: see LICENSE-LGPL-2.1.txt.',
    '',
    'What ships and where it comes from:',
    '',
    '- dictionary-en.txt: the English part-of-speech dictionary, version 0.6',
    '  (2025-05-12), public english-pos-dict repository of the LanguageTool project,',
    '  commit 84401c5: its expanded form list (tagger-dictionary-expanded.txt) with',
    '  the corrections of its added.txt applied and of its removed.txt removed, plus',
    '  readings this program adds ("ca", "wo" and "sha", the stems left when "n\'t" is',
    '  split off "can\'t", "won\'t" and "shan\'t", and "\'d" read as "would").',
    '  The dictionary grew from Kevin Atkinson\'s Part Of Speech Database, a',
    '  combination of "Moby (tm) Part-of-Speech II" and the WordNet database.',
    '- multiwords-en.txt: LanguageTool\'s English multi-word list, from the',
    '  JetBrains/languagetool fork at commit e4863e2a1a6c8e6f0eb2f69a7610873cebc3d293',
    '  (LanguageTool 6.6 era; newest entries from May 2024), phrases trimmed and',
    '  comments left out.',
    '- a-words-en.txt and an-words-en.txt: LanguageTool\'s English a/an lists',
    '  (det_a.txt and det_an.txt), languagetool-org/languagetool at commit',
    '  bb5a4e7592498bc818ecb8a88014501a9ff7c7de, unchanged.',
    '- synth-skip-en.txt: the dictionary\'s filter-archaic.txt and',
    '  do-not-synthesize.txt (commit 84401c5 above), rewritten as "lemma|TAG",',
    '  a tab and the form.',
    '- rules-en.json: grammar rules converted from LanguageTool 6.8\'s English',
    '  development rules (grammar.xml of the 6.8-SNAPSHOT sources, in the public',
    '  digitalservicebund/neuris-languagetool fork of LanguageTool at commit',
    '  17af5456e5ec18a6691e7baa53d4ef40b88233ce). Only the listed rule groups are',
    '  kept (docs/grammar-data.md in this program\'s sources names them, and the',
    '  subrules left out with why). LanguageTool\'s rule file says portions of its',
    '  rules were converted from the After the Deadline grammar checker (GNU GPL)',
    '  without marking which: the rules based on After the Deadline are left out,',
    '  and none of the kept rules draws on its material. LGPL 2.1 or later.',
    '  The file also holds rules written for this program (ids beginning "QBE_":',
    '  "want be", do + a past tense, and the regular pasts of choose, bid,',
    '  strike, split and get), under the same licence, and the entry that turns',
    '  on the engine\'s a/an rule.',
    '- word-classes-en.json: LanguageTool\'s English disambiguation (word-class)',
    '  rules, languagetool-org/languagetool at commit',
    '  bb5a4e7592498bc818ecb8a88014501a9ff7c7de, converted; the rules that need',
    '  LanguageTool\'s trained chunker are left out. LGPL 2.1 or later.',
    '',
  ].join('\n');
}

function build() {
  const engine = grammarEngine();
  const files = new Map();

  const dict = engine.dictFrom(
    [source(POS, 'tagger-dictionary-expanded.txt')],
    [source(POS, 'added.txt'), authored(ADDED)],
    [source(POS, 'removed.txt')],
  );
  files.set('dictionary-en.txt', engine.dictText(dict));

  const multiwords = multiwordEntries(engine, source(LT6, MULTIWORDS));
  files.set('multiwords-en.txt', multiwords.map(([phrase, tag]) => `${phrase}\t${tag}\n`).join(''));

  files.set('a-words-en.txt', source(LT6, 'det_a.txt')[1]);
  files.set('an-words-en.txt', source(LT6, 'det_an.txt')[1]);

  const skip = synthSkipLines(engine, [source(POS, 'filter-archaic.txt'), source(POS, 'do-not-synthesize.txt')]);
  files.set('synth-skip-en.txt', skip.map((line) => line + '\n').join(''));

  const converted = convert({
    grammar: source(LT_GRAMMAR, 'grammar-selected.xml'),
    ownRules: authored(OWN_RULES),
    wordClasses: source(LT6, 'disambiguation.xml'),
    priorities: authored(PRIORITIES),
    corrections: authored(CORRECTIONS),
  });
  files.set('rules-en.json', jsonLines(converted.rules));
  files.set('word-classes-en.json', jsonLines(converted.wordClasses));

  files.set('NOTICE.txt', notice());
  files.set('LICENSE-LGPL-2.1.txt', source(LT6, 'COPYING.txt')[1]);

  const counts = {
    'dictionary-en.txt': `${dict.size.toLocaleString('en-US')} words, ${files.get('dictionary-en.txt').split('\n', 1)[0].split(' ').length} tags`,
    'multiwords-en.txt': `${multiwords.length.toLocaleString('en-US')} phrases`,
    'a-words-en.txt': `${wordCount(engine, files.get('a-words-en.txt')).toLocaleString('en-US')} words`,
    'an-words-en.txt': `${wordCount(engine, files.get('an-words-en.txt')).toLocaleString('en-US')} words`,
    'synth-skip-en.txt': `${skip.length} forms`,
    'rules-en.json': `${converted.rules.length} rules`,
    'word-classes-en.json': `${converted.wordClasses.length.toLocaleString('en-US')} rules`,
  };
  return { files, counts, converted };
}

const DOC_ROWS = [
  ['dictionary-en.txt', 'English part-of-speech dictionary 0.6 (commit 84401c5): expanded forms with its added.txt and removed.txt corrections, plus `tools/grammar-data/added-en.txt`', 'LGPL 2.1 or later'],
  ['multiwords-en.txt', 'LanguageTool multi-word list (JetBrains fork, commit e4863e2a, 6.6 era)', 'LGPL 2.1 or later'],
  ['a-words-en.txt', 'LanguageTool `det_a.txt` (commit bb5a4e7), unchanged', 'LGPL 2.1 or later'],
  ['an-words-en.txt', 'LanguageTool `det_an.txt` (commit bb5a4e7), unchanged', 'LGPL 2.1 or later'],
  ['synth-skip-en.txt', 'the dictionary\'s `filter-archaic.txt` and `do-not-synthesize.txt` (commit 84401c5)', 'LGPL 2.1 or later'],
  ['rules-en.json', 'LanguageTool 6.8 English grammar rules, the groups kept (below), converted; this program\'s `QBE_` rules; the a/an rule\'s entry', 'LGPL 2.1 or later'],
  ['word-classes-en.json', 'LanguageTool English disambiguation rules (commit bb5a4e7), converted', 'LGPL 2.1 or later'],
  ['NOTICE.txt', 'written by the tool: what ships and where from', '-'],
  ['LICENSE-LGPL-2.1.txt', 'the LGPL 2.1 text shipped with the sources (`COPYING.txt`)', '-'],
];

function renderDocs({ files, counts, converted }) {
  const rows = DOC_ROWS.map(([name, from, licence]) => {
    const size = Buffer.byteLength(files.get(name), 'utf8').toLocaleString('en-US');
    return `| \`${name}\` | ${counts[name] || '-'} | ${size} bytes | ${from} | ${licence} |`;
  });
  return [
    '# The grammar check\'s data files',
    '',
    'The files under `web/ext/grammar/` are made by `node tools/make-grammar-data.js` from the',
    'pinned source files under `data/sources/` (each folder says where it came from, with its',
    'licence and checksums) and this program\'s additions under `tools/grammar-data/`. The',
    'tool writes them with the grammar engine\'s own writer (`web/ext/grammar-engine/data-formats.js`).',
    '`node tools/make-grammar-data.js --check` (run by the panel tests) fails when a committed',
    'file differs from what the sources make. This page is made by the same run.',
    '',
    '| file | entries | size | made from | licence |',
    '|---|---|---|---|---|',
    ...rows,
    '',
    ...ruleDocs(converted),
  ].join('\n');
}

function main() {
  let made;
  try {
    const data = build();
    const at = process.argv.indexOf('--dir');
    const out = at >= 0 ? path.resolve(process.argv[at + 1] || '') : OUT;
    made = [...data.files].map(([name, text]) => [path.join(out, name), text]);
    made.push([DOCS, renderDocs(data)]);
    made.push([EXAMPLES, examplesFixture(data.converted.examples)]);
  } catch (e) {
    console.error('make-grammar-data: ' + e.message);
    process.exit(e.inputMissing ? 2 : 1);
  }
  writeOrCheck('make-grammar-data', made, process.argv.includes('--check'));
}

if (require.main === module) main();

module.exports = { build };
