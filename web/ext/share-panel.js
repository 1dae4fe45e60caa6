'use strict';
// The Share panel: what the card shows, taken from the numbers the Today and
// Overall cards show, the records and the earned badges; its options, the
// preview, and the buttons that copy, save or hand the card to a network.

const SHARE_CHECK_TEXT = 'Pick at least one thing to share.';
const SHARE_NO_IMAGE = 'Couldn\u2019t build the image.';
const SHARE_BOX_LABELS = Object.freeze({
  daily: 'Today\u2019s words', total: 'Total words', streak: 'Streak', progress: '% progress', graph: 'Trend graph',
});

let shareOptions = { ...SHARE_DEFAULTS }; // the stored options over the defaults
let shareSavedTicks = null; // the boxes as the writer last ticked them, once stored
let shareRecordSig = null; // the record list's signature when it was built
let shareBadgeSig = null; // the badge list's, the same

function shareEl(id) {
  return document.getElementById(id);
}

function sharePasteKey() {
  return /Mac/i.test(navigator.platform || '') ? '\u2318V' : 'Ctrl+V';
}

function shareSay(text) {
  const line = shareEl('shareStatus');
  if (line) line.textContent = text;
}

// ---- what the card shows ----

function shareEditShare() {
  const ticks = (popupLoaded() && metricsHooks.editNumbers()) || null;
  if (!ticks) return { today: 0, book: 0 };
  const all = ticks.estimate ? ticks.estimate.goal : 0;
  return { today: tickShare(ticks.editedToday, all), book: ticks.bookPct };
}

function shareTrend(mode) {
  const ms = mode === 'write' ? metricsHooks.manuscript() : null;
  const map = ms && ms.history ? ms.history : popupLoaded() ? docValues.history : {};
  return { bars: trendDays(map, todayStr), days: Object.keys(map || {}).length };
}

function shareWriteSpec() {
  const total = totalAsNumber(shownTotal);
  let today = 0;
  let pct = 0;
  let streak = 0;
  let shownTotalWords = popupIsNum(total) ? total : 0;
  let goal = popupLoaded() ? docValues.dailyGoal : 1000;
  let totalGoal = popupLoaded() ? docValues.totalWordGoal : 80000;
  let overall = 0;
  if (popupLoaded() && popupIsNum(total)) {
    const m = popupWriteNumbers(total);
    const ms = metricsHooks.manuscript();
    today = m.wordsToday;
    pct = m.pct;
    shownTotalWords = m.total;
    goal = ms ? ms.dailyGoal : docValues.dailyGoal;
    totalGoal = m.totalGoal;
    overall = m.overallPct;
    streak = writeStreakShown(m, goalCardsScope()).result.streak;
  }
  return {
    type: 'progress', mode: 'write', header: `Writing \u00B7 ${longDateLabel(todayStr || localDateStr(), UI_LOCALE)}`,
    tiles: {
      daily: { label: 'Words today', value: fmtNum(today), sub: `${sharePctText(pct)} of ${fmtNum(Math.max(1, goal || 0))} goal` },
      total: { label: 'Total words', value: fmtNum(shownTotalWords), sub: `of ${fmtNum(Math.max(1, totalGoal || 0))}` },
      streak: { label: 'Writing streak', value: fmtNum(streak), sub: 'days in a row' },
    },
    progress: { label: 'Overall progress', pct: overall },
    trend: shareTrend('write'),
  };
}

function shareEditSpec() {
  const total = totalAsNumber(shownTotal);
  const words = popupIsNum(total) ? total : 0;
  const share = shareEditShare();
  const streak = popupLoaded() ? computeStreak(editStreakDays(docValues, todayStr), todayStr).streak : 0;
  const finalGoal = popupLoaded() ? docValues.finalGoal : 1000;
  return {
    type: 'progress', mode: 'edit', header: `Editing \u00B7 ${longDateLabel(todayStr || localDateStr(), UI_LOCALE)}`,
    tiles: {
      daily: { label: 'Edited today', value: sharePctText(share.today), sub: 'of all five passes' },
      total: { label: 'Total words', value: fmtNum(words), sub: `of ${fmtNum(Math.max(1, finalGoal || 0))} goal` },
      streak: { label: 'Editing streak', value: fmtNum(streak), sub: 'days in a row' },
    },
    progress: { label: 'Book edited', pct: share.book },
    trend: shareTrend('edit'),
  };
}

