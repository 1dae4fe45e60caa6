'use strict';
// The moment banner above the cards: one at a time, each shown until it is
// closed (the day's goal, the Edit tab's introduction, a reminder offer, a
// rating request, a chapter finished), once no record or badge banner waits
// before it. Closing one is remembered on this computer in `momentsSeen`.

const MOMENTS_KEY = 'momentsSeen';
const REMINDERS_KEY = 'writingReminders';

// Pass 1 of the checks (the shape of the book) on the whole book, the checks card in view.
function momentStartWithStructure() {
  proseView = cleanProseView({ ...proseView, pass: 1 });
  setProseScope();
  const card = document.getElementById('proseAnalysisBox');
  if (card) card.scrollIntoView({ block: 'start' });
}

// Where moments learn what other cards know; each answers "none known" until that card exists.
const momentHooks = {
  todaySlips() { return null; }, // today's slips as [{text}], [] when none were found; null while unknown
  chapters() { return null; }, // Bird's Eye's chapters as [{label, words}]; null while unknown
  startWithStructure: typeof setProseScope === 'function' ? momentStartWithStructure : null, // once the checks are on the page
  showSlips: null, // scrolls to the slips card
  openChapter: null, // (label) opens the Edit tab on that chapter in the grid
};

let momentsSeen = null; // moment id (or "chapters:<docKey>") -> the day closed (or a count), once read
let momentContext = null; // {wordsToday, goal, streak, goalMet, minutes} from the Write tab
let momentReminders = []; // the stored writing reminders
let momentRemindSet = null; // the time of a reminder just added from the banner
let momentGoalShownOn = ''; // the day a goal moment was shown
let momentChapter = null; // {docKey, moment, count}: a chapter moment shown until closed
let momentShown = ''; // what the banner shows

function momentsSaveSeen() {
  return chrome.storage.local.set({ [MOMENTS_KEY]: momentsSeen });
}

function momentRemember(key, value) {
  momentsSeen = momentsSeenWith(momentsSeen, key, value);
  momentsSaveSeen();
}

// "HH:MM" as the computer's clock shows a time.
function momentClockText(time) {
  const [h, m] = time.split(':').map(Number);
  try {
    return new Intl.DateTimeFormat(globalThis.__quilmoLocale || undefined, { hour: 'numeric', minute: '2-digit' })
      .format(new Date(2000, 0, 1, h, m));
  } catch (e) {
    return time;
  }
}

// The reminder time offered, as stored and as shown.
function momentReminderTime(now) {
  const time = quarterHourOf(now);
  return { time, shown: momentClockText(time) };
}

// A chapter just finished, from Bird's Eye's chapters; the count is remembered
// at once when there is no moment, and when the moment is closed otherwise.
function momentChapterNow() {
  if (momentChapter && momentChapter.docKey === currentDocKey) return momentChapter.moment;
  const chapters = momentHooks.chapters();
  if (!Array.isArray(chapters)) return null;
  const key = `chapters:${currentDocKey}`;
  const remembered = Object.hasOwn(momentsSeen, key) ? momentsSeen[key] : undefined;
  const found = chapterMoment(chapters, remembered, currentDocKey, UI_LOCALE);
  if (found.moment) {
    momentChapter = { docKey: currentDocKey, moment: found.moment, count: found.count };
    return found.moment;
  }
  if (remembered !== found.count) momentRemember(key, found.count);
  return null;
}

function momentNow() {
  const ctx = momentContext || { wordsToday: 0, goal: 1, streak: 0, goalMet: false, minutes: 0 };
  const reminder = momentReminderTime(new Date());
  const stats = typeof achState !== 'undefined' && achState ? achState : { stats: {}, earned: {} };
  return chooseMoment({
    ...ctx,
    tab: currentMode === 'edit' ? 'edit' : 'write',
    docKey: currentDocKey,
    today: todayStr,
    seen: momentsSeen,
    slips: momentHooks.todaySlips(),
    share: shareCardReady(),
    remindSet: momentRemindSet,
    reminders: momentReminders.length,
    reminderTime: reminder.time,
    reminderShown: reminder.shown,
    earned: stats.earned,
    writeDays: Object.keys(stats.stats.writeDays || {}).length,
    goalShownToday: momentGoalShownOn === todayStr || Object.keys(momentsSeen).some((k) => k.startsWith('goal:') && momentsSeen[k] === todayStr),
    chapter: currentMode === 'edit' ? null : momentChapterNow(),
    structure: typeof momentHooks.startWithStructure === 'function',
    siteName: makerSiteName(),
    reviewAddress: reviewAddress('rate'),
    locale: UI_LOCALE,
  });
}

