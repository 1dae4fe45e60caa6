'use strict';
// Prints the first N paragraphs of Austen's novels (bench/prose-source.js),
// one JSON string a line, for the native benchmarks that need real prose.
// Usage: node bench/tools/austen_paragraphs.js N

const { novels, asManuscript } = require('../prose-source.js');

const wanted = Number(process.argv[2] || 5000);
const paragraphs = novels()
  .flatMap((novel) => asManuscript(novel).split('\n'))
  .filter((p) => p.trim() !== '')
  .slice(0, wanted);
process.stdout.write(paragraphs.map((p) => JSON.stringify(p)).join('\n') + '\n');
