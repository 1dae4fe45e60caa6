'use strict';
// The conversion of LanguageTool-form rule files into the engine's JSON, on
// small rule files written here: what is kept and how, what is left out and
// why, the patterns' translation, and the faults that stop the build.

const test = require('node:test');
const assert = require('node:assert/strict');
const { convert } = require('../../tools/grammar-data/convert.js');
const { translate } = require('../../tools/grammar-data/regex.js');

const DOCTYPE = `<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE rules [
    <!ENTITY apostrophe "['’]">
    <!ENTITY shared '<antipattern><token>free</token><token inflected="yes">fall</token></antipattern>'>
    <!ENTITY odd "a]b">
]>`;

function grammarFile(body) {
  return `${DOCTYPE}<rules lang="en"><category id="C" name="c">${body}</category></rules>`;
}

function run({ grammar = '', own = '', wordClasses = '', priorities = '', corrections = '' } = {}) {
  return convert({
    grammar: ['grammar.xml', grammarFile(grammar)],
    ownRules: ['own.xml', grammarFile(own)],
    wordClasses: ['classes.xml', `${DOCTYPE}<rules lang="en">${wordClasses}</rules>`],
    priorities: ['prio.txt', priorities],
    corrections: ['fixes.txt', corrections],
  });
}

const rule = (id, inner, attrs = '') => `<rule id="${id}" name="n"${attrs}><pattern>${inner}</pattern></rule>`;
const byId = (rules, id) => rules.find((r) => r.id === id);

// An antipattern step that asks for a chunk beside a tag keeps the tag; one
// that asks only for a chunk never holds, so its antipattern is left out.
test('steps, groups, markers, exceptions, antipatterns and suggestions take the engine\'s form', () => {
  const { rules } = run({
    grammar: `<rulegroup id="G" name="g">
      &shared;
      <antipattern><token>x</token><token chunk="B-NP"/></antipattern>
      <antipattern><token>we</token><token chunk="E-NP-plural" postag="NNS"/></antipattern>
      <rule><pattern case_sensitive="yes">
        <token postag="PRP" postag_regexp="yes" skip="-1"><exception scope="previous" regexp="yes">not|n't</exception></token>
        <marker><and><token postag="VBD"/><token regexp="yes">\\p{Lower}+</token></and></marker>
        <or><token>as</token><token postag="CC"/></or>
        <token min="0" max="-1" spacebefore="no"><match no="0"/></token>
      </pattern>
      <message>Say <suggestion>\\1 <match no="2" postag="VB.*" postag_regexp="yes"/></suggestion>.</message>
      <suggestion>was</suggestion>
      <example correction="x|y">It <marker>went</marker> off.</example>
      </rule>
    </rulegroup>`,
  });
  assert.deepEqual(byId(rules, 'G[1]'), {
    id: 'G[1]',
    pattern: [
      { postag: 'PRP', postagRegexp: true, skip: -1, exceptions: [{ text: "not|n't", regexp: true, scope: 'previous' }] },
      { group: 'and', and: [{ postag: 'VBD' }, { text: '\\p{Ll}+', regexp: true }], marker: true },
      { group: 'or', or: [{ text: 'as' }, { postag: 'CC' }] },
      { min: 0, max: -1, spaceBefore: false, sameAs: 0 },
    ],
    caseSensitive: true,
    anti: [
      { tokens: [{ text: 'free' }, { text: 'fall', inflected: true }], caseSensitive: false },
      { tokens: [{ text: 'we' }, { postag: 'NNS' }], caseSensitive: false },
    ],
    suggestions: [['\\1 ', { match: 2, postag: 'VB.*', postagRegexp: true }], ['was']],
  });
});

test('a group\'s antipatterns go to every subrule, and ids keep their place when a subrule is left out', () => {
  const { rules, leftOut } = run({
    grammar: `<rulegroup id="G" name="g"><antipattern><token>no</token></antipattern>
      ${rule('a', '<token>one</token>')}
      <rule default="off"><pattern><token>two</token></pattern></rule>
      <rule><antipattern><token>own</token></antipattern><pattern><token>three</token></pattern></rule>
    </rulegroup>${rule('TOP', '<token>four</token>')}`,
    priorities: 'G\t-3\trecorded\n',
  });
  assert.deepEqual(rules.map((r) => r.id), ['EN_A_VS_AN', 'G[1]', 'G[3]', 'TOP[1]']);
  assert.deepEqual(byId(rules, 'G[3]').anti.map((a) => a.tokens[0].text), ['no', 'own']);
  assert.equal(byId(rules, 'G[1]').prio, -3);
  assert.equal(byId(rules, 'TOP[1]').prio, undefined);
  assert.deepEqual(leftOut.rules.map((l) => l.id), ['G[2]']);
});

