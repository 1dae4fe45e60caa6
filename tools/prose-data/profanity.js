'use strict';
// Reads the pinned profanity list (data/sources/profanity@77dabf3): each
// entry's text (lower case), canonical forms, categories and severity (1 to 3).

const fs = require('node:fs');
const inputs = require('./inputs.js');

function profanity() {
  const file = inputs.sourceFile('profanity@77dabf3', 'profanity_en.csv');
  const rows = inputs.lines(fs.readFileSync(file, 'utf8')).slice(1).filter(Boolean);
  return rows.map((row) => {
    const f = row.split(',');
    return { text: f[0].toLowerCase(), canon: f.slice(1, 4).filter(Boolean), categories: f.slice(4, 7).filter(Boolean), severity: Number(f[7]) };
  });
}

module.exports = { profanity };
