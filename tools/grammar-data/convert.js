'use strict';
// The grammar rules and word-class rules in the engine's JSON form, made from
// LanguageTool's rule files, this program's own rules and the priorities
// table: what tools/make-grammar-data.js writes as rules-en.json,
// word-classes-en.json, the examples fixture and the lists on the data's page.

const { readXml } = require('./xml.js');
const { convertGrammar } = require('./grammar-rules.js');
const { convertWordClasses } = require('./word-classes.js');

// The a/an rule is program code in the engine; its entry only switches it on.
const A_VS_AN = 'EN_A_VS_AN';

// The rows of a tab-separated table of ours: comments and blank lines
// skipped, a row that `valid` refuses stopping the build with its line.
function tableRows([name, text], valid, what) {
  const rows = [];
  text.split('\n').forEach((line, i) => {
    if (line.trim() === '' || line.startsWith('#')) return;
    const fields = line.split('\t');
    if (!valid(fields)) throw new Error(`${name} line ${i + 1}: not ${what}`);
    rows.push(fields);
  });
  return rows;
}

// "group<TAB>priority<TAB>source" rows as [Map group → priority, rows].
function readPriorities(table) {
  const rows = tableRows(table, (f) => f.length === 3 && /^-?\d+$/.test(f[1]), 'a group, a whole number and its source');
  const prio = new Map(rows.map(([group, value]) => [group, Number(value)]));
  if (prio.size !== rows.length) throw new Error(`${table[0]}: a group is listed twice`);
  return { prio, rows };
}

// "subrule<TAB>step<TAB>step meant<TAB>why" rows as [Map "<subrule> <step>"
// → {to, used}, rows].
function readCorrections(table) {
  const fixes = new Map();
  const rows = tableRows(table, (f) => f.length === 4 && /^\d+$/.test(f[1]) && /^\d+$/.test(f[2]) && f[3].trim() !== '', 'a subrule, a step, the step meant and why');
  for (const [id, from, to] of rows) fixes.set(`${id} ${from}`, { to: Number(to), used: false });
  return { fixes, rows };
}

// Each source is [its path shown in messages, its text].
function convert({ grammar, ownRules, wordClasses, priorities, corrections }) {
  const { prio, rows } = readPriorities(priorities);
  const mended = readCorrections(corrections);
  const translated = [];
  const fromXml = ([name, text]) => readXml(text, name);
  const withName = (name, run) => {
    try {
      return run();
    } catch (e) {
      throw new Error(`${name}: ${e.message}`);
    }
  };
  const lt = withName(grammar[0], () => convertGrammar(fromXml(grammar), prio, translated, mended.fixes));
  const own = withName(ownRules[0], () => convertGrammar(fromXml(ownRules), prio, translated, mended.fixes));
  for (const [key, fix] of mended.fixes) {
    if (!fix.used) throw new Error(`${corrections[0]}: "${key}" mends no suggestion`);
  }
  for (const rule of own.rules) {
    if (!rule.id.startsWith('QBE_')) throw new Error(`${ownRules[0]}: ${rule.id} does not begin "QBE_"`);
  }
  const wc = withName(wordClasses[0], () => convertWordClasses(fromXml(wordClasses), translated));

  const aVsAn = { id: A_VS_AN, pattern: [], caseSensitive: false, anti: [], suggestions: [], java: true };
  if (prio.get(A_VS_AN)) aVsAn.prio = prio.get(A_VS_AN);
  const rules = [aVsAn, ...lt.rules, ...own.rules];
  const groups = new Set(rules.map((r) => r.id.replace(/\[\d+\]$/, '')));
  for (const [group] of rows) {
    if (!groups.has(group)) throw new Error(`${priorities[0]}: ${group} is not a rule group of the data`);
  }
  return {
    rules,
    wordClasses: wc.wordClasses,
    leftOut: { rules: [...lt.leftOut, ...own.leftOut], wordClasses: wc.leftOut },
    priorities: rows,
    corrections: mended.rows,
    translated,
    examples: { grammar: [...lt.examples, ...own.examples], wordClasses: wc.examples },
  };
}

// A list of objects as JSON with one entry a line, so a change shows as the
// entries it changes.
function jsonLines(list) {
  return list.length ? '[\n' + list.map((item) => JSON.stringify(item)).join(',\n') + '\n]\n' : '[]\n';
}

module.exports = { convert, jsonLines };
