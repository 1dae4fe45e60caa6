'use strict';
// The badges as the panel keeps and shows them: the stored `achievements`
// (loaded once, changed one step at a time, saved 300 ms after the last
// change), the calls every feature makes to its counters, the badge banner,
// the "new" mark on the menu's Achievements and the Achievements panel; and
// the version line at the foot of Settings.

const ACHIEVEMENTS_KEY = 'achievements';
const DEVICE_ID_KEY = 'deviceId';
const FOCUS_LONGEST_KEY = 'focusLongestMin';
const ACH_SAVE_MS = 300;
const ACH_IN_PROGRESS_SHOWN = 8;

let achState = null; // {stats, earned} once loaded
let achQueue = []; // changes asked for before the load, run in order after it
let achSaveTimer = 0;
let achDeviceId = ''; // this computer's id for the counters each device adds to
let achManuscripts = new Map(); // docKey -> manuscript id
let achSyncedAt; // the syncedAt of the achievements last taken in
let achBannerShown = ''; // the unseen badges the banner shows
let achShowAll = false; // "Show all in progress" is open

// ---- one step for every change ----

function achSaveNow() {
  clearTimeout(achSaveTimer);
  achSaveTimer = 0;
  if (achState === null) return Promise.resolve();
  return chrome.storage.local.set({ [ACHIEVEMENTS_KEY]: { stats: achState.stats, earned: achState.earned } });
}

function achSave(atOnce) {
  clearTimeout(achSaveTimer);
  if (atOnce) {
    achSaveNow();
    return;
  }
  achSaveTimer = setTimeout(achSaveNow, ACH_SAVE_MS);
}

// change: stats -> new stats. Before the load the change waits its turn.
function achChange(change, atOnce) {
  if (achState === null) {
    achQueue.push([change, atOnce]);
    return;
  }
  const before = JSON.stringify(achState.stats);
  achState = { ...achState, stats: change(achState.stats) };
  if (JSON.stringify(achState.stats) !== before) achSave(atOnce);
  evaluateAchievements();
}

function achToday() {
  return todayStr || localDateStr();
}

// ---- what the features call ----

function noteWritingStats(wordsToday, total, dayPct, overallPct, streakShown, netToday) {
  if (!currentDocKey) return;
  const docKey = currentDocKey;
  const now = Date.now();
  achChange((stats) => noteWritingStatsIn(stats, {
    docKey, wordsToday, total, dayPct, overallPct, streak: streakShown, net: netToday, today: achToday(), now,
  }, achManuscripts));
}

function noteEditStats(editStreak) {
  achChange((stats) => noteMaxStatIn(stats, 'maxEditStreak', editStreak));
}

function noteEditSaved() {
  achChange((stats) => noteEditSavedIn(stats, achToday()));
}

function noteSprintFinished(words, stoppedEarly) {
  achChange((stats) => {
    const s = stoppedEarly ? stats : addCountIn(stats, 'sprintsCompleted', 1, achDeviceId);
    return noteMaxStatIn(s, 'bestSprintWords', words);
  });
}

function noteCount(counter, n) {
  if (!ADDED_COUNTERS.includes(counter)) return;
  achChange((stats) => addCountIn(stats, counter, n, achDeviceId), counter === 'focusSessions');
}

function noteFocusSession() {
  noteCount('focusSessions', 1);
}

function noteProAnalysis() {
  noteCount('proAnalyses', 1);
}

function noteShare() {
  noteCount('shares', 1);
}

function noteMaxStat(counter, value) {
  achChange((stats) => noteMaxStatIn(stats, counter, value));
}

// Earns what is reached and redraws the banner, the menu mark and the panel.
function evaluateAchievements() {
  if (achState === null) return;
  const stats = foldRecordsIn(achState.stats, popupLoaded() ? docValues.records : {});
  const { earned, newly } = earnBadges(stats, achState.earned, achToday(), achManuscripts);
  const changed = newly.length > 0 || JSON.stringify(stats) !== JSON.stringify(achState.stats);
  achState = { stats, earned };
  if (changed) achSave(false);
  if (newly.length > 0) {
    showConfetti();
    // A high point may ask for a rating.
    if (typeof renderMoment === 'function') renderMoment();
  }
  drawBadgeBanner();
  if (document.getElementById('achievementsPanel')?.classList.contains('open')) drawAchievementsPanel();
}

// ---- seen and unseen ----

function markBadgesSeen() {
  if (achState === null) return;
  const earned = { ...achState.earned };
  let changed = false;
  for (const id of Object.keys(earned)) {
    if (earned[id] && earned[id].seen !== true) {
      earned[id] = { ...earned[id], seen: true };
      changed = true;
    }
  }
  if (!changed) return;
  achState = { ...achState, earned };
  achSave(true);
  drawBadgeBanner();
}