function shareRecordSpec(id) {
  const record = getRecordList().find((r) => r.id === id);
  if (!record) return { type: 'record', record: null, header: 'Personal record' };
  const date = record.date ? longDateLabel(record.date, UI_LOCALE) : '';
  return {
    type: 'record',
    record: { ...record, valueText: fmtNum(record.value), prevText: fmtNum(record.prev) },
    header: date ? `Personal record \u00B7 ${date}` : 'Personal record',
  };
}

function shareEarned() {
  return achState === null ? [] : badgeSections(achState.stats, achState.earned, achManuscripts).earned;
}

function shareBadgeSpec(id) {
  const earned = shareEarned();
  const badge = earned.find((b) => b.id === id);
  if (!badge) return { type: 'badge', badge: null, header: 'Badge' };
  const day = achState.earned[badge.id].date;
  const dateText = formatBadgeDate(day, UI_LOCALE);
  return {
    type: 'badge', badge, dateText, earned: earned.length, total: ALL_BADGES.length,
    header: dateText ? `Badge \u00B7 ${dateText}` : 'Badge',
  };
}

// The card the panel's choices describe.
function sharePanelSpec() {
  const type = shareEl('selShareCard').value;
  if (type === 'record') return shareRecordSpec(shareEl('selShareRecord').value);
  if (type === 'badge') return shareBadgeSpec(shareEl('selShareBadge').value);
  return currentMode === 'edit' ? shareEditSpec() : shareWriteSpec();
}

// ---- the panel's controls ----

function shareTicks() {
  return Object.fromEntries(SHARE_BOXES.map((box) => [box, shareEl('chkShare_' + box).checked]));
}

function shareSetTicks(ticks) {
  for (const box of SHARE_BOXES) shareEl('chkShare_' + box).checked = ticks[box] === true;
}

function shareStore() {
  const saved = shareSavedTicks || shareTicksFor(null, null, shareOptions);
  shareOptions = { ...saved, platform: shareOptions.platform };
  return chrome.storage.local.set({ [SHARE_OPTIONS_KEY]: shareOptions });
}

function shareFill(select, entries, keep) {
  select.replaceChildren(...entries.map(([value, text]) => {
    const option = document.createElement('option');
    option.value = value;
    option.textContent = text;
    return option;
  }));
  if (keep !== null && entries.some(([value]) => value === keep)) select.value = keep;
}

// The record and badge lists, rebuilt only when what they list changed.
function shareRebuildLists() {
  const records = getRecordList();
  const recordSig = JSON.stringify(records.map((r) => [r.id, r.value, r.beat]));
  const recordSelect = shareEl('selShareRecord');
  if (recordSig !== shareRecordSig) {
    shareRecordSig = recordSig;
    const kept = recordSelect.value || null;
    const first = records.find((r) => r.beat) || records[0];
    shareFill(recordSelect, records.map((r) => [r.id, `${r.beat ? '\u{1F3C6} ' : ''}${r.label}: ${fmtNum(r.value)}`]),
      kept !== null && records.some((r) => r.id === kept) ? kept : first ? first.id : null);
  }
  const badges = shareEarned();
  const badgeSig = badges.map((b) => b.id).join(' ');
  const badgeSelect = shareEl('selShareBadge');
  if (badgeSig !== shareBadgeSig) {
    shareBadgeSig = badgeSig;
    const kept = badgeSelect.value || null;
    shareFill(badgeSelect, badges.map((b) => [b.id, `${b.icon} ${b.name}`]), kept);
  }
  const cardSelect = shareEl('selShareCard');
  cardSelect.querySelector('option[value="record"]').disabled = records.length === 0;
  cardSelect.querySelector('option[value="badge"]').disabled = badges.length === 0;
  return { records: records.length, badges: badges.length };
}

