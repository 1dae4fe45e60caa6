'use strict';
// Hooks the panel calls to read documents and what the bridge knows of them.

function shimInstallDocumentHooks() {
  // A document's counted text. A failure is {why: the native side's words,
  // gone: whether the list marks the document as not there (or lacks it)}.
  window.__quilmoReadDocText = async (address) => {
    const path = pathFromTabUrl(address);
    if (path === null) return null;
    let files;
    try {
      files = await shimInvoke('read_document', { path });
    } catch (error) {
      const listed = shimDocs.find((d) => d.path === path);
      throw { why: typeof error === 'string' ? error : String((error && error.message) || ''), gone: !listed || listed.missing === true };
    }
    return shimCountedText(files);
  };

  window.__quilmoDocComments = async (address) => {
    const path = address ? pathFromTabUrl(address) : shimDoc && shimDoc.path;
    if (!path) return [];
    return outlineComments(await shimInvoke('read_document', { path }));
  };

  window.__quilmoDocSaves = () => shimDocSaves;

  // The docKeys of every tracked document, found or missing.
  window.__quilmoTrackedDocKeys = () => shimDocs.map(shimDocKeyOf);

  // Resolves true once every storage change made so far is saved, false
  // when a save failed (the bar says why).
  window.__quilmoStorageSaved = shimStorageSaved;

  // Read once: the sprint takes its start in a document it just switched to.
  window.__quilmoCountBefore = (docKey, since) => {
    const taken = shimCountBefore;
    shimCountBefore = null;
    if (!taken || taken.key !== docKey || taken.at < (shimIsNumber(since) ? since : 0)) return null;
    return taken.total;
  };
}
