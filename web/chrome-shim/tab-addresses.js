'use strict';
// The pseudo tab addresses the bridge shows the panel: every tracked document
// is a tab under one origin, its path in the address.

// Every tracked document is shown to the panel as a tab under this address.
const SHIM_TAB_ORIGIN = 'https://documents.quillbrook.invalid';

// The pseudo tab address of a document: the origin, its kind ("missing" while
// it has none) and its whole path as one URI component.
function tabUrl(d) {
  return `${SHIM_TAB_ORIGIN}/${d.kind || 'missing'}/${encodeURIComponent(d.path)}`;
}

// The document path behind a pseudo tab address, or null for any other address.
function pathFromTabUrl(address) {
  const prefix = SHIM_TAB_ORIGIN + '/';
  if (typeof address !== 'string' || !address.startsWith(prefix)) return null;
  const m = /^[a-z]+\/([^/?#]+)$/.exec(address.slice(prefix.length));
  if (!m) return null;
  try {
    return decodeURIComponent(m[1]);
  } catch {
    return null;
  }
}