function shareShowTypeOptions() {
  const type = shareEl('selShareCard').value;
  shareEl('shareRecordRow').hidden = type !== 'record';
  shareEl('shareBadgeRow').hidden = type !== 'badge';
  shareEl('shareInclude').hidden = type !== 'progress';
}

function shareLook() {
  return { colours: shareColours(), logo: shareLogoImage(refreshShareIfOpen), domain: makerSiteName() };
}

function shareDrawPreview() {
  const canvas = shareEl('shareCanvas');
  drawShareCard(canvas, sharePanelSpec(), shareTicks(), shareOptions.platform, shareLook());
  const width = sharePreviewWidth(shareOptions.platform);
  canvas.style.width = width === null ? '100%' : width + 'px';
}

function refreshShareIfOpen() {
  const panel = shareEl('sharePanel');
  if (!panel || !panel.classList.contains('open') || !shareEl('shareCanvas')) return;
  shareRebuildLists();
  shareDrawPreview();
}

// ---- opening ----

function openSharePanel({ type = 'progress', preset, recordId, badgeId } = {}) {
  if (!shareEl('shareCanvas')) return;
  viewsOpenPanel('sharePanel');
  shareSay('');
  const counts = shareRebuildLists();
  let kind = type;
  if ((kind === 'record' && counts.records === 0) || (kind === 'badge' && counts.badges === 0)) kind = 'progress';
  if (!['progress', 'record', 'badge'].includes(kind)) kind = 'progress';
  shareEl('selShareCard').value = kind;
  const pick = (select, id) => {
    if (id && Array.from(select.options).some((o) => o.value === id)) select.value = id;
  };
  pick(shareEl('selShareRecord'), recordId);
  pick(shareEl('selShareBadge'), badgeId);
  shareSetTicks(shareTicksFor(preset, shareSavedTicks, shareOptions));
  shareShowTypeOptions();
  shareDrawPreview();
}

// ---- the buttons ----

// The card drawn afresh, its spec and ticks, or null (said why) when nothing is chosen.
function shareReady() {
  const spec = sharePanelSpec();
  const ticks = shareTicks();
  if (!shareHasContent(spec, ticks)) {
    shareSay(SHARE_CHECK_TEXT);
    return null;
  }
  const canvas = shareEl('shareCanvas');
  drawShareCard(canvas, spec, ticks, shareOptions.platform, shareLook());
  return { canvas, spec, ticks };
}

// A promise of the card as PNG, started at once; encoding is slow, so it
// is only made when a button asks for it.
function sharePngOf(canvas) {
  return new Promise((resolve, reject) => {
    canvas.toBlob((blob) => (blob ? resolve(blob) : reject(new Error('no image'))), 'image/png');
  });
}

// Puts the picture on the clipboard. It must be called inside the click:
// the clipboard takes the promise of the PNG, so nothing is awaited first.
function shareCopyPng(png) {
  try {
    return navigator.clipboard.write([new ClipboardItem({ 'image/png': png })]).then(() => true, () => false);
  } catch (e) {
    return Promise.resolve(false);
  }
}

async function shareCopyImage() {
  const ready = shareReady();
  if (!ready) return;
  const png = sharePngOf(ready.canvas);
  png.catch(() => {});
  shareSay('');
  if (await shareCopyPng(png)) {
    shareSay('Image copied \u2013 paste it into a post or message.');
    noteShare();
  } else {
    shareSay('Couldn\u2019t copy the image here \u2013 use Download PNG instead.');
  }
}

// Saves the PNG through the Save dialog: true when saved.
async function shareSavePng(png, spec) {
  const name = shareFileName(spec.type, shareOptions.platform, localDateStr());
  try {
    return await downloadFile(name, png, 'image/png');
  } catch (e) {
    shareSay('Couldn\u2019t save it: ' + settingsErrorText(e));
    return false;
  }
}

