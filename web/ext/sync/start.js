'use strict';
// The running part of sync: one queue and the change listener, made once for
// the page's local area. The places (and so the rounds) use the same queue.

// Asks a place that is on to write the file soon; the places fill it in.
let syncAskWrite = () => {};

// How long a merge waits to hear its own write's change event.
const SYNC_HEAR_MS = 5000;

// area: the local storage area; askWrite(place): asks a place for a write.
// Answers {enqueue, onChanged, hear}: onChanged(changes, areaName) is the
// area's change listener; hear(pulledAt) answers the change event of the
// merge's write that stored that pulledAt (null when none comes), for
// syncPull.
function syncRunner(area, askWrite) {
  const enqueue = syncQueue(area);
  const waiting = new Map();
  const hear = (pulledAt) => new Promise((resolve) => {
    const timer = setTimeout(() => {
      waiting.delete(pulledAt);
      resolve(null);
    }, SYNC_HEAR_MS);
    waiting.set(pulledAt, (changes) => {
      clearTimeout(timer);
      waiting.delete(pulledAt);
      resolve(changes);
    });
  });

  const readMeta = async () => {
    const { syncMeta } = await syncGet(area, ['syncMeta']);
    return syncIsObj(syncMeta) ? syncMeta : {};
  };
  const writeMetaIfChanged = async (before, after) => {
    if (!syncSame(before, after)) await syncSet(area, { syncMeta: after });
  };

  function onChanged(changes, areaName) {
    if (areaName !== 'local' || !syncIsObj(changes)) return;
    const merged = syncIsMerge(changes) && syncIsObj(changes.syncMeta.newValue) ? waiting.get(changes.syncMeta.newValue.pulledAt) : undefined;
    if (merged) merged(changes);
    if (syncHoldsEdit(changes)) {
      enqueue(async () => {
        const meta = await readMeta();
        await writeMetaIfChanged(meta, syncStampEdit(meta, changes));
      });
    }
    if (syncHoldsShared(changes)) {
      enqueue(async () => {
        const meta = await readMeta();
        await writeMetaIfChanged(meta, syncStampShared(meta, changes, Date.now()));
        const on = await syncGet(area, SYNC_PLACE_KEYS.map(([, key]) => key));
        for (const [place, key] of SYNC_PLACE_KEYS) if (on[key] === true) askWrite(place);
      });
    }
  }

  return { enqueue, onChanged, hear };
}

// The page's one runner, made at load when the page has its storage.
let syncPage = null;

function syncStartPage() {
  if (syncPage || typeof chrome === 'undefined' || !chrome.storage || !chrome.storage.local) return;
  syncPage = syncRunner(chrome.storage.local, (place) => syncAskWrite(place));
  chrome.storage.onChanged.addListener(syncPage.onChanged);
}

if (typeof document !== 'undefined') syncStartPage();
