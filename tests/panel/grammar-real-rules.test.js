'use strict';
// The real rules and word classes on sentences of their own and on real
// prose: each slip the grammar check is built for is found with its fix, and
// the engine's shortcuts change nothing on 500 Brown corpus paragraphs.

const test = require('node:test');
const assert = require('node:assert/strict');
const { realEngine } = require('./grammar-real-data.js');
const { brownParagraphs } = require('./brown-paragraphs.js');
const { plain } = require('./harness.js');

const { G } = realEngine();

test('the real rules find each slip on its words with its fix', () => {
  const cases = [
    { text: 'They was late.', rule: 'PERS_PRONOUN_AGREEMENT', words: 'was', fixes: ['are', 'were'] },
    { text: 'She had went home.', rule: 'HAVE_PART_AGREEMENT', words: 'went', fixes: ['gone'] },
    { text: 'I want be a pilot.', rule: 'QBE_WANT_BE[1]', words: 'want be', fixes: ["won't be", 'want to be'] },
    { text: "I didn't went.", rule: 'QBE_AUXILIARY_DO_WITH_INCORRECT_VERB_FORM[1]', words: 'went', fixes: ['go'] },
    { text: 'Did you took it?', rule: 'QBE_AUXILIARY_DO_WITH_INCORRECT_VERB_FORM[1]', words: 'took', fixes: ['take'] },
    { text: 'He choosed the red one.', rule: 'QBE_PAST_FORMS[1]', words: 'choosed', fixes: ['chose', 'chosen'] },
    { text: 'He payed the bill.', rule: 'PAYED[1]', words: 'payed', fixes: ['paid'] },
    { text: 'It was a apple.', rule: 'EN_A_VS_AN', words: 'a', fixes: ['an'] },
    // "these \2 \3" with nothing for step 2: one space, not two.
    { text: 'I wish all this were simpler.', rule: 'PLURAL_VERB_AFTER_THIS', words: 'this were', fixes: ['these were', 'this is', 'this was'] },
  ];
  for (const c of cases) {
    const found = plain(G.run(c.text));
    const match = found.find((m) => m.rule === c.rule || m.rule.startsWith(c.rule + '['));
    assert.ok(match, `${c.text}: ${JSON.stringify(found)}`);
    assert.equal(c.text.slice(match.from, match.to), c.words, c.text);
    assert.deepEqual(match.suggestions, c.fixes, c.text);
  }
});

test('sentences the real rules must leave alone', () => {
  const cases = ['I want to be a pilot.', "I won't be long.", 'Whatever you want, be kind.', 'Did you put it away?', 'He did so gladly.', 'What did you do?', 'It was an apple.', 'He chose the red one.'];
  for (const text of cases) assert.deepEqual(plain(G.run(text)), [], text);
});

test('the engine\'s shortcuts change no match of the real rules on 500 Brown paragraphs', () => {
  const paragraphs = brownParagraphs(500);
  assert.equal(paragraphs.length, 500);
  const differ = [];
  for (const text of paragraphs) {
    const quick = JSON.stringify(plain(G.run(text)));
    const full = JSON.stringify(plain(G.run(text, { unfiltered: true })));
    if (quick !== full) differ.push(`${text.slice(0, 80)}…\n  shortcuts: ${quick}\n  every rule: ${full}`);
  }
  assert.deepEqual(differ, []);
});
