'use strict';
// Checks the shell from inside the page and reports the results to the probe.
(() => {
  const shell = window.__QB_SHELL__;
  const violations = [];
  document.addEventListener('securitypolicyviolation', (e) => violations.push(e.violatedDirective));

  const settle = (promise) => promise.then((value) => ({ value }), (error) => ({ error, type: typeof error }));
  const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

  // What a worker made by `make` answers to "ping", or why it did not.
  function workerAnswer(make) {
    return new Promise((resolve) => {
      setTimeout(() => resolve({ error: 'no answer' }), 5000);
      try {
        const worker = make();
        worker.onmessage = (e) => resolve({ value: e.data });
        worker.onerror = (e) => resolve({ error: String((e && e.message) || 'worker error') });
        worker.postMessage('ping');
      } catch (e) {
        resolve({ error: String(e) });
      }
    });
  }

  async function run() {
    const result = { hasShell: Boolean(shell), inlineScriptRan: Boolean(window.inlineScriptRan), settings: shell.settings };
    result.sync = await settle(shell.invoke('echo', { text: 'sync \u00fc' }));
    result.async = await settle(shell.invoke('echo_async', { text: 'async \u{1F58B}' }));
    result.fail = await settle(shell.invoke('fail', {}));
    result.unknown = await settle(shell.invoke('no_such_command', {}));
    result.badArgs = await settle(shell.invoke('echo', { text: 5 }));
    // Hundreds of replies outstanding at once, each answered from a worker.
    const many = await Promise.all(Array.from({ length: 300 },
      (_, i) => settle(shell.invoke('echo_async', { text: `many ${i}` }))));
    result.many = many.every((r, i) => r.value === `many ${i}`);
    // A reply that comes after the page has been quiet for a while.
    result.late = await settle(shell.invoke('echo_later', { text: 'late \u00fc', ms: 12000 }));
    result.dialogSave = await settle(shell.invoke('plugin:dialog|save', {}));
    result.dialogOpen = await settle(shell.invoke('plugin:dialog|open', {}));

    const events = [];
    await shell.listen('probe-event', (e) => events.push(e));
    await shell.invoke('emit_three', {});
    for (let i = 0; i < 50 && events.length < 3; i++) await sleep(20);
    result.events = events;

    result.fetchOutside = await settle(fetch('http://127.0.0.1:9/blocked').then((r) => r.status));
    result.worker = await workerAnswer(() => new Worker('probe-worker.js'));
    result.blobWorker = await workerAnswer(() => new Worker(URL.createObjectURL(
      new Blob(['self.onmessage = () => self.postMessage("ran");'], { type: 'text/javascript' }))));

    const before = location.href;
    document.getElementById('outside').click();
    document.getElementById('file').click();
    try { location.assign('https://example.invalid/elsewhere'); } catch (e) { /* denied */ }
    await sleep(800);
    result.stayedOnPage = location.href === before;
    result.violations = violations;
    await shell.invoke('report', { result: JSON.stringify(result) });
  }

  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', run);
  else run();
})();