// The card drawn and encoded: {canvas, spec, ticks, png}, or null (said why).
async function shareReadyPng() {
  const ready = shareReady();
  if (!ready) return null;
  shareSay('');
  const png = await sharePngOf(ready.canvas).catch(() => null);
  if (!png) {
    shareSay(SHARE_NO_IMAGE);
    return null;
  }
  return { ...ready, png };
}

async function shareDownload() {
  const ready = await shareReadyPng();
  if (!ready) return;
  const { png } = ready;
  if (await shareSavePng(png, ready.spec)) {
    shareSay('Image downloaded.');
    noteShare();
  }
}

async function shareCopyText() {
  const ready = shareReady();
  if (!ready) return;
  try {
    await navigator.clipboard.writeText(buildShareText(ready.spec, ready.ticks, makerSiteName()));
    shareSay('Text copied.');
    noteShare();
  } catch (e) {
    shareSay('Couldn\u2019t copy the text.');
  }
}

function shareSetPlatform(key) {
  shareOptions = { ...shareOptions, platform: sharePlatform(key).key };
  shareEl('selSharePlatform').value = shareOptions.platform;
  shareStore();
  shareDrawPreview();
}

async function shareToNetwork(networkId) {
  const network = shareNetwork(networkId);
  shareSetPlatform(network.platform);
  const ready = shareReady();
  if (!ready) return;
  shareSay('');
  const text = shareNetworkText(network.id, ready.spec, ready.ticks, makerSiteName());
  const png = sharePngOf(ready.canvas);
  png.catch(() => {});
  const copied = network.how === 'download' ? false : await shareCopyPng(png);
  const blob = await png.catch(() => null);
  if (!blob) {
    shareSay(SHARE_NO_IMAGE);
    return;
  }
  const saved = copied ? false : await shareSavePng(blob, ready.spec);
  chrome.runtime.sendMessage({ type: 'QUILMO_SHARE_OPEN', url: shareComposeUrl(network.id, text, siteUrl()) });
  if (!copied && !saved) return;
  shareSay(shareNetworkSaid(network, copied, sharePasteKey()));
  noteShare();
}

// "Share…": the system's share sheet, where it takes a PNG file.
async function shareToSheet() {
  const ready = await shareReadyPng();
  if (!ready) return;
  const { png } = ready;
  const file = new File([png], shareFileName(ready.spec.type, shareOptions.platform, localDateStr()), { type: 'image/png' });
  try {
    await navigator.share({ files: [file], text: buildShareText(ready.spec, ready.ticks, makerSiteName()) });
    shareSay('Shared.');
    noteShare();
  } catch (e) {
    if (e && e.name === 'AbortError') return;
    shareSay('Your browser\u2019s share sheet isn\u2019t available here \u2013 use one of the buttons below instead.');
  }
}

function shareSheetWorks() {
  try {
    const probe = new File([new Uint8Array(1)], 'card.png', { type: 'image/png' });
    return typeof navigator.share === 'function' && typeof navigator.canShare === 'function' && navigator.canShare({ files: [probe] });
  } catch (e) {
    return false;
  }
}

// ---- building the panel ----

function shareLabelled(text, control, id) {
  return panelEl('label', { className: 'share-field', id: id || '' }, [text + ' ', control]);
}