function openAchievements() {
  viewsOpenPanel('achievementsPanel');
  // Drawn first, so the NEW tags show; then everything counts as seen.
  drawAchievementsPanel();
  markBadgesSeen();
}

// ---- the banner and the menu's mark ----

function drawBadgeBanner() {
  const unseen = achState === null ? [] : unseenBadges(achState.earned);
  const item = document.getElementById('btnAchievements');
  if (item) item.classList.toggle('has-new', unseen.length > 0);
  markMenuNew();
  const banner = document.getElementById('achievementBanner');
  if (!banner) return;
  const shown = unseen.map((b) => b.id).join(' ');
  if (shown === achBannerShown) return;
  achBannerShown = shown;
  const words = badgeBannerText(unseen);
  if (!words) {
    hideBanner(banner);
    return;
  }
  const buttons = [];
  const share = words.one && shareCardReady();
  if (share) {
    const badgeId = words.one.id;
    buttons.push(panelButton('main-btn', 'Share it', () => {
      markBadgesSeen();
      openSharePanel({ type: 'badge', badgeId });
    }));
  }
  buttons.push(panelButton(share ? 'plain-btn' : 'main-btn', 'View badges', openAchievements));
  buttons.push(panelButton('plain-btn', 'Dismiss', markBadgesSeen));
  showBanner(banner, { title: words.title, lines: [{ text: words.line }] }, buttons);
}

// ---- the Achievements panel ----

function achBar(share) {
  const bar = document.createElement('div');
  bar.className = 'badge-bar';
  const fill = document.createElement('div');
  fill.className = 'badge-bar-fill';
  fill.style.width = `${Math.round(Math.max(0, Math.min(1, share)) * 100)}%`;
  bar.append(fill);
  return bar;
}

function achCard(badge) {
  const entry = achState.earned[badge.id];
  const card = document.createElement('div');
  card.className = 'badge-card' + (entry ? ' earned' : '');
  card.dataset.badge = badge.id;
  const icon = document.createElement('span');
  icon.className = 'badge-icon';
  icon.setAttribute('aria-hidden', 'true');
  icon.textContent = badge.icon;
  const text = document.createElement('div');
  text.className = 'badge-text';
  const name = document.createElement('div');
  name.className = 'badge-name';
  name.textContent = badge.name;
  if (entry && entry.seen !== true) {
    const tag = document.createElement('span');
    tag.className = 'badge-new';
    tag.textContent = 'NEW';
    name.append(' ', tag);
  }
  const desc = document.createElement('div');
  desc.className = 'badge-desc';
  desc.textContent = badge.desc;
  text.append(name, desc);
  const foot = document.createElement('div');
  foot.className = 'badge-foot';
  if (entry) {
    foot.textContent = `Earned ${formatBadgeDate(entry.date, UI_LOCALE)}`.trim();
    if (shareCardReady()) {
      foot.append(' ', panelButton('link-btn', 'Share', () => openSharePanel({ type: 'badge', badgeId: badge.id })));
    }
  } else {
    const p = badgeProgress(achState.stats, badge, achManuscripts);
    text.append(achBar(p.share));
    foot.textContent = `${fmtNum(p.value)} / ${fmtNum(p.target)}`;
  }
  text.append(foot);
  card.append(icon, text);
  return card;
}

function achSection(title, badges) {
  const section = document.createElement('section');
  section.className = 'badge-section';
  const heading = document.createElement('h3');
  heading.className = 'settings-heading';
  heading.textContent = title;
  section.append(heading, ...badges.map(achCard));
  return section;
}

function drawAchievementsPanel() {
  const body = document.querySelector('#achievementsPanel .panel-body');
  if (!body || achState === null) return;
  const sections = badgeSections(achState.stats, achState.earned, achManuscripts);
  const count = document.createElement('p');
  count.className = 'badge-count';
  count.textContent = `${sections.earned.length} of ${ALL_BADGES.length} badges earned`;
  const parts = [count, achBar(sections.earned.length / ALL_BADGES.length)];
  if (sections.earned.length > 0) parts.push(achSection('Earned', sections.earned));
  if (sections.writing.length > 0) {
    const shown = achShowAll ? sections.writing : sections.writing.slice(0, ACH_IN_PROGRESS_SHOWN);
    const keep = achSection('Keep going', shown);
    if (sections.writing.length > ACH_IN_PROGRESS_SHOWN) {
      keep.append(panelButton('link-btn badge-more', achShowAll ? 'Show fewer' : `Show all ${sections.writing.length} in progress`, () => {
        achShowAll = !achShowAll;
        drawAchievementsPanel();
      }));
    }
    parts.push(keep);
  }
  if (sections.feature.length > 0) parts.push(achSection('Try the tools', sections.feature));
  body.replaceChildren(...parts);
}

