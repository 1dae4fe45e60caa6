'use strict';
// The rules updater's script loaded as the page loads it, over a site
// setting and key lists, with the checks' side of rules given by the test
// (or the real checks: `realChecks`).

const { loadPage } = require('./harness.js');

const SITE = 'https://quillbrook.invalid/';
const PARTS = ['homophones', 'patterns', 'lists', 'values'];

// keys: {live, test, passkey} lists of SPKI texts; problem(part, data): the
// part check the test stands in for the checks' own.
function rulesPage({ keys = {}, siteUrl = SITE, problem = () => null, globals = {}, realChecks = false } = {}) {
  const settings = {
    siteUrl, siteDataKey: 'Tq3wLm8xRv2nJp6hZc4sKb9d',
    rulesLiveKeys: keys.live || [], rulesTestKeys: keys.test || [], rulesPasskeyKeys: keys.passkey || [],
  };
  const checks = realChecks ? {} : {
    PROSE_RULES_FORMAT: 1, PROSE_RULES_PARTS: Object.freeze([...PARTS]), PROSE_RULES_SERIAL: 50,
    proseRulesProblem: (part, data) => problem(part, data),
  };
  const scripts = realChecks ? ['ext/stats.js', 'ext/util.js', 'ext/prose-data-en.js', 'ext/prose-analysis.js'] : [];
  return loadPage([...scripts, 'ext/site.js', 'ext/rules.js'], { globals: { __QB_SHELL__: { settings }, ...checks, ...globals } });
}

module.exports = { rulesPage, SITE, PARTS };
