'use strict';
// Filter words: each guard with a sentence that hits it and one that does
// not, the past-only roots, and the filter phrases.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');

const page = loadPage(['ext/stats.js', 'ext/util.js', 'ext/prose-data-en.js', 'ext/prose-analysis.js']);
const roots = (text) => plain(page.get('filterWordFindings')(text)).map((f) => [text.slice(f.start, f.end), f.keys[0]]);

test('each guard: a sentence it lets through and one it stops', () => {
  const rows = [
    ['She felt cold.', [['felt', 'feel']]],
    ['He read The Seen and Unseen.', []], // a title
    ['(Seen from above, it was small.)', [['Seen', 'see']]],
    ['She saw the boat.', [['saw', 'see']]],
    ['He took the carpenter\u2019s saw.', []],
    ['He wore a felt hat.', []],
    ['He saw to it that they ate.', []],
    ['She saw to the funeral.', []],
    ['They kept watch all night.', []],
    ['They kept a close watch.', []],
    ['She watched the road.', [['watched', 'watch']]],
    ['He was suspected of theft.', []],
    ['She suspected him.', [['suspected', 'suspect']]],
    ['An immense feeling of peace came.', []],
    ['She had a feeling that he lied.', [['feeling', 'feel']]],
    ['It made her feel small.', [['feel', 'feel']]],
    ['His thoughts ran on.', []],
    ['The sheets smelt of lavender.', []],
    ['She smelt smoke.', [['smelt', 'smell']]],
    ['The smoke smelled acrid.', []],
    ['It was done, you know, at once.', []],
    ['She knew the way.', [['knew', 'know']]],
    ['He went to see a doctor.', []],
    ['He went to see the ruins.', [['see', 'see']]],
    ['A man appeared in the doorway.', []], // someone comes in
    ['Mr. Elton appeared again.', []],
    ['It appeared in the paper.', [['appeared', 'appear']]],
    ['It appeared that he had gone.', [['appeared', 'appear']]],
    ['There appeared to be no end.', [['appeared', 'appear']]],
    ['He appeared at first to sleep.', [['appeared', 'appear']]],
    ['She appeared calm.', [['appeared', 'appear']]],
    ['He looked older than he appeared in town.', [['appeared', 'appear']]],
    ['He glimpsed a light.', [['glimpsed', 'glimpse']]],
    ['He glimpses a light.', []], // past forms only
  ];
  for (const [text, expected] of rows) assert.deepEqual(roots(text), expected, text);
});

test('filter phrases, never overlapping a filter word, nor after "as far as"', () => {
  assert.deepEqual(roots('She could make out a shape.'), [['could make out', 'see']]);
  assert.deepEqual(roots('He became acutely aware of it.'), [['became acutely aware', 'notice']]);
  assert.deepEqual(roots('It suddenly struck her that he lied.'), [['It suddenly struck her that', 'realize']]);
  assert.deepEqual(roots('As far as she could make out, it was dead.'), []);
});

test('the report gives filter words by root with the forms met, the plain form first', () => {
  const report = plain(page.get('analyzeProseText')('She felt it. She feels it. He saw it and knew.', {}));
  assert.equal(report.filterWords.total, 4);
  assert.deepEqual(report.filterWords.forms.feel, ['felt', 'feels']);
});