// ---- the version line in Settings ----

// The maker's review page (a setting), with where it was opened from.
function reviewAddress(from) {
  const page = siteSetting('reviewUrl');
  return page ? siteWithQuery(page, from) : sitePageUrl('review/', { from });
}

// The maker's site as the texts name it (a setting; its host by default).
function makerSiteName() {
  return siteSetting('siteName') || new URL(siteUrl()).host;
}

function drawVersionLine() {
  const version = document.getElementById('versionLine');
  const number = typeof __quilmoAppVersion === 'string' ? __quilmoAppVersion : '';
  if (version) {
    version.textContent = `Quillbrook ${number}`;
    // Only a released version's number is shown (it is also where the test rules' switch hides).
    version.hidden = !/^\d+\.\d+/.test(number);
  }
  const link = document.getElementById('reviewLink');
  if (link) {
    link.href = reviewAddress('settings');
    link.textContent = `Write a review on ${makerSiteName()}`;
  }
}

// ---- start ----

function achTakeStored(stored) {
  const a = stored && typeof stored === 'object' && !Array.isArray(stored) ? stored : {};
  const earned = {};
  for (const [id, e] of Object.entries(achMap(a.earned))) {
    if (id !== '__proto__' && e && typeof e === 'object') earned[id] = { date: e.date, seen: e.seen === true };
  }
  achSyncedAt = a.syncedAt;
  return { stats: achStatsFrom(a.stats), earned };
}

function achNoteManuscripts(list) {
  achManuscripts = achManuscriptOf(list);
  const count = Array.isArray(list) ? list.filter((m) => m && typeof m.id === 'string' && Array.isArray(m.docKeys)).length : 0;
  if (count > 0) noteMaxStat('maxManuscripts', count);
}

function deviceIdFrom(stored) {
  if (typeof stored === 'string' && /^[0-9a-f]{8}$/.test(stored)) return { id: stored, made: false };
  return { id: crypto.randomUUID().replace(/-/g, '').slice(0, 8), made: true };
}

function achOnStorageChanged(changes, area) {
  if (area !== 'local') return;
  if (changes.manuscripts) achNoteManuscripts(changes.manuscripts.newValue);
  if (changes[FOCUS_LONGEST_KEY]) noteMaxStat('longestFocus', changes[FOCUS_LONGEST_KEY].newValue);
  const synced = changes[ACHIEVEMENTS_KEY] ? changes[ACHIEVEMENTS_KEY].newValue : undefined;
  if (achState !== null && synced && typeof synced === 'object' && synced.syncedAt !== undefined && synced.syncedAt !== achSyncedAt) {
    // Merged from another computer: taken whole, then earned against again.
    achState = achTakeStored(synced);
    achBannerShown = null;
    evaluateAchievements();
  }
}

async function achievementsStart() {
  chrome.storage.onChanged.addListener(achOnStorageChanged);
  document.getElementById('btnAchievements')?.addEventListener('click', openAchievements);
  drawVersionLine();
  const got = (await chrome.storage.local.get([ACHIEVEMENTS_KEY, DEVICE_ID_KEY, 'manuscripts', FOCUS_LONGEST_KEY])) || {};
  const device = deviceIdFrom(got[DEVICE_ID_KEY]);
  achDeviceId = device.id;
  if (device.made) chrome.storage.local.set({ [DEVICE_ID_KEY]: achDeviceId });
  let loaded = achTakeStored(got[ACHIEVEMENTS_KEY]);
  const rebuild = achNum(loaded.stats.streakFix) < 1;
  if (rebuild) {
    const all = (await chrome.storage.local.get(null)) || {};
    const docs = Object.keys(all).filter((k) => k.startsWith('tabState_')).map((k) => all[k]);
    loaded = rebuildStreaksIn(loaded.stats, loaded.earned, docs, achToday());
  }
  achState = loaded;
  if (rebuild) await achSaveNow();
  const queued = achQueue;
  achQueue = [];
  achNoteManuscripts(got.manuscripts);
  if (typeof got[FOCUS_LONGEST_KEY] === 'number') noteMaxStat('longestFocus', got[FOCUS_LONGEST_KEY]);
  for (const [change, atOnce] of queued) achChange(change, atOnce);
  evaluateAchievements();
}
