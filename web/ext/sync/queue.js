'use strict';
// The sync queue: every task that reads or writes the storage area for sync
// runs on it, one at a time in the order queued. A task that fails is noted
// (a console warning and `lastError` of `syncStatus`) and the next one runs.

function syncErrorText(e) {
  if (e && typeof e.message === 'string') return e.message;
  return String(e);
}

// area: the local storage area. Answers enqueue(task) -> the task's answer
// (undefined when it failed).
function syncQueue(area) {
  let tail = Promise.resolve();
  const noteFailure = async (e) => {
    const message = syncErrorText(e);
    console.warn('sync:', message);
    try {
      const { syncStatus } = await syncGet(area, ['syncStatus']);
      await syncSet(area, { syncStatus: { ...(syncIsObj(syncStatus) ? syncStatus : {}), lastError: message } });
    } catch (again) {
      console.warn('sync:', syncErrorText(again));
    }
  };
  return function enqueue(task) {
    const run = tail.then(() => task()).catch(async (e) => {
      await noteFailure(e);
      return undefined;
    });
    tail = run;
    return run;
  };
}
