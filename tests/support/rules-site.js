'use strict';
// A fake maker's site serving a test rules file for the real program's
// tests: makes a test key pair, seals a test file of the built-in rules with
// one more homophone rule, serves it on 127.0.0.1 and prints one line of
// JSON, {url, testKeys}; every request is appended to the log file as a
// line of JSON ({method, path, query}). Stops by itself after the lifetime
// (seconds) or when its standard input closes.
//
//   node tests/support/rules-site.js <request log> [lifetime seconds]

const fs = require('node:fs');
const { startFakeSite } = require('./fake-site.js');
const { makeKeys } = require('./rules-files.js');
const { sealedTestRules } = require('./rules-sample.js');

async function main() {
  const [log, lifetime = '300'] = process.argv.slice(2);
  if (!log) {
    console.error('usage: node tests/support/rules-site.js <request log> [lifetime seconds]');
    process.exit(2);
  }
  const keys = await makeKeys();
  const rules = await sealedTestRules(keys.test);
  const site = await startFakeSite({
    lifetimeMs: Number(lifetime) * 1000,
    onRequest: ({ method, path, query }) => fs.appendFileSync(log, JSON.stringify({ method, path, query }) + '\n'),
  });
  site.set('data/rules.json', { json: {} });
  site.set('data/rules-test.json', { body: rules.version, contentType: 'application/json' });
  for (const [file, text] of Object.entries(rules.files)) site.set(`data/${file}`, { body: text, contentType: 'application/json' });
  const stop = () => site.close().then(() => process.exit(0));
  process.stdin.on('end', stop);
  process.stdin.resume();
  setTimeout(stop, Number(lifetime) * 1000).unref();
  process.stdout.write(JSON.stringify({ url: site.url, testKeys: [keys.test.spki] }) + '\n');
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
