'use strict';
// The document shown in the panel: its keys, its reading, and the panel's
// scans of its tab answered from its paragraphs.

let shimMarkReady;
const shimReady = new Promise((resolve) => { shimMarkReady = resolve; });
let shimDocSaves = 0;
let shimShownSaved = false; // the shown document was saved since it became the shown one

const shimDocKeyOf = (d) => getDocKeyForTab(tabUrl(d));
const shimRecordKeyOf = (d) => trackingKey(shimDocKeyOf(d));
const shimCountedText = (files, options) => outlineText(outlineParagraphs(files, options));
const shimCountsOf = (paragraphs, marks) => notedCountsOfLines(outlineLines(paragraphs), marks);

// A Scrivener project counted the old way, with its inline annotations.
function shimAnnotatedTotal(files) {
  if (!files || files.kind !== 'scrivener') return null;
  return countManuscriptWords(shimCountedText(files, { keepAnnotations: true }));
}

// Reads the document shown now by its own path: the native side's active
// document may already be another one (a background change switched it),
// and its text must never be counted under this one's record.
async function shimReadShownDocument() {
  await shimReady;
  const d = shimDoc;
  if (!d) throw 'No document is shown';
  let shown;
  try {
    const files = await shimInvoke('read_document', { path: d.path });
    shown = { url: tabUrl(d), name: files.name, kind: files.kind, files, paragraphs: outlineParagraphs(files) };
  } catch (e) {
    // A document followed to where it was moved is news, not trouble: the
    // next read counts it there.
    const text = shimErrorText(e);
    if (SHIM_MOVED_NOTE.test(text)) shimShowNote(text);
    else shimShowError(e);
    throw e;
  }
  shimClearError();
  return shown;
}

// The panel's scans of its tab, answered from the shown document's paragraphs.
const SHIM_SCANS = {
  scrapeWordCountInPage(shown, marks) {
    const counts = shimCountsOf(shown.paragraphs, marks);
    // url: the tab the count belongs to, so the panel files it under no other.
    const result = {
      total: counts.total, title: shown.name, totalOldRule: null, selectedWords: null,
      selectionUnreadable: true, noteCounts: { raw: counts.raw, noted: counts.noted }, url: shown.url,
    };
    if (shown.kind === 'scrivener') {
      result.countShift = { key: 'scrivAnnotationsOut', before: shimAnnotatedTotal(shown.files) };
    }
    return result;
  },
  scrapeFullTextInPage: (shown) => outlineText(shown.paragraphs),
  scrapeBlocksInPage: (shown) => outlineBlocks(shown.paragraphs),
  scrapeHeadingsInPage: (shown, mapping) => outlineHeadings(shown.paragraphs, mapping || {}),
};

async function shimExecuteScript(injection) {
  const func = injection ? injection.func : undefined;
  const name = typeof func === 'function' ? func.name : '';
  if (!shimHas(SHIM_SCANS, name)) return [{ frameId: 0, result: true }];
  const shown = await shimReadShownDocument();
  const args = Array.isArray(injection.args) ? injection.args : [];
  return [{ frameId: 0, result: SHIM_SCANS[name](shown, ...args) }];
}
