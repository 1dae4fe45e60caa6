'use strict';
// The test rules' switch opens on five clicks within 3 seconds, and its note
// names the site's domain.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage } = require('./harness.js');

test('five clicks within 3 seconds open the switch; four, or five spread wider, do not', () => {
  const page = loadPage(['ext/rules-switch.js']);
  const opens = page.get('rulesSwitchOpens');
  const cases = [
    [[0, 100, 200, 300], false],
    [[0, 100, 200, 300, 3000], true],
    [[0, 100, 200, 300, 3001], false],
    [[0, 5000, 5100, 5200, 5300, 5400], true],
    [[0, 1000, 2000, 3000, 4000, 5000], false],
  ];
  for (const [clicks, expected] of cases) assert.equal(opens(clicks), expected, clicks.join());
  assert.equal(page.get('rulesSwitchNote')('quillbrook.invalid'),
    'The checks’ rules from the test file on quillbrook.invalid instead of the live one, to try them before they go out. '
    + '“Test rules” shows under Scan now while it’s on.');
});
