'use strict';
// The native side's word on documents: one saved, the list changed.

async function shimOnDocumentChanged(change) {
  const path = change ? change.path : undefined;
  if (typeof path !== 'string') return;
  await shimReady;
  // A save is this host's only sign of writing.
  if (typeof challengeNoteActivity === 'function') shimCallPanel(() => challengeNoteActivity('typing'));
  const d = shimDocs.find((x) => x.path === path);
  if (!d) return;
  if (typeof noteWritingTime === 'function') shimCallPanel(() => noteWritingTime('typing', shimDocKeyOf(d)));
  if (shimDoc && shimDoc.path === path) {
    shimDocSaves += 1;
    shimShownSaved = true;
    shimFireActivated();
    return;
  }
  if (!(await shimRecordInBackground(d))) return;
  try {
    await shimInvoke('set_active_document', { path });
  } catch (e) {
    shimShowError(e);
  }
}

async function shimOnDocumentsChanged() {
  await shimReady;
  await shimMoving;
  const before = shimDoc;
  const shownBefore = shimDoc ? shimDoc.path : null;
  shimLastError = null;
  try {
    await shimLoadDocuments();
  } catch (e) {
    shimShowError(e);
    return;
  }
  // The panel's count of a save of the document it leaves may be overtaken
  // by the switch and dropped: that document is recorded in the background,
  // now that the panel no longer holds its record.
  if (before && shimShownSaved && (!shimDoc || shimDoc.path !== shownBefore)) {
    shimShownSaved = false;
    const left = shimDocs.find((d) => d.path === shownBefore);
    if (left) shimRecordInBackground(left);
  }
  if (!shimDoc) return;
  const tab = shimCurrentTab();
  if (shimDoc.path !== shownBefore) shimTabs.onUpdated.fire(SHIM_TAB_ID, { status: 'complete', url: tab.url }, tab);
  shimFireActivated();
}
