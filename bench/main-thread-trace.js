'use strict';
// The page's main-thread tasks as Chromium's own trace records them, for the
// page benchmarks: each task's wall time and the time the thread itself ran
// (its CPU time, which other programs on a busy machine do not inflate), and
// the page function it ran first, so a long task is named by its step.
// Usage: const trace = await startMainThreadTrace(page); ...; const tasks = await trace.stop();

// Categories: the top-level tasks (with their thread time) and the timeline's
// script calls, which name the page function a task ran.
const TRACE_CATEGORIES = 'toplevel,devtools.timeline';
const LONG_MS = 50;

async function readStream(cdp, handle) {
  const chunks = [];
  for (;;) {
    const { data, eof, base64Encoded } = await cdp.send('IO.read', { handle, size: 1 << 22 });
    chunks.push(base64Encoded ? Buffer.from(data, 'base64').toString('utf8') : data);
    if (eof) break;
  }
  await cdp.send('IO.close', { handle });
  return chunks.join('');
}

// The page's main thread: the renderer main thread that ran the page's scripts.
function pageMainThread(events) {
  const mains = new Set(events.filter((e) => e.ph === 'M' && e.name === 'thread_name' && e.args && e.args.name === 'CrRendererMain')
    .map((e) => `${e.pid}:${e.tid}`));
  const calls = new Map();
  for (const e of events) {
    const key = `${e.pid}:${e.tid}`;
    if (e.name === 'FunctionCall' && mains.has(key)) calls.set(key, (calls.get(key) || 0) + 1);
  }
  return [...calls.entries()].sort((a, b) => b[1] - a[1]).map(([key]) => key)[0] || null;
}

function callName(e) {
  const d = (e.args && e.args.data) || {};
  const file = typeof d.url === 'string' ? d.url.split('/').pop().split('?')[0] : '';
  const name = d.functionName || '(anonymous)';
  return file ? `${name} (${file}:${(d.lineNumber || 0) + 1})` : name;
}

// Tasks of the page's main thread, longest first: {wallMs, cpuMs, what}, what
// being the page functions the task called, the slowest first.
function mainThreadTasks(events) {
  const main = pageMainThread(events);
  if (!main) return [];
  const own = events.filter((e) => `${e.pid}:${e.tid}` === main && e.ph === 'X' && typeof e.dur === 'number');
  const tasks = own.filter((e) => e.cat.split(',').includes('toplevel') && /RunTask/.test(e.name))
    .sort((a, b) => a.ts - b.ts);
  const calls = own.filter((e) => e.name === 'FunctionCall' || e.name === 'TimerFire' || e.name === 'EventDispatch')
    .sort((a, b) => a.ts - b.ts);
  const out = [];
  let at = 0;
  for (const task of tasks) {
    const end = task.ts + task.dur;
    while (at < calls.length && calls[at].ts < task.ts) at++;
    const inside = [];
    for (let i = at; i < calls.length && calls[i].ts < end; i++) {
      if (calls[i].name === 'FunctionCall') inside.push(calls[i]);
    }
    inside.sort((a, b) => b.dur - a.dur);
    const names = [...new Set(inside.slice(0, 3).map(callName))];
    out.push({
      wallMs: task.dur / 1000,
      cpuMs: typeof task.tdur === 'number' ? task.tdur / 1000 : task.dur / 1000,
      what: names.join(', ') || task.name,
    });
  }
  return out.sort((a, b) => b.cpuMs - a.cpuMs);
}

async function startMainThreadTrace(page) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Tracing.start', { categories: TRACE_CATEGORIES, transferMode: 'ReturnAsStream' });
  return {
    async stop() {
      const done = new Promise((resolve) => cdp.once('Tracing.tracingComplete', resolve));
      await cdp.send('Tracing.end');
      const { stream } = await done;
      const text = await readStream(cdp, stream);
      await cdp.detach();
      const parsed = JSON.parse(text);
      return mainThreadTasks(Array.isArray(parsed) ? parsed : parsed.traceEvents || []);
    },
  };
}

// Lines for the longest tasks: the longest by thread time, then every task
// over the limit by either measure (at most `most`).
function taskLines(tasks, most = 6) {
  const over = tasks.filter((t) => t.cpuMs > LONG_MS || t.wallMs > LONG_MS);
  const shown = (over.length ? over : tasks.slice(0, 1)).slice(0, most);
  return shown.map((t) => `    ${t.cpuMs.toFixed(0).padStart(5)} ms run (${t.wallMs.toFixed(0)} ms wall)  ${t.what}`);
}

module.exports = { startMainThreadTrace, mainThreadTasks, taskLines, LONG_MS };
