'use strict';
// The grammar engine loaded with the shipped data files (all but the spell
// list), for the tests that hold the real rules to their examples and to
// sentences of their own. The engine is made once per test file.

const fs = require('node:fs');
const path = require('node:path');
const { loadPage, WEB_ROOT } = require('./harness.js');

function realEngine(rulesFile, classesFile) {
  const page = loadPage(['ext/grammar-engine.js']);
  const G = page.get('QuillbrookGrammar');
  const files = {};
  for (const [key, file] of Object.entries(G.FILES)) {
    if (key === 'spellWords') continue;
    const text = fs.readFileSync((key === 'rules' && rulesFile) || (key === 'wordClasses' && classesFile) || path.join(WEB_ROOT, 'ext', file), 'utf8');
    files[key] = file.endsWith('.json') ? JSON.parse(text) : text;
  }
  G.init(files);
  return { page, G };
}

module.exports = { realEngine };
