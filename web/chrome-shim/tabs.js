'use strict';
// The panel's one tab: the document shown.

const SHIM_TAB_ID = 1;
const SHIM_WINDOW_ID = 1;

const shimTabs = shimWithFallback({
  query: (queryInfo, callback) => shimReply(shimReady.then(() => (shimDoc ? [shimCurrentTab()] : [])), callback),
  get: (tabId, callback) => shimReply(shimReady.then(shimCurrentTab), callback),
  create: (properties, callback) => shimReply(shimCreateTab(properties), callback),
  sendMessage: shimDoNothing,
  onUpdated: shimEventSource(),
  onActivated: shimEventSource(),
  onRemoved: shimEventSource(),
});

const shimFireActivated = () => shimTabs.onActivated.fire({ tabId: SHIM_TAB_ID, windowId: SHIM_WINDOW_ID });

function shimCurrentTab() {
  if (!shimDoc) return undefined;
  return { id: SHIM_TAB_ID, windowId: SHIM_WINDOW_ID, active: true, status: 'complete', url: tabUrl(shimDoc), title: shimDoc.name };
}

async function shimCreateTab(properties) {
  const url = properties && typeof properties.url === 'string' ? properties.url : '';
  if (!url) return;
  const path = pathFromTabUrl(url);
  try {
    if (path !== null) await shimInvoke('open_document', { path });
    else await shimInvoke('open_external', { url });
  } catch (e) {
    shimShowError(e);
  }
}
