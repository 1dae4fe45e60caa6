'use strict';
// Benchmark of the real program counting a saved novel: a tracked .docx of
// 200,000 words of real prose is saved by rename, again and again (in turn
// with a paragraph more and without), while the program runs in a private
// desktop under Xvfb (bench/tools/program_save.py). Reports the time from the
// rename to the stored record with the new count, less the quiet period a
// save waits out first, and how often the stored data was written per save;
// beside it, in the same run, `pandoc -t plain | wc -w` on the same file.
// Then the same with the panel's store holding 10,000 other documents'
// records (about 50 MB, as a restored backup leaves it, bench/restored-store.js):
// a count's save should cost what changed, not the whole store.
// Run: node bench/program-save.js [build folder, default build]

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { realProse } = require('./prose-source.js');
const { writeDocx, median, onPath, panelWords } = require('./word-reader.js');
const { novelDocument } = require('./novel-docx.js');
const { restoredStore } = require('./restored-store.js');

const WORDS = 200_000;
const RUNS = 9;
const STORE_RUNS = 5;
const RESTORED_DOCUMENTS = 10_000;
const QUIET_MS = 1500; // a change is read once its document has been quiet this long
const MORE = 'The letter lay unopened on the table while the rain went on and on against the glass. ';

function stylesOf(docx) {
  return execFileSync('unzip', ['-p', docx, 'word/styles.xml']).toString('utf8');
}

// Prints one run's times; answers the median recount, less the quiet period.
function report(label, saves) {
  const recount = median(saves.map((s) => s.ms)) - QUIET_MS;
  const writes = (field) => `${median(saves.map((s) => s[field]))} (each ${saves.map((s) => s[field]).join(', ')})`;
  console.log(`${label}: rename to stored record ${median(saves.map((s) => s.ms)).toFixed(0)} ms, `
    + `less the ${QUIET_MS} ms quiet period: ${recount.toFixed(0)} ms (median of ${saves.length}; `
    + `each ${saves.map((s) => (s.ms - QUIET_MS).toFixed(0)).join(', ')} ms)`);
  console.log(`stored data written per save, until the count was in: ${writes('writesUntilStored')}; `
    + `in all: ${writes('writes')} (the badges' counters save on their own timer, a minute of writing time once a minute)`);
  return recount;
}

function main() {
  const build = path.resolve(process.argv[2] || path.join(__dirname, '..', 'build'));
  const binary = path.join(build, 'quillbrook');
  if (!fs.existsSync(binary)) {
    console.log(`not run: build ${binary} first (make bench)`);
    return;
  }
  if (!onPath('zip') || !onPath('unzip') || !onPath('Xvfb')) {
    console.log('not run: needs zip, unzip and Xvfb (scripts/install-deps)');
    return;
  }
  const paragraphs = realProse(WORDS).split(/\n\n+/);
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'program-save-bench-'));
  try {
    const versions = [paragraphs, [...paragraphs, MORE.repeat(4).trim()]].map((version, i) => {
      const dir = path.join(folder, `v${i}`);
      fs.mkdirSync(dir);
      const document = novelDocument(version);
      const docx = writeDocx(dir, document);
      return { docx, words: panelWords({ kind: 'docx', document, styles: stylesOf(docx), comments: null, commentsExtended: null }), bytes: document.length };
    });
    const [first] = versions;
    console.log(`book.docx: ${(fs.statSync(first.docx).size / 1e6).toFixed(2)} MB, document.xml ${(first.bytes / 1e6).toFixed(2)} MB, `
      + `${first.words.toLocaleString('en')} words by the program's rule`);
    const driver = path.join(__dirname, 'tools', 'program_save.py');
    const run = (runs, store) => JSON.parse(execFileSync('python3',
      [driver, ...(store ? ['--store', store] : []), binary, String(runs), ...versions.map((v) => `${v.docx}:${v.words}`)],
      { maxBuffer: 1 << 26, stdio: ['ignore', 'pipe', 'inherit'] }).toString('utf8').trim().split('\n').at(-1));
    const { saves, pandoc } = run(RUNS);
    const recount = report('program', saves);
    const storeFile = path.join(folder, 'ext-local.json');
    fs.writeFileSync(storeFile, JSON.stringify(restoredStore(RESTORED_DOCUMENTS)));
    console.log(`with ${RESTORED_DOCUMENTS.toLocaleString('en')} restored records in the store `
      + `(${(fs.statSync(storeFile).size / 1e6).toFixed(1)} MB):`);
    report('program', run(STORE_RUNS, storeFile).saves);
    if (pandoc.length === 0) {
      console.log('pandoc -t plain | wc -w: not run (make bench installs pandoc)');
      return;
    }
    const anchor = median(pandoc.map((p) => p.ms));
    console.log(`pandoc -t plain | wc -w: ${anchor.toFixed(0)} ms (median of ${pandoc.length}, ${pandoc[0].words.toLocaleString('en')} words)`);
    console.log(`ratio: the program's recount is ${(anchor / recount).toFixed(1)}x faster than pandoc | wc -w`);
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

main();
