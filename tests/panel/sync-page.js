'use strict';
// The sync script loaded as the page loads it, with the panel scripts its
// merges call, on a clock the test moves; and devices for the sync tests:
// each its own page and storage area with the change listener, all sharing
// one clock.

const { loadPage, plain } = require('./harness.js');
const { fakeStorage, settle } = require('./fake-storage.js');

const SYNC_SCRIPTS = ['ext/sync.js', 'ext/plan.js', 'ext/doc-state.js', 'ext/stats.js', 'ext/site.js', 'ext/badges.js'];

function syncPage(clock, globals = {}) {
  return loadPage(SYNC_SCRIPTS, { now: () => clock.now, datesFollowNow: true, globals });
}

// A device: its page (devices may share one page, as the rules keep nothing
// between calls), its storage area (with `initial` in it) and its sync
// runner listening to the area.
function syncDevice(clock, initial = {}, page = syncPage(clock)) {
  const storage = fakeStorage(initial);
  const area = storage.chrome.storage.local;
  const asked = [];
  const runner = page.get('syncRunner')(area, (place) => asked.push(place));
  storage.chrome.storage.onChanged.addListener(runner.onChanged);
  return { page, storage, area, runner, asked, data: storage.data };
}

// Lets the change events and the queue's tasks run out.
async function syncIdle(device) {
  for (let i = 0; i < 4; i++) {
    await settle();
    await device.runner.enqueue(async () => {});
  }
  await settle();
}

// One round of a device against a shared file (an object replaced whole):
// every copy merged in, this device's items built and written back.
async function syncRound(device, shared) {
  await device.runner.enqueue(async () => {
    const fn = (name) => device.page.get(name);
    await fn('syncPull')(device.area, plain(shared.file), device.runner.hear);
    const local = plain(device.storage.data);
    const push = await fn('syncBuildPush')(local, plain(shared.file));
    if (push.meta) await device.area.set({ syncMeta: plain(push.meta) });
    shared.file = plain(fn('syncFileToWrite')(plain(shared.file), plain(push)));
  });
  await syncIdle(device);
}

module.exports = { syncPage, syncDevice, syncIdle, syncRound, SYNC_SCRIPTS };
