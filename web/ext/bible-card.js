'use strict';
// The Field Guide card on the Plan tab: its two downloads, for Word and as
// Markdown, made afresh from what the panel knows and saved through the
// native Save dialog.

const BIBLE_NO_TEXT = 'Scan in Bird\u2019s Eye first (on Edit): the Field Guide is made from what it finds.';

function bibleSay(text) {
  popupText('bibleStatus', text);
}

function renderBibleCard() {
  popupShow('bibleEmptyNote', !popupLoaded() || bibleTextNow() === null);
}

async function bibleDownload(kind) {
  if (!popupLoaded() || bibleTextNow() === null) {
    bibleSay(BIBLE_NO_TEXT);
    return;
  }
  const model = storyBibleModel();
  noteCount('fieldGuides', 1);
  const name = bibleFileName(model.title);
  if (kind === 'docx') {
    await saveAndSay(`${name}.docx`, storyBibleDocx(model), BIBLE_DOCX_TYPE, bibleSay,
      'Saved, for Word, Google Docs, Pages, LibreOffice or OpenOffice.');
  } else {
    await saveAndSay(`${name}.md`, storyBibleMarkdown(model), 'text/markdown', bibleSay, 'Saved as Markdown.');
  }
}

function bibleCardStart() {
  document.getElementById('btnBibleWord').addEventListener('click', () => bibleDownload('docx').catch((e) => bibleSay(`Couldn\u2019t save it: ${e}`)));
  document.getElementById('btnBibleMarkdown').addEventListener('click', () => bibleDownload('md').catch((e) => bibleSay(`Couldn\u2019t save it: ${e}`)));
  const drawn = metricsHooks.drawn;
  metricsHooks.drawn = (numbers) => {
    drawn(numbers);
    renderBibleCard();
  };
  document.getElementById('btnPlan').addEventListener('click', renderBibleCard);
  renderBibleCard();
}