// ---- what the banner's buttons do ----

function momentAddReminder(time) {
  const reminders = reminderAdded(momentReminders, time, makeReminderId());
  if (reminders === null) return;
  momentReminders = reminders;
  chrome.storage.local.set({ [REMINDERS_KEY]: reminders });
  momentRemindSet = momentClockText(time);
}

function momentAct(moment, action, argument) {
  switch (action) {
    case 'share': openSharePanel({ type: 'progress' }); break;
    case 'slips': if (momentHooks.showSlips) momentHooks.showSlips(); break;
    case 'structure': if (momentHooks.startWithStructure) momentHooks.startWithStructure(); break;
    case 'chapter': if (momentHooks.openChapter) momentHooks.openChapter(argument); break;
    case 'remind': momentAddReminder(argument); break;
    default: break;
  }
}

// Any button or link marks the moment seen and hides it, then does its part.
function momentClosed(moment, action, argument) {
  momentRemember(moment.id, todayStr);
  if (moment.id === 'remindSet') momentRemindSet = null;
  if (momentChapter && momentChapter.moment.id === moment.id) {
    momentRemember(`chapters:${momentChapter.docKey}`, momentChapter.count);
    momentChapter = null;
  }
  momentShown = '';
  hideBanner(document.getElementById('momentBox'));
  momentAct(moment, action, argument);
  renderMoment();
}

function drawMoment(moment) {
  const box = document.getElementById('momentBox');
  if (!box) return;
  const shown = moment ? JSON.stringify([moment.id, moment.title, moment.body, moment.link, moment.actions]) : '';
  if (shown === momentShown) return;
  momentShown = shown;
  if (!moment) {
    hideBanner(box);
    return;
  }
  if (moment.id.startsWith('goal:')) momentGoalShownOn = todayStr;
  const close = panelButton('moment-close', '\u00D7', () => momentClosed(moment, 'close'), 'Close');
  const title = document.createElement('strong');
  title.className = 'moment-title';
  title.textContent = moment.title;
  const parts = [close, title];
  if (moment.body) {
    const body = document.createElement('p');
    body.className = 'moment-body';
    body.textContent = moment.body;
    parts.push(body);
  }
  const buttons = document.createElement('div');
  buttons.className = 'banner-buttons';
  if (moment.link) {
    const link = document.createElement('a');
    link.className = 'main-btn moment-link';
    link.textContent = moment.link[0];
    link.href = moment.link[1];
    link.target = '_blank';
    link.rel = 'noopener';
    link.addEventListener('click', () => momentClosed(moment, 'link'));
    buttons.append(link);
  }
  moment.actions.forEach(([label, action, argument], i) => {
    buttons.append(panelButton(i === 0 && !moment.link ? 'main-btn' : 'plain-btn', label,
      () => momentClosed(moment, action, argument)));
  });
  if (buttons.childNodes.length > 0) parts.push(buttons);
  fillBanner(box, parts);
}

function renderMoment() {
  if (momentsSeen === null || !currentDocKey || !popupLoaded()) {
    drawMoment(null);
    return;
  }
  drawMoment(momentNow());
}

// The Write tab's numbers, for the goal moment.
function noteMomentContext(context) {
  momentContext = context;
}

async function momentsStart() {
  chrome.storage.onChanged.addListener((changes, area) => {
    if (area !== 'local') return;
    if (changes[REMINDERS_KEY]) momentReminders = Array.isArray(changes[REMINDERS_KEY].newValue) ? changes[REMINDERS_KEY].newValue : [];
  });
  const got = (await chrome.storage.local.get([MOMENTS_KEY, REMINDERS_KEY])) || {};
  const seen = got[MOMENTS_KEY];
  momentsSeen = seen && typeof seen === 'object' && !Array.isArray(seen) ? seen : {};
  momentReminders = Array.isArray(got[REMINDERS_KEY]) ? got[REMINDERS_KEY] : [];
}
