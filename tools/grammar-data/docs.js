'use strict';
// The rules' part of the grammar data's page (docs/grammar-data.md) and the
// examples fixture's text, from what convert.js made.

const group = (id) => id.replace(/\[\d+\]$/, '');
const cell = (text) => String(text).replace(/\|/g, '\\|');

function groupsKept(rules) {
  const count = new Map();
  for (const rule of rules) count.set(group(rule.id), (count.get(group(rule.id)) || 0) + 1);
  return count;
}

function ruleDocs(converted) {
  const kept = groupsKept(converted.rules);
  const prio = new Map(converted.rules.map((r) => [group(r.id), r.prio || 0]));
  const lt = [...kept].filter(([g]) => !g.startsWith('QBE_') && g !== 'EN_A_VS_AN');
  const own = converted.rules.filter((r) => r.id.startsWith('QBE_'));
  const translated = [...new Set(converted.translated)];
  return [
    '## Grammar rules (`rules-en.json`)',
    '',
    `Converted from ${lt.length} rule groups of LanguageTool 6.8's English development rules`,
    '(`data/sources/languagetool-6.8-grammar@17af545/grammar-selected.xml`) by',
    '`tools/grammar-data/convert.js`, with this program\'s own rules',
    '(`tools/grammar-data/own-rules-en.xml`, ids beginning `QBE_`) and the a/an rule\'s entry',
    '(`EN_A_VS_AN`, whose work is program code in the engine). Each subrule is one entry,',
    '`<GROUP>[n]`, n its place in its group from 1 as the source orders them (a rule without a',
    'group is `[1]`). Messages, short texts, links and examples are not shipped; the examples',
    'go to the test fixture `tests/panel/fixtures/grammar-examples-en.json`, which',
    '`tests/panel/grammar-examples.test.js` runs through the engine.',
    '',
    '| group | subrules kept | priority |',
    '|---|---|---|',
    ...lt.map(([g, n]) => `| \`${g}\` | ${n} | ${prio.get(g)} |`),
    '',
    '### Left out',
    '',
    'A subrule is left out when it is off by default in the source, when its pattern needs a',
    'chunk (the trained chunker LanguageTool has and this program has not: a required step',
    'with `chunk` or `chunk_re` never holds, so the rule could never match), or when it uses',
    'a filter, a `<regexp>` pattern, unification, or a suggestion that rewrites a word',
    '(`regexp_replace`, `postag_replace`, a case conversion).',
    '',
    'Antipatterns (patterns that withdraw a finding) lose the chunk conditions that stand',
    'beside a word or tag condition: such a step keeps its other conditions. A step with only',
    'a chunk condition still never holds, and an antipattern that needs one is left out of the',
    'file. Read as LanguageTool wrote them, every antipattern with a chunk condition would',
    'never match, and many of LanguageTool\'s own examples of correct sentences would be',
    'flagged; taking a lone chunk step as any word instead would withdraw the very slips the',
    'rules are for ("have" + any word + any word).',
    '',
    '| subrule | why |',
    '|---|---|',
    ...converted.leftOut.rules.map(({ id, reason }) => `| \`${id}\` | ${cell(reason)} |`),
    '',
    '### Mended',
    '',
    'Faults of the source mended in the conversion (`tools/grammar-data/corrections-en.txt`):',
    '',
    '| subrule | suggestion names step | step meant | why |',
    '|---|---|---|---|',
    ...converted.corrections.map(([id, from, to, why]) => `| \`${id}\` | ${from} | ${to} | ${cell(why)} |`),
    '',
    '### Written for this program',
    '',
    'The source holds no rule for these; each has its own example sentences (slips and',
    'sentences to leave alone) in the same regression as LanguageTool\'s.',
    '',
    '| rule | suggestions |',
    '|---|---|',
    ...own.map((r) => `| \`${r.id}\` | ${r.suggestions.map((s) => s.map((p) => (typeof p === 'string' ? p : `{step ${p.match} as ${p.postag}}`)).join('')).map(cell).join(', ')} |`),
    '',
    '### Priorities',
    '',
    'A rule\'s `prio` orders overlapping findings of different groups (the higher is kept).',
    'LanguageTool keeps these in its English module\'s program code, which is not among the',
    'copied sources; `tools/grammar-data/priorities-en.txt` holds the values recorded for',
    'these groups when they were chosen, each with its source. Every other group has 0.',
    '',
    '| group | priority | source |',
    '|---|---|---|',
    ...converted.priorities.map(([g, p, from]) => `| \`${g}\` | ${p} | ${cell(from)} |`),
    '',
    '## Word-class rules (`word-classes-en.json`)',
    '',
    'Converted from LanguageTool\'s English disambiguation rules',
    '(`data/sources/languagetool-6-en@bb5a4e7/disambiguation.xml`), in file order, ids as for',
    'the grammar rules. Rules with a `<filter>` are kept with `filter: true`, and the',
    '`ignore_spelling` and `unify` actions are kept as they are: the engine skips all three.',
    '',
    '### Left out',
    '',
    '| rule | why |',
    '|---|---|',
    ...converted.leftOut.wordClasses.map(({ id, reason }) => `| \`${cell(id)}\` | ${cell(reason)} |`),
    '',
    '## How patterns are translated',
    '',
    '- Every word and tag pattern must compile as `new RegExp(\'^(?:\' + source + \')$\', \'u\')` (with',
    '  `i` unless case-sensitive), or the build stops naming the rule and the pattern.',
    '- Java\'s inline flags at a pattern\'s start are folded into the step\'s case mode; in a',
    '  case-sensitive rule, `(?iu)` makes each letter a class of both its cases.',
    '- An escaped mark that Unicode mode refuses (`\\-` outside a class, `\\!`, `\\,`) is written',
    '  as the plain mark; Java\'s property names become Unicode ones (`\\p{Lower}` → `\\p{Ll}`,',
    '  `\\p{Upper}` → `\\p{Lu}`, `\\p{Punct}` → `\\p{P}`, `\\p{Alpha}` → `\\p{L}`); a possessive',
    '  quantifier (`a*+`) becomes an ordinary one, while the `+` of `\\p{L}+` stays.',
    '- Apostrophes: the tokenizer keeps a clitic with its apostrophe (`they` `\'re`, `do` `n\'t`).',
    '  A pattern that expects a lone apostrophe token is rewritten to those tokens where that',
    '  is plain, and otherwise stops the build. Rewritten here:',
    '',
    ...(translated.length ? translated.map((t) => `  - \`\` ${t} \`\``) : ['  - none']),
    '',
    '## The JSON forms',
    '',
    'Both files are JSON arrays with one entry a line. Keys with their default value are',
    'left out of a step.',
    '',
    '- Grammar rule: `id`, `pattern` (steps), `caseSensitive`, `anti` (list of',
    '  `{tokens: steps, caseSensitive}`), `suggestions` (each a list of parts: a text, in',
    '  which `\\N` stands for what step N took, or `{match: N, postag, postagRegexp}`),',
    '  `prio` (when not 0), `java` (only `EN_A_VS_AN`, whose pattern is empty).',
    '- Step: `text` (`regexp`: a pattern), `inflected`, `caseSensitive`, `negate`, `postag`',
    '  (`postagRegexp`: a pattern), `negatePos`, `marker`, `min` (default 1), `max` (default 1,',
    '  -1 unlimited), `skip` (default 0, -1 any), `spaceBefore` (true or false), `chunk`',
    '  (never holds), `sameAs` (the step index, from 0, whose word this one must equal),',
    '  `group` `"and"`/`"or"` with the list of the same name, `exceptions` (steps with an',
    '  optional `scope`: `"current"`, `"next"` or `"previous"`).',
    '- Word-class rule: `id`, `pattern`, `caseSensitive`, `anti`, `action` (`replace`,',
    '  `filter`, `remove`, `add`, `filterall`, `ignore_spelling`, `unify`), `postag` (a tag',
    '  pattern for `filter` and `remove`, else a tag; null when none), `wds` (when given: a',
    '  list of `{lemma, pos, token}`, each key only when given), `filter` (true when the rule',
    '  has a filter).',
    '',
  ];
}

// The examples fixture: one example a line.
function examplesFixture(examples) {
  const list = (items) => items.map((item) => JSON.stringify(item)).join(',\n');
  return `{\n"grammar": [\n${list(examples.grammar)}\n],\n"wordClasses": [\n${list(examples.wordClasses)}\n]\n}\n`;
}

module.exports = { ruleDocs, examplesFixture };
