'use strict';
// Checks the shell from inside the page and reports the results to the probe.
(() => {
  const shell = window.__QB_SHELL__;
  const violations = [];
  document.addEventListener('securitypolicyviolation', (e) => violations.push(e.violatedDirective));

  const settle = (promise) => promise.then((value) => ({ value }), (error) => ({ error, type: typeof error }));
  const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

  // What a worker made by `make` answers to a message ("ping"), or why it did not.
  function workerAnswer(make, message = 'ping') {
    return new Promise((resolve) => {
      setTimeout(() => resolve({ error: 'no answer' }), 5000);
      try {
        const worker = make();
        worker.onmessage = (e) => resolve({ value: e.data });
        worker.onerror = (e) => resolve({ error: String((e && e.message) || 'worker error') });
        worker.postMessage(message);
      } catch (e) {
        resolve({ error: String(e) });
      }
    });
  }

  // Where two JSON values first differ (key order aside), or null.
  function difference(a, b, at = '') {
    if (typeof a !== typeof b || (a === null) !== (b === null) || Array.isArray(a) !== Array.isArray(b)) {
      return `${at}: ${typeof a} against ${typeof b}`;
    }
    if (typeof a === 'string') {
      if (a === b) return null;
      let i = 0;
      while (a[i] === b[i]) i++;
      return `${at}: lengths ${a.length} and ${b.length}, first differing unit at ${i}`;
    }
    if (a === null || typeof a !== 'object') return a === b ? null : `${at}: ${a} against ${b}`;
    const keys = new Set([...Object.keys(a), ...Object.keys(b)]);
    for (const key of keys) {
      const found = difference(a[key], b[key], `${at}/${key}`);
      if (found !== null) return found;
    }
    return null;
  }

  // Long texts full of what JSON escapes come back exactly as they were.
  async function longTexts() {
    const hard = 'say "hi" C:\\dir\\ \t\r\n\u0001\u001f \u2028\u2029 \u{1F58B}\u{1D11E} \u00fc <w:t a="1"/> ';
    const long = (piece, size) => piece.repeat(Math.ceil(size / piece.length));
    const sent = [
      { kind: 'docx', document: long(hard, 300000), styles: long('<w:s a="1"/>', 20000), comments: null,
        list: [long('\u{1F58B}', 9000), 'short', long('a\u0000b', 20000)] },
      long(hard, 40000),
    ];
    const echo = await settle(shell.invoke('echo_list', { value: sent }));
    const odd = await settle(shell.invoke('long_odd_texts', {}));
    const fail = await settle(shell.invoke('fail_long', {}));
    const run = 'x'.repeat(20000);
    const failed = (outcome) => `failed: ${String(outcome.error).slice(0, 200)}`;
    return {
      echo: 'value' in echo ? difference(echo.value, sent) : failed(echo),
      odd: 'value' in odd ? difference(odd.value, { bad: `${run}\ufffdy`, good: `${run}"` }) : failed(odd),
      fail: difference(fail, { error: `${run} "\\ \u00fc \u{1F58B}`, type: 'string' }),
    };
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
    result.longTexts = await longTexts();
    result.dialogSave = await settle(shell.invoke('plugin:dialog|save', {}));
    result.dialogOpen = await settle(shell.invoke('plugin:dialog|open', {}));

    // Events sent before the page says it listens wait for it, then come in
    // order ahead of those sent after.
    const events = [];
    await shell.listen('probe-event', (e) => events.push(e));
    await shell.invoke('emit_three', {});
    await sleep(500);
    result.eventsBeforeListening = events.length;
    await shell.invoke('page_listening', {});
    await shell.invoke('emit_three', {});
    for (let i = 0; i < 100 && events.length < 6; i++) await sleep(20);
    result.events = events;

    result.fetchOutside = await settle(fetch('http://127.0.0.1:9/blocked').then((r) => r.status));
    result.worker = await workerAnswer(() => new Worker('probe-worker.js'));
    // A worker's synchronous read of a page file there and of one not there.
    result.workerReads = {
      present: await workerAnswer(() => new Worker('probe-worker.js'), { read: 'probe-worker-part.js' }),
      missing: await workerAnswer(() => new Worker('probe-worker.js'), { read: 'no-such-file.txt' }),
    };
    result.fetchMissing = await settle(fetch('no-such-file.txt').then((r) => r.status));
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
