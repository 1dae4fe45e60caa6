'use strict';
// The longest the panel's page is held at a time (its main thread) while its
// grammar engine reads its data and while a 100,000-word book of Jane Austen
// is checked from the Edit tab: in Chromium through the page tests' rig (long
// tasks as the browser reports them, how late a 10 ms timer fires, and from
// Chromium's own trace each task's own running time, which other programs on
// a busy machine do not inflate, with the page functions it ran), and in the
// real program under Xvfb (how late the timer fires, from the lines the
// page's probe writes to the program's log; bench/tools/panel_main_thread.py).
// In Chromium the steps after the first check are measured too: the Write
// tab (its slips card), a one-word edit saved and a 300-word paste at the
// start saved, each checked again on the Edit tab.
// The probe runs only with the stored bench setting `benchMainThread` on.
// Target: 50 ms or less in both.
// Run: node bench/panel-main-thread.js [build folder, default build]

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { realProse } = require('./prose-source.js');
const { onPath } = require('./word-reader.js');
const { startMainThreadTrace, taskLines } = require('./main-thread-trace.js');
const { startServer, openBrowser, openPanel, closePanel, pagesDoc, recordKeyOf, dayKey } = require('../tests/browser/rig.js');

const WORDS = 100_000;
const TARGET_MS = 50;
const BOOK = pagesDoc('/books/austen.pages', 'Austen');

function line(label, ms) {
  return `  ${label.padEnd(44)} ${ms === null ? '      -' : `${ms.toFixed(0).padStart(4)} ms`}   target ${TARGET_MS} ms`;
}

// A step's worst: the probe's longest task and latest timer, and the trace's tasks.
async function measured(page, step) {
  await page.evaluate(() => {
    mainThreadProbe.worstLate = 0;
    mainThreadProbe.worstTask = 0;
  });
  const trace = await startMainThreadTrace(page);
  await step();
  const tasks = await trace.stop();
  const probe = await page.evaluate(() => ({ late: mainThreadProbe.worstLate, task: mainThreadProbe.worstTask }));
  return { ...probe, tasks };
}

// The shown document's check over, its late Grammar and Spell check in.
function checked(page) {
  return page.waitForFunction(() => {
    const report = proseStoredReport();
    return report && report.grammar !== null && report.spellCheck !== null && !mainThreadProbeChecking();
  }, null, { timeout: 600000, polling: 500 });
}

// The document saved with a new text: the file answers it and the program
// says it changed; the check it starts, from its start to its end.
async function saved(page, text) {
  await page.evaluate(([path, next]) => {
    window.__fakeShell.state.files[path].text = next;
    window.__fakeShell.emit('document-changed', { path });
  }, [BOOK.path, text]);
  await page.waitForFunction(() => mainThreadProbeChecking(), null, { timeout: 120000, polling: 20 });
  await checked(page);
}

// Chromium: the panel opens on the Write tab while the engine reads its data,
// then the Edit tab checks the whole book, Grammar and the Spell check
// included; then the Write tab, and two saves checked again on the Edit tab.
async function inChromium(text) {
  const server = await startServer();
  const browser = await openBrowser();
  try {
    const config = {
      documents: [BOOK], active: BOOK.path,
      files: { [BOOK.path]: { kind: 'pages', path: BOOK.path, name: BOOK.name, text } },
      local: { [recordKeyOf(BOOK)]: { mode: 'write', history: { [dayKey(-1)]: 500 } }, walkthroughSeen: true, benchMainThread: true },
    };
    const page = await openPanel({ server, browser }, config);
    try {
      // The stretch from the start of the engine's reading to a second after it is ready.
      await page.waitForFunction(() => mainThreadProbe !== null && grammarPageStatus() !== 'waiting', null, { timeout: 60000, polling: 5 });
      const steps = [];
      steps.push(['engine reading its data', await measured(page, async () => {
        await page.waitForFunction(() => grammarPageStatus() === 'ready', null, { timeout: 300000 });
        await page.waitForTimeout(1000);
      })]);
      steps.push(['whole book checked (Edit tab)', await measured(page, async () => {
        await page.click('#btnEdit');
        await checked(page);
      })]);
      steps.push(['Write tab (slips card)', await measured(page, async () => {
        await page.click('#btnWrite');
        await page.waitForTimeout(3000);
        await page.click('#btnEdit');
        await page.waitForTimeout(1000);
      })]);
      const at = text.indexOf(' the ', Math.floor(text.length / 2));
      const edited = `${text.slice(0, at)} this ${text.slice(at + 5)}`;
      steps.push(['one-word edit saved, checked again', await measured(page, () => saved(page, edited))]);
      const paste = text.split(/\s+/).slice(1000, 1300).join(' ');
      steps.push(['300-word paste at the start saved', await measured(page, () => saved(page, `${paste}\n${edited}`))]);
      return steps;
    } finally {
      await closePanel(page);
    }
  } finally {
    await browser.close();
    await server.close();
  }
}

// The real program: the same two stretches, from the probe's lines in its log.
function inProgram(text, build) {
  const binary = path.join(build, 'quillbrook');
  if (!fs.existsSync(binary)) return { skipped: `build ${binary} first (make bench)` };
  if (!onPath('Xvfb')) return { skipped: 'needs Xvfb (scripts/install-deps)' };
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'panel-main-thread-bench-'));
  try {
    const paragraphs = path.join(folder, 'book.txt');
    fs.writeFileSync(paragraphs, text.split(/\n\n+/).join('\n'));
    const driver = path.join(__dirname, 'tools', 'panel_main_thread.py');
    const out = execFileSync('python3', [driver, binary, paragraphs], { maxBuffer: 1 << 26, stdio: ['ignore', 'pipe', 'inherit'] });
    return JSON.parse(out.toString('utf8').trim().split('\n').at(-1));
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

async function main() {
  const build = path.resolve(process.argv[2] || path.join(__dirname, '..', 'build'));
  const text = realProse(WORDS);
  const chromium = await inChromium(text);
  console.log(`chromium (page rig), ${WORDS.toLocaleString('en-US')} words:`);
  for (const [label, m] of chromium) {
    console.log(`  ${label}:`);
    console.log(line('longest task (long-task observer)', m.task));
    console.log(line('latest 10 ms timer', m.late));
    console.log(line('longest task by its own running time', m.tasks.length ? m.tasks[0].cpuMs : null));
    for (const l of taskLines(m.tasks)) console.log(l);
  }
  const program = inProgram(text, build);
  if (program.skipped) {
    console.log(`program: not run: ${program.skipped}`);
    return;
  }
  console.log(`program (WebKitGTK under Xvfb), ${WORDS.toLocaleString('en-US')} words:`);
  console.log(line('latest 10 ms timer, engine reading its data', program.reading));
  console.log(line('latest 10 ms timer, whole book checked', program.checking));
}

main().catch((e) => {
  console.error(e);
  process.exitCode = 1;
});