function shareBuildPanel(body) {
  const card = panelEl('select', { id: 'selShareCard' });
  shareFill(card, [['progress', 'Progress'], ['record', 'Personal record'], ['badge', 'Badge']], 'progress');
  const include = panelEl('fieldset', { className: 'share-include', id: 'shareInclude' }, [panelEl('legend', { textContent: 'Include' })]);
  for (const box of SHARE_BOXES) {
    const input = panelEl('input', { type: 'checkbox', id: 'chkShare_' + box });
    include.append(panelEl('label', { className: 'check-line' }, [input, ' ' + SHARE_BOX_LABELS[box]]));
  }
  const platform = panelEl('select', { id: 'selSharePlatform' });
  shareFill(platform, SHARE_PLATFORMS.map((p) => [p.key, `${p.label} \u00B7 ${p.width}\u00D7${p.height}`]), shareOptions.platform);
  const button = (id, text, title) => panelEl('button', { type: 'button', className: 'plain-btn', id, textContent: text, title: title || '' });
  const sheet = button('btnShareSheet', 'Share\u2026', 'Open your system\u2019s share sheet');
  sheet.hidden = !shareSheetWorks();
  const networks = panelEl('div', { className: 'share-networks', role: 'group' });
  networks.setAttribute('aria-label', 'Share to');
  for (const n of SHARE_NETWORKS) {
    const b = button('btnShareTo_' + n.id, n.name);
    b.dataset.network = n.id;
    networks.append(b);
  }
  body.replaceChildren(
    shareLabelled('Card', card),
    shareLabelled('Record', panelEl('select', { id: 'selShareRecord' }), 'shareRecordRow'),
    shareLabelled('Badge', panelEl('select', { id: 'selShareBadge' }), 'shareBadgeRow'),
    include,
    shareLabelled('Size', platform),
    panelEl('div', { className: 'share-preview' }, [panelEl('canvas', { id: 'shareCanvas', className: 'share-canvas' })]),
    panelEl('div', { className: 'share-buttons' }, [
      button('btnShareCopyImage', 'Copy Image'), button('btnShareDownload', 'Download PNG'), button('btnShareCopyText', 'Copy as Text'),
    ]),
    panelEl('p', { className: 'status-line', id: 'shareStatus', role: 'status' }),
    panelEl('h3', { className: 'settings-heading', textContent: 'Share to' }),
    sheet,
    networks,
  );
}

function shareWire() {
  const run = (fn) => () => fn().catch((e) => console.error(e));
  shareEl('btnShareCopyImage').addEventListener('click', run(shareCopyImage));
  shareEl('btnShareDownload').addEventListener('click', run(shareDownload));
  shareEl('btnShareCopyText').addEventListener('click', run(shareCopyText));
  shareEl('btnShareSheet').addEventListener('click', run(shareToSheet));
  for (const n of SHARE_NETWORKS) shareEl('btnShareTo_' + n.id).addEventListener('click', run(() => shareToNetwork(n.id)));
  shareEl('selSharePlatform').addEventListener('change', (e) => shareSetPlatform(e.target.value));
  shareEl('shareInclude').addEventListener('change', () => {
    shareSavedTicks = shareTicks();
    shareStore();
    shareDrawPreview();
  });
  shareEl('selShareCard').addEventListener('change', () => {
    shareShowTypeOptions();
    shareDrawPreview();
  });
  shareEl('selShareRecord').addEventListener('change', shareDrawPreview);
  shareEl('selShareBadge').addEventListener('change', shareDrawPreview);
  // One listener for every share link and icon of the page.
  document.addEventListener('click', (event) => {
    const target = event.target instanceof Element ? event.target : null;
    const record = target && target.closest('[data-share-record]');
    if (record) return openSharePanel({ type: 'record', recordId: record.dataset.shareRecord });
    const badge = target && target.closest('[data-share-badge]');
    if (badge) return openSharePanel({ type: 'badge', badgeId: badge.dataset.shareBadge });
    const progress = target && target.closest('[data-share]');
    if (progress) openSharePanel({ type: 'progress', preset: progress.dataset.share });
    return undefined;
  });
}

function shareStart(got) {
  const body = document.querySelector('#sharePanel .panel-body');
  if (!body) return;
  const stored = got ? got[SHARE_OPTIONS_KEY] : undefined;
  shareOptions = shareOptionsFrom(stored);
  shareSavedTicks = stored && typeof stored === 'object' ? shareTicksFor(null, shareOptions, shareOptions) : null;
  shareBuildPanel(body);
  shareSetTicks(shareOptions);
  shareShowTypeOptions();
  shareWire();
}
