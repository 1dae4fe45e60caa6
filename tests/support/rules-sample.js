'use strict';
// A test rules file whose parts are the program's own built-in rules (read
// from the page's checks, as a maker builds a file) with one more
// hand-written homophone rule, sealed at test time by a test key pair.

const { loadPage } = require('../panel/harness.js');
const { sealByKey, rulesSet } = require('./rules-files.js');

// The rule the test file adds: "zorble" is flagged as a sound-alike of "warble".
const EXTRA_RULE = Object.freeze({ w: '\\bW\\b', map: Object.freeze({ zorble: 'warble' }) });

function builtInRulesData() {
  const page = loadPage(['ext/stats.js', 'ext/util.js', 'ext/prose-data-en.js', 'ext/prose-analysis.js']);
  return JSON.parse(JSON.stringify(page.get('proseRulesBuiltIn')()));
}

// {version, files: {<file name>: text}, payload} of a test-channel file of `serial`.
async function sealedTestRules(testPair, { serial = 7, now = Date.now() } = {}) {
  const data = builtInRulesData();
  data.patterns = [...data.patterns, { w: EXTRA_RULE.w, map: { ...EXTRA_RULE.map } }];
  const set = rulesSet({ channel: 'test', serial, now, data });
  return { ...set, version: await sealByKey(testPair, set.payload) };
}

module.exports = { EXTRA_RULE, builtInRulesData, sealedTestRules };