test('subrules the engine cannot run as meant are left out with their reason', () => {
  const cases = [
    { name: 'off by default', xml: rule('R', '<token>a</token>', ' default="off"'), reason: /off by default/ },
    { name: 'temporarily off in its group', xml: '<rulegroup id="R" name="g" default="temp_off"><rule><pattern><token>a</token></pattern></rule></rulegroup>', reason: /temp_off/ },
    { name: 'a required chunk step', xml: rule('R', '<token chunk_re="B-NP.*"/><token>a</token>'), reason: /needs a chunk/ },
    { name: 'a chunk in every branch of an "or"', xml: rule('R', '<or><token chunk="B-NP"/><token chunk="E-NP"/></or>'), reason: /needs a chunk/ },
    { name: 'a filter', xml: '<rule id="R" name="n"><pattern><token>a</token></pattern><filter class="x" args="y"/></rule>', reason: /filter/ },
    { name: 'a regexp pattern', xml: '<rule id="R" name="n"><regexp>a+</regexp></rule>', reason: /<regexp>/ },
    { name: 'unification', xml: rule('R', '<unify><feature id="number"/><token>a</token></unify>'), reason: /unification/ },
    { name: 'a suggestion rewriting its word', xml: '<rule id="R" name="n"><pattern><token>a</token></pattern><message><suggestion><match no="1" regexp_match="a" regexp_replace="b"/></suggestion></message></rule>', reason: /regexp_match|regexp_replace/ },
    { name: 'a suggestion converting case', xml: '<rule id="R" name="n"><pattern><token>a</token></pattern><suggestion><match no="1" case_conversion="allupper"/></suggestion></rule>', reason: /case_conversion/ },
  ];
  for (const c of cases) {
    const { rules, leftOut } = run({ grammar: c.xml });
    assert.equal(rules.length, 1, c.name);
    assert.equal(leftOut.rules.length, 1, c.name);
    assert.equal(leftOut.rules[0].id, 'R[1]', c.name);
    assert.match(leftOut.rules[0].reason, c.reason, c.name);
  }
  const optionalChunk = run({ grammar: rule('R', '<token chunk="B-NP" min="0"/><token>a</token>') });
  assert.equal(optionalChunk.rules.length, 2, 'an optional chunk step keeps its rule');
});

test('Java patterns are rewritten for Unicode mode', () => {
  const cases = [
    ['3\\-?d', '3-?d', undefined],
    ['please|\\!|\\,', 'please|!|,', undefined],
    ['[\\.\\!\\-]', '[\\.!\\-]', undefined],
    ['\\p{Lower}\\p{Upper}\\p{Punct}\\p{Alpha}', '\\p{Ll}\\p{Lu}\\p{P}\\p{L}', undefined],
    ['\\p{L}+s', '\\p{L}+s', undefined],
    ['a*+b++c?+d{2,3}+', 'a*b+c?d{2,3}', undefined],
    ['a+?', 'a+?', undefined],
    ['\\++', '\\++', undefined],
    ['(?iu)Mr|Mrs', 'Mr|Mrs', false],
    ['(?-i)UN', 'UN', true],
  ];
  for (const [java, source, caseSensitive] of cases) assert.deepEqual(translate(java), { source, caseSensitive }, java);
  for (const java of ['a(?i)b', '\\Qa\\E', '[a-z&&[^b]]']) assert.throws(() => translate(java), java);
});

test('a case-blind pattern in a case-sensitive rule spells out both cases', () => {
  const { wordClasses } = run({
    wordClasses: '<rule id="T" name="n"><pattern case_sensitive="yes"><token regexp="yes">(?iu)dean|vicar</token><token regexp="yes">\\p{Lu}\\p{Ll}*</token></pattern><disambig postag="NNP"/></rule>',
  });
  const re = new RegExp(`^(?:${wordClasses[0].pattern[0].text})$`, 'u');
  for (const word of ['dean', 'Dean', 'VICAR']) assert.ok(re.test(word), word);
  assert.ok(!re.test('deacon'));
});

test('apostrophe tokens are rewritten to the tokenizer\'s, and a split it never makes stops the build', () => {
  const { rules, translated } = run({
    grammar: rule('A', '<token>they</token><token regexp="yes">&apostrophe;</token><token>re</token>')
      + rule('B', '<token>please</token><token>don</token><token regexp="yes">&apostrophe;</token><token>t</token>')
      + rule('C', '<token regexp="yes">&apostrophe;</token><token>t</token><token>was</token>'),
  });
  assert.deepEqual(byId(rules, 'A[1]').pattern, [{ text: 'they' }, { text: "['’]re", regexp: true }]);
  assert.deepEqual(byId(rules, 'B[1]').pattern, [{ text: 'please' }, { text: 'do' }, { text: "n't" }]);
  assert.equal(byId(rules, 'C[1]').pattern.length, 3, "an elided \"'twas\" stays as written");
  assert.equal(translated.length, 2);
  assert.throws(
    () => run({ grammar: rule('D', '<token regexp="yes">don|doesn</token><token regexp="yes">&apostrophe;</token><token>t</token>') }),
    /D\[1\].*n't/,
  );
});

