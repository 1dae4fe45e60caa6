'use strict';
// The updater: one per page, made by `makeRulesUpdater` from what it works
// with, so tests give it a clock, a site, storage and workers of their own.
// deps:
//   clock {now, setTimeout, clearTimeout}; subtle (WebCrypto, or none);
//   keys {live, test, passkey}; site {origin, domain};
//   fetchText(url, {maxBytes}) -> {ok, text}; dataUrl(file, params) -> url;
//   local {get, set, remove} (the local storage area);
//   area {load() -> text or null, save(text)} (the "rules" storage area);
//   makeWorker(url) -> a Worker; hasWorkers() and online() -> booleans;
//   useRules(parts or null, id) puts rules in place in the page; log(line).
// Its members are the page's `quilmoRules` (page.js).

function makeRulesUpdater(deps) {
  const state = {
    channel: 'live',
    record: rulesEmptyRecord(),
    kept: null, // the kept rules (rulesFrom's answer)
    inUse: null, // the rules in use, null for the built-in ones
    pending: undefined, // a late ask's answer for the next scan (undefined: none)
    fellBack: false, // a version was marked bad this session
    downloads: 0,
    gone: false, // the checks run in the page, without workers
    openAsk: null, // onOpen's ask under way
  };
  const u = { deps, state, hooks: {} };
  let starting = null;
  let markStarted;
  const started = new Promise((resolve) => {
    markStarted = resolve;
  });

  u.env = () => ({ subtle: deps.subtle, now: deps.clock.now(), keys: deps.keys, origin: deps.site.origin, domain: deps.site.domain });
  u.save = () => Promise.resolve(deps.area.save(JSON.stringify(state.record))).catch((e) => {
    deps.log(`rules: couldn't save the rules record: ${(e && e.message) || e}`);
  });
  const lineText = () => rulesLineText({ downloads: state.downloads, fellBack: state.fellBack, testOn: state.channel === 'test' });
  u.showLine = () => {
    if (typeof u.hooks.line === 'function') u.hooks.line(lineText());
  };

  const canCheck = () => rulesHaveKeys(deps.keys) && !!deps.subtle;
  const canAsk = () => canCheck() && !state.gone && deps.hasWorkers() && deps.online();
  const usable = (rules) => rulesUsable(rules, { channel: state.channel, bad: state.record.bad, now: deps.clock.now() });

  // Puts rules in place (null: the built-in ones), in the page and in every worker.
  function install(rules) {
    const id = rules ? rules.id : null;
    if (id === (state.inUse ? state.inUse.id : null)) return;
    try {
      deps.useRules(rules ? rules.parts : null, id);
    } catch (e) {
      deps.log(`rules: couldn't put ${id || 'the built-in rules'} in place: ${(e && e.message) || e}`);
      if (!rules) return;
      return install(null);
    }
    state.inUse = rules;
    deps.log(`rules: in use: ${id || 'the built-in rules'}`);
    if (typeof u.hooks.changed === 'function') u.hooks.changed(rules ? { id, parts: rules.parts } : null);
  }

  // What an ask answered: new rules or null go in place at once (rules
  // asked for on a channel switched away from since are not).
  function take(result) {
    if (result === undefined || (result && !usable(result))) return;
    install(result);
    state.fellBack = false;
    u.showLine();
  }

  function noteAsk() {
    state.record.checkedAt = deps.clock.now();
    state.record.checkedFor = state.channel;
    return u.save();
  }

  async function startOnce() {
    try {
      const got = await deps.local.get('rulesTest');
      state.channel = got.rulesTest === true ? 'test' : 'live';
      if (!canCheck()) return;
      const text = await deps.area.load();
      if (typeof text !== 'string' || text === '') return;
      const record = rulesRecordFrom(rulesParse(text));
      if (record.checkedFor !== state.channel) record.checkedAt = 0;
      state.record = record;
      if (record.version === null) return;
      const sealed = await sealedPayload(record.version, rulesKeptChannel(record.version), u.env());
      if (!sealed || sealed.off || sealed.newer) return;
      const rules = await rulesFrom(sealed, record.parts, true, u.env());
      if (!rules) return;
      state.kept = rules;
      if (rules.channel === 'live' && rules.serial > record.newestLive) record.newestLive = rules.serial;
      if (usable(rules)) install(rules);
    } catch (e) {
      deps.log(`rules: the kept rules could not be read: ${(e && e.message) || e}`);
    } finally {
      markStarted();
      u.showLine();
    }
  }

  function start(hooks) {
    if (hooks && typeof hooks === 'object') u.hooks = { ...u.hooks, ...hooks };
    if (!starting) starting = startOnce();
    return starting;
  }

  function onOpen() {
    if (!starting) return Promise.resolve();
    return starting.then(async () => {
      if (!canAsk() || state.openAsk) return;
      const now = deps.clock.now();
      const last = state.record.checkedAt;
      if (last > 0 && last <= now && rulesPeriodsAt(last).day === rulesPeriodsAt(now).day) return;
      await noteAsk();
      state.openAsk = rulesUpdate(u).then(take).finally(() => {
        state.openAsk = null;
      });
    });
  }

  async function beforeScan() {
    if (!starting) return;
    await starting;
    if (state.pending !== undefined) {
      const pending = state.pending;
      state.pending = undefined;
      take(pending);
    }
    if (!state.gone && deps.hasWorkers() && state.kept && usable(state.kept)) install(state.kept);
    if (state.inUse && !usable(state.inUse)) install(null);
    if (!canAsk()) return;
    if (state.openAsk) {
      await Promise.race([state.openAsk, rulesDelay(deps.clock, RULES_WAIT_MS)]);
      return;
    }
    const now = deps.clock.now();
    const last = state.record.checkedAt;
    if (last > 0 && last <= now && now - last < RULES_CHECK_EVERY_MS) return;
    await noteAsk();
    let late = false;
    const asking = rulesUpdate(u).then((result) => {
      if (!late) take(result);
      else if (result !== undefined) state.pending = result;
    });
    await Promise.race([asking, rulesDelay(deps.clock, RULES_WAIT_MS)]);
    late = true;
  }

  function scanTooSlow() {
    if (!state.inUse) return false;
    state.record.bad = rulesMarkBad(state.record.bad, state.inUse.id);
    deps.log(`rules: a scan with ${state.inUse.id} did not finish; it is marked bad`);
    u.save();
    state.fellBack = true;
    install(null);
    u.showLine();
    return true;
  }

  function workersGone() {
    state.gone = true;
    state.pending = undefined;
    install(null);
  }

  function setTest(on) {
    state.channel = on === true ? 'test' : 'live';
    Promise.resolve(deps.local.set({ rulesTest: on === true })).catch(() => {});
    state.record.checkedAt = 0;
    state.pending = undefined;
    if (state.inUse && !usable(state.inUse)) install(null);
    u.showLine();
  }

  return {
    start,
    started: () => started,
    onOpen,
    beforeScan,
    scanTooSlow,
    workersGone,
    setTest,
    testOn: () => state.channel === 'test',
    inUse: () => (state.inUse ? state.inUse.id : null),
    rules: () => (state.inUse ? { id: state.inUse.id, parts: state.inUse.parts } : null),
    lineText,
    periodsAt: rulesPeriodsAt,
    CHECK_EVERY_MS: RULES_CHECK_EVERY_MS,
    WAIT_MS: RULES_WAIT_MS,
  };
}
