'use strict';
// How long the panel's page is held at a time, for the benchmarks only: when
// the stored setting `benchMainThread` is on, a 10 ms timer notes how late it
// fires and, where the browser reports them, long tasks are noted too. Every
// second a line goes to the program's log with the longest of each in that
// second and what the page was doing: where its grammar engine's data was
// (waiting, reading, ready) and whether a check was running. Off, nothing
// runs.

const MAIN_THREAD_PROBE_SETTING = 'benchMainThread';
const MAIN_THREAD_PROBE_TICK_MS = 10;
const MAIN_THREAD_PROBE_LINE_MS = 1000;

let mainThreadProbe = null; // {late, task, worstLate, worstTask} while on

// The log line of one second: the longest late timer and long task (ms),
// where the page's grammar data is, and whether a check runs.
function mainThreadProbeLine(late, task, grammar, checking) {
  return `bench: main thread late ${Math.round(late)} ms, task ${Math.round(task)} ms,`
    + ` grammar ${grammar}, ${checking ? 'checking' : 'idle'}`;
}

function mainThreadProbeChecking() {
  return proseBusy || bookJob !== null || scopeJob !== null;
}

function mainThreadProbeOn() {
  if (mainThreadProbe) return;
  const probe = { late: 0, task: 0, worstLate: 0, worstTask: 0 };
  mainThreadProbe = probe;
  let due = performance.now() + MAIN_THREAD_PROBE_TICK_MS;
  const tick = () => {
    const now = performance.now();
    probe.late = Math.max(probe.late, now - due);
    probe.worstLate = Math.max(probe.worstLate, probe.late);
    due = now + MAIN_THREAD_PROBE_TICK_MS;
    setTimeout(tick, MAIN_THREAD_PROBE_TICK_MS);
  };
  setTimeout(tick, MAIN_THREAD_PROBE_TICK_MS);
  if (typeof PerformanceObserver === 'function' && (PerformanceObserver.supportedEntryTypes || []).includes('longtask')) {
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) {
        probe.task = Math.max(probe.task, entry.duration);
        probe.worstTask = Math.max(probe.worstTask, probe.task);
      }
    }).observe({ type: 'longtask' });
  }
  setInterval(() => {
    proseCallIf('__quilmoLog', mainThreadProbeLine(probe.late, probe.task, grammarPageStatus(), mainThreadProbeChecking()));
    probe.late = 0;
    probe.task = 0;
  }, MAIN_THREAD_PROBE_LINE_MS);
}

// The panel opened: the probe starts when the setting is on.
async function mainThreadProbeStart() {
  const got = await chrome.storage.local.get([MAIN_THREAD_PROBE_SETTING]);
  if (got[MAIN_THREAD_PROBE_SETTING] === true) mainThreadProbeOn();
}