test('what the conversion cannot take stops the build, naming the rule', () => {
  const cases = [
    { name: 'a pattern that does not compile', grammar: rule('BAD', '<token regexp="yes">a(b</token>'), error: /BAD\[1\].*a\(b/ },
    { name: 'a tag pattern that does not compile', grammar: rule('BAD', '<token postag="NN[" postag_regexp="yes"/>'), error: /BAD\[1\].*NN\[/ },
    { name: 'an unknown token attribute', grammar: rule('BAD', '<token foo="1">a</token>'), error: /BAD\[1\].*foo/ },
    { name: 'an unknown exception scope', grammar: rule('BAD', '<token>a<exception scope="far">b</exception></token>'), error: /BAD\[1\].*far/ },
    { name: 'a suggestion naming a step past the pattern', grammar: '<rule id="BAD" name="n"><pattern><token>a</token></pattern><suggestion>\\2</suggestion></rule>', error: /BAD\[1\].*step 2/ },
    { name: 'a correction that mends nothing', grammar: rule('OK', '<token>a</token>'), corrections: 'OK[1]\t3\t1\twhy\n', error: /mends no suggestion/ },
    { name: 'a priority for a group that is not there', grammar: rule('OK', '<token>a</token>'), priorities: 'GONE\t1\tx\n', error: /GONE/ },
    { name: 'an own rule without the program\'s prefix', own: rule('MINE', '<token>a</token>'), error: /MINE\[1\].*QBE_/ },
    { name: 'an undeclared entity', grammar: rule('BAD', '<token>&nope;</token>'), error: /grammar\.xml line \d+: undeclared entity &nope;/ },
  ];
  for (const c of cases) assert.throws(() => run(c), c.error, c.name);
});

test('a correction mends the step a faulty suggestion names', () => {
  const { rules, corrections } = run({
    grammar: '<rule id="M" name="n"><pattern><token>a</token><token>b</token></pattern><suggestion>be <match no="4"/> \\4</suggestion></rule>',
    corrections: 'M[1]\t4\t2\tonly two steps\n',
  });
  assert.deepEqual(byId(rules, 'M[1]').suggestions, [['be ', { match: 2 }, ' \\2']]);
  assert.equal(corrections.length, 1);
});

test('word-class rules keep their action, tag and words; chunked ones and the unification table are listed', () => {
  const { wordClasses, leftOut } = run({
    wordClasses: `<unification feature="number"><equivalence type="sg"><token postag="NN"/></equivalence></unification>
      <rulegroup id="W" name="w">
        <rule><pattern><marker><token>lot</token></marker></pattern><disambig action="remove"><wd lemma="lot" pos="VB">lot</wd></disambig></rule>
        <rule><pattern><token chunk="B-NP"/></pattern><disambig action="filter" postag="NN"/></rule>
        <rule><pattern><token>x</token></pattern><disambig postag="NNP"/><filter class="c" args="a"/></rule>
      </rulegroup>
      <rule id="U" name="u"><pattern><marker><unify><feature id="number"/><token postag="DT"/><token postag="NN.*" postag_regexp="yes"/></unify></marker></pattern><disambig action="unify"/></rule>`,
  });
  assert.deepEqual(wordClasses.map((w) => [w.id, w.action, w.postag]), [['W[1]', 'remove', null], ['W[3]', 'replace', 'NNP'], ['U[1]', 'unify', null]]);
  assert.deepEqual(wordClasses[0].wds, [{ lemma: 'lot', pos: 'VB', token: 'lot' }]);
  assert.equal(wordClasses[1].filter, true);
  assert.equal(wordClasses[2].pattern.length, 2);
  assert.deepEqual(leftOut.wordClasses.map((l) => l.id), ['<unification feature="number">', 'W[2]']);
});

test('examples become regression cases: the sentence, the marked words and what is expected there', () => {
  const { examples } = run({
    grammar: `<rule id="E" name="n"><pattern><token>went</token></pattern>
      <example correction="go|gone">I <marker>went</marker> &odd;.</example>
      <example correction="">No <marker>went</marker>.</example>
      <example>All fine.</example>
      <example type="triggers_error" correction="x">Known <marker>went</marker>.</example></rule>`,
    wordClasses: `<rule id="W" name="w"><pattern><token>10</token></pattern><disambig postag="CD"/>
      <example type="ambiguous" inputform="10[10]" outputform="10[10/CD]"><marker>10</marker> dollars</example>
      <example type="untouched">Ten dollars.</example></rule>`,
  });
  assert.deepEqual(examples.grammar, [
    { rule: 'E[1]', sentence: 'I went a]b.', from: 2, to: 6, corrections: ['go', 'gone'] },
    { rule: 'E[1]', sentence: 'No went.', from: 3, to: 7, corrections: [] },
    { rule: 'E[1]', sentence: 'All fine.', from: null, to: null },
    { rule: 'E[1]', sentence: 'Known went.', from: 6, to: 10 },
  ]);
  assert.deepEqual(examples.wordClasses, [
    { rule: 'W[1]', type: 'ambiguous', sentence: '10 dollars', from: 0, to: 2, word: '10', input: [['10', null]], output: [['10', 'CD']] },
    { rule: 'W[1]', type: 'untouched', sentence: 'Ten dollars.' },
  ]);
});
