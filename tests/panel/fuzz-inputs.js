'use strict';
// Hostile inputs for the page's property tests (tests/panel/fuzz-*.test.js):
// any Unicode text, lone surrogates, combining marks and direction marks
// among words, and markup made of the tags a reader looks for. The number of
// cases each property draws is QB_FUZZ_RUNS (`make fuzz` sets it high), else
// a few hundred, so `make test` stays quick.

const fc = require('fast-check');

const FUZZING = Boolean(Number(process.env.QB_FUZZ_RUNS));
const RUNS = FUZZING ? Number(process.env.QB_FUZZ_RUNS) : 200;
// The length of the one long paragraph the bounds on processor time read:
// a megabyte when fuzzing, enough to show a slip into quadratic time otherwise.
const LONG_PARAGRAPH = FUZZING ? 1 << 20 : 1 << 17;

// Property runs with the case count above; a failure prints the seed and path to replay it.
function holds(property, runs = RUNS) {
  fc.assert(property, { numRuns: runs });
}

const ODD_CHARACTERS = [
  '\uD800', '\uDFFF', '\uDBFF\uDC00', '\u0301', '\u0308\u0308', '\u200F', '\u202E', '\u2066', '\u200B', '\uFEFF',
  '\u2028', '\u2029', '\r\n', '\r', '\n', '\t', '\u00A0', '\u0000', '\uFFFD', '\u{1F600}', '\u{1F469}\u200D\u{1F467}',
  'ß', 'İ', 'ﬁ', 'ǅ', '\u05D0\u05D1', '\u0627\u0644', '\u4E2D\u6587', '“', '”', '‘', '’', '—', '…', '«', '»',
];

const WORDS = [
  'the', 'said', 'Anna', 'quickly', 'very', 'really', 'Mr.', 'Dr', 'and', 'but', 'I', 'was', 'had been', 'walked',
  'Chapter', 'ONE', '1', '42', 'Tuesday', 'mother', 'he', 'she', 'they', 'colour', 'color', '"', "'", '.', ',', '!',
  '?', ';', ':', '-', '(', ')', '***', '#', '  ', ' ',
];

// Text a writer's document might hold, seasoned with every odd character above.
const prose = fc
  .array(fc.oneof(
    { weight: 6, arbitrary: fc.constantFrom(...WORDS) },
    { weight: 2, arbitrary: fc.constantFrom(...ODD_CHARACTERS) },
    { weight: 1, arbitrary: fc.string({ unit: 'binary', maxLength: 8 }) },
    { weight: 1, arbitrary: fc.string({ unit: 'grapheme', maxLength: 8 }) },
  ), { maxLength: 120 })
  .map((pieces) => pieces.join(' '));

// Markup made of `tags` (the format's own), entities and prose between them.
function markup(tags) {
  return fc
    .array(fc.oneof(
      { weight: 4, arbitrary: fc.constantFrom(...tags) },
      { weight: 1, arbitrary: fc.constantFrom('&amp;', '&lt;', '&#x1F600;', '&#xD800;', '&#99999999;', '&#;', '&bogus;', '&', '<', '>', '"', '<!--', '-->', '<![CDATA[', ']]>') },
      { weight: 3, arbitrary: prose },
    ), { maxLength: 60 })
    .map((pieces) => pieces.join(''));
}

// One paragraph of about `size` characters drawn from a fixed seed, for the
// bounds on processor time.
function longParagraph(size) {
  const pieces = [...WORDS.filter((w) => w.trim() !== ''), ...ODD_CHARACTERS.filter((c) => !/[\r\n\u2028\u2029]/.test(c))];
  let text = '';
  for (let i = 0; text.length < size; i++) text += pieces[(i * 7919) % pieces.length] + ' ';
  return text;
}

module.exports = { fc, FUZZING, RUNS, LONG_PARAGRAPH, holds, prose, markup, longParagraph };
