'use strict';
// The bridge's start: the other files only define; the work begins here.

function shimAskStartingState() {
  shimInvoke('system_locale').then((locale) => {
    if (typeof locale === 'string' && locale) window.__quilmoLocale = locale;
  }, shimIgnore);
  shimInvoke('ask_new_documents').then((on) => {
    if (typeof on !== 'boolean') return;
    shimAskNew = on;
    shimRenderBar();
  }, shimIgnore);
  shimInvoke('update_ready').then((version) => {
    if (typeof version !== 'string' || !version) return;
    shimUpdateReady = version;
    shimRenderBar();
  }, shimIgnore);
  shimInvoke('move_offer').then((offer) => {
    if (!shimIsObject(offer)) return;
    shimMoveOffer = { canUpdate: offer.canUpdate === true };
    shimRenderBar();
  }, shimIgnore);
  shimInvoke('setup_pending').then((pending) => {
    if (pending !== true) return;
    shimSetup = { step: 'pick', editors: setupEditorsHere(SHIM_CONTROLS_EDITORS), app: null, ask: null, said: null };
    shimRenderBar();
  }, shimIgnore);
  shimInvoke('keep_on_top').then((on) => {
    if (typeof on !== 'boolean') return;
    shimKeepOnTop = on;
    shimRenderBar();
  }, shimIgnore);
}

function shimListenToShell() {
  shimListen('document-changed', (change) => shimOnDocumentChanged(change).catch((e) => console.error(e)));
  shimListen('documents-changed', () => shimOnDocumentsChanged().catch((e) => console.error(e)));
  shimListen('document-moved', (moved) => {
    shimMoving = shimMoving.then(() => shimMoveHistory(moved)).catch(shimShowError);
  });
  shimListen('track-refused', (text) => shimShowError(text));
  shimListen('alarm', (name) => shimOnAlarmEvent(name).catch((e) => console.error(e)));
  shimListen('new-document', shimNoteNewDocument);
  shimListen('update-ready', (version) => {
    if (typeof version !== 'string') return;
    shimUpdateReady = version;
    shimUpdateNote = null;
    shimRenderBar();
  });
  shimListen('update-status', (text) => {
    if (typeof text !== 'string') return;
    shimUpdateNote = text;
    shimRenderBar();
  });
  shimListen('keep-on-top-changed', (on) => {
    shimKeepOnTop = on === true;
    shimRenderBar();
  });
}

async function shimStartDocuments() {
  try {
    await shimLoadDocuments();
  } catch (e) {
    shimShowError(e);
  }
  shimMarkReady();
  shimScheduleAlarms();
  setTimeout(shimOpenMinuteTick, SHIM_OPEN_MINUTE_MS);
  // Anything written while the program was closed counts on the day it is first seen.
  const shownPath = shimDoc ? shimDoc.path : null;
  const others = shimDocs.filter((d) => d.path !== shownPath);
  (async () => {
    for (const d of others) await shimRecordInBackground(d);
  })();
  shimRuntime.onStartup.fire();
}

function shimStart() {
  shimLocal = shimStorageArea('local');
  shimSync = shimStorageArea('sync');
  shimInstallExtensionApi();
  shimInstallCloudHooks();
  shimInstallDocumentHooks();
  shimWatchAlarmKeys();
  shimInstallWindowHooks();
  shimFollowInterfaceMode();
  shimWatchVisibility();
  shimAskStartingState();
  shimListenToShell();
  // Every listener is in place: what the program sent before (it holds its
  // events until the page says so) comes now, in order.
  shimInvoke('page_listening').catch(shimIgnore);
  // The page's content may have loaded already, and then its event never comes again.
  if (typeof document !== 'undefined' && document.readyState === 'loading') {
    document.addEventListener('DOMContentLoaded', () => shimStartDocuments(), { once: true });
  } else {
    shimLater(shimStartDocuments);
  }
}

shimStart();
