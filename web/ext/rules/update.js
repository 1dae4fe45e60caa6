'use strict';
// Asking the site once (`rulesUpdate`) and the smoke test. Both work on the
// updater's inside `u` (updater.js): its deps, its state, env(), save() and
// showLine(). An ask answers new rules, null (use the built-in rules), or
// undefined (no change).

function rulesDelay(clock, ms) {
  return new Promise((resolve) => clock.setTimeout(resolve, ms));
}

// The file's rules tried in a worker of the checks' own script: true when
// they pass. Waits for the panel's checks to be idle (at most
// RULES_SMOKE_WAIT_MS) and gives the worker RULES_SMOKE_MS.
async function rulesSmokeTest(u, rules) {
  const { clock, makeWorker } = u.deps;
  const url = typeof u.hooks.workerUrl === 'function' ? u.hooks.workerUrl() : null;
  if (!url || typeof makeWorker !== 'function') return false;
  if (typeof u.hooks.idle === 'function') {
    await Promise.race([Promise.resolve().then(() => u.hooks.idle()).catch(() => {}), rulesDelay(clock, RULES_SMOKE_WAIT_MS)]);
  }
  return new Promise((resolve) => {
    let worker;
    try {
      worker = makeWorker(url);
    } catch {
      resolve(false);
      return;
    }
    let timer = null;
    const end = (passed) => {
      clock.clearTimeout(timer);
      try {
        worker.terminate();
      } catch {
        // already gone
      }
      resolve(passed);
    };
    timer = clock.setTimeout(() => end(false), RULES_SMOKE_MS);
    worker.onmessage = (event) => {
      const data = event && event.data;
      end(!!data && data.id === 'smoke' && !!data.result && data.result.ok === true);
    };
    worker.onerror = () => end(false);
    try {
      worker.postMessage({ id: 'smoke', type: 'smoke', parts: rules.parts, ruleId: rules.id });
    } catch {
      end(false);
    }
  });
}

// One part file's text, counted as a download under way while it comes.
async function rulesDownloadPart(u, entry) {
  u.state.downloads += 1;
  u.showLine();
  try {
    const answer = await u.deps.fetchText(u.deps.dataUrl(entry.file, [['app', 'desktop']]), { maxBytes: RULES_MAX_PART_BYTES });
    return answer && answer.ok ? answer.text : null;
  } catch {
    return null;
  } finally {
    u.state.downloads -= 1;
    u.showLine();
  }
}

// The four parts' texts: the kept text where the kept version named the
// same fingerprint, else downloaded. Null when a download fails.
async function rulesPartTexts(u, sealed) {
  const { record, kept } = u.state;
  const texts = {};
  for (const name of PROSE_RULES_PARTS) {
    const entry = sealed.parts[name];
    const keptEntry = kept && kept.entries ? kept.entries[name] : null;
    if (keptEntry && keptEntry.sha256 === entry.sha256 && record.parts && typeof record.parts[name] === 'string') {
      texts[name] = record.parts[name];
      continue;
    }
    const text = await rulesDownloadPart(u, entry);
    if (text === null) return null;
    texts[name] = text;
  }
  return texts;
}

// Asks for the flags of this ask and sends them; reads the version file's text.
async function rulesAskVersion(u, channel) {
  const { deps } = u;
  const got = channel === 'live' ? await deps.local.get(['rulesFirstAsk', 'rulesPeriods']) : {};
  const firstAsk = got.rulesFirstAsk === true;
  const flags = rulesAskFlags({ channel, firstAsk, stored: got.rulesPeriods, now: deps.clock.now() });
  const answer = await deps.fetchText(deps.dataUrl(rulesVersionFile(channel), flags.params), { maxBytes: RULES_MAX_VERSION_BYTES });
  if (!answer || !answer.ok) return null;
  if (firstAsk) await deps.local.remove('rulesFirstAsk');
  if (flags.periods) await deps.local.set({ rulesPeriods: flags.periods });
  return answer.text;
}

async function rulesUpdate(u) {
  try {
    const { state } = u;
    const channel = state.channel;
    const text = await rulesAskVersion(u, channel);
    if (text === null) return undefined;
    const sealed = await sealedPayload(text, channel, u.env());
    if (!sealed || sealed.newer) return undefined;
    const current = state.kept && state.kept.channel === channel ? state.kept : null;
    const { record } = state;
    if (channel === 'live') {
      // An old file served again is never taken.
      if (sealed.serial < record.newestLive || (current && sealed.serial < current.serial)) return undefined;
      const raises = !(sealed.off && sealed.sealer !== 'live') && !sealed.expired;
      if (sealed.serial > record.newestLive && raises) {
        record.newestLive = sealed.serial;
        await u.save();
      }
    }
    if (sealed.off || (channel === 'live' && sealed.serial <= PROSE_RULES_SERIAL)) {
      if (record.version !== null || state.kept) {
        record.version = null;
        record.parts = null;
        state.kept = null;
        await u.save();
      }
      return null;
    }
    if ((current && current.id === sealed.id) || record.bad.includes(sealed.id)) return undefined;
    const texts = await rulesPartTexts(u, sealed);
    if (!texts) return undefined;
    const rules = await rulesFrom(sealed, texts, false, u.env());
    if (!rules) return undefined;
    if (!(await rulesSmokeTest(u, rules))) {
      record.bad = rulesMarkBad(record.bad, rules.id);
      u.deps.log(`rules: ${rules.id} failed its smoke test and is not used`);
      await u.save();
      return undefined;
    }
    record.version = text;
    record.parts = texts;
    state.kept = rules;
    await u.save();
    u.deps.log(`rules: ${rules.id} taken from the site`);
    return rules;
  } catch (e) {
    u.deps.log(`rules: the ask failed: ${(e && e.message) || e}`);
    return undefined;
  }
}
