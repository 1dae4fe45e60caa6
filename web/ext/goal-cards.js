'use strict';
// The streak card and the completion-estimate card, drawn from the numbers
// Today's card has just shown; and the one place those numbers go on to the
// cards that follow them.

// Draws text pieces ({text, bold, dim, br}) into an element, as text only.
function drawPieces(el, pieces) {
  if (!el) return;
  el.replaceChildren();
  for (const piece of Array.isArray(pieces) ? pieces : []) {
    if (piece.br) {
      el.append(document.createElement('br'));
      continue;
    }
    let node = document.createTextNode(piece.text);
    if (piece.bold) {
      const strong = document.createElement('strong');
      strong.append(node);
      node = strong;
    }
    if (piece.dim) {
      const span = document.createElement('span');
      span.className = 'dim';
      span.append(node);
      node = span;
    }
    el.append(node);
  }
}

// ---- which days the streak counts ----

// The day maps and documents the shown numbers stand for: the manuscript's
// when the document is in one, else the document's own.
function goalCardsScope() {
  const ms = currentMode === 'write' ? metricsHooks.manuscript() : null;
  if (ms) {
    return {
      docKeys: Array.isArray(ms.docKeys) ? ms.docKeys : [currentDocKey],
      writeDays: ms.activity && typeof ms.activity === 'object' ? ms.activity : {},
      history: ms.history && typeof ms.history === 'object' ? ms.history : {},
      manuscript: ms,
    };
  }
  return { docKeys: [currentDocKey], writeDays: docValues.writeActivityHistory, history: docValues.history, manuscript: null };
}

// The writing streak shown on the Write tab: writing days, or with the strict
// streak the days the daily goal was met; today joins once it counts.
function writeStreakShown(numbers, scope) {
  const strict = timeGoalSetting().strict;
  const days = strict ? { ...goalDaysFor(timeGoalDays(), scope.docKeys) } : { ...scope.writeDays };
  if (strict ? numbers.met : numbers.wordsToday > 0) days[todayStr] = true;
  return { strict, result: computeStreak(days, todayStr) };
}

// ---- drawing ----

function drawStreakCard(result, activity, strict) {
  drawPieces(document.getElementById('streakLine'), renderStreak(result, activity));
  const tip = document.querySelector('#infoTip5 .info-tooltip-text');
  if (!tip) return;
  const first = tip.firstChild;
  if (first && first.nodeType === 3) {
    // The tooltip's first sentence follows the strict-streak setting; the rest stays.
    const rest = first.textContent.replace(/^Counts the days in a row [^.]*\./, '');
    first.textContent = streakExplanation(strict) + rest;
  }
}

function drawEstimateCard(pieces) {
  drawPieces(document.getElementById('estimateText'), pieces);
}

function goalCardsWrite(numbers) {
  const scope = goalCardsScope();
  const shown = writeStreakShown(numbers, scope);
  drawStreakCard(shown.result, shown.strict ? 'meeting your daily goal' : 'writing', shown.strict);
  const total = popupIsNum(numbers.total) ? numbers.total : 0;
  const goal = Math.max(1, numbers.totalGoal);
  const estimate = estimateCompletion(scope.history, total, goal, todayStr);
  const pieces = renderEstimate(estimate, {
    paceLabel: 'words/day', goalReachedLabel: 'You\u2019ve already reached your total word count goal!',
  }, '\u{1F389}', UI_LOCALE);
  // The due date and writing days are the stored manuscript's own; its summary carries neither.
  const due = scope.manuscript ? renderDueDateNote(metricsHooks.manuscriptStored(), total, goal, todayStr, UI_LOCALE) : null;
  drawEstimateCard(due ? [...pieces, ...due] : pieces);
  noteMomentContext({
    wordsToday: numbers.wordsToday,
    goal: Math.max(1, (scope.manuscript ? scope.manuscript.dailyGoal : docValues.dailyGoal) || 1000),
    streak: shown.result.streak,
    goalMet: numbers.met,
    minutes: numbers.time ? numbers.time.minutes : 0,
  });
  return { scope, streak: shown.result };
}

function goalCardsEdit(numbers) {
  const result = computeStreak(editStreakDays(docValues, todayStr), todayStr);
  drawStreakCard(result, 'editing', false);
  // The ticks give the edited words by day, the words ticked so far and all there are to tick.
  const ticks = numbers.estimate || { days: {}, current: 0, goal: 1 };
  const estimate = estimateCompletion(ticks.days, ticks.current, Math.max(1, ticks.goal), todayStr);
  drawEstimateCard(renderEstimate(estimate, {
    paceLabel: 'edited words/day', goalReachedLabel: 'Every pass is ticked on the whole book!',
  }, '\u{1F389}', UI_LOCALE));
  return { streak: result };
}

// After Today's card: the cards drawn from its numbers, in order.
function progressCardsDrawn(numbers) {
  drawTimeControls();
  renderRevisedLine();
  if (!popupLoaded()) return;
  if (numbers.mode === 'edit') {
    const edit = goalCardsEdit(numbers);
    recordsFromEdit(edit.streak.streak);
    noteEditStats(edit.streak.streak);
  } else {
    const write = goalCardsWrite(numbers);
    if (numbers.met) panelGoalMet(currentDocKey);
    // Records and the badge counters take the document's own words, in a manuscript too.
    const own = numbers.own || numbers;
    recordsFromWrite(own.wordsToday);
    noteWritingStats(own.wordsToday, numbers.total, numbers.met ? Math.max(100, numbers.pct) : numbers.pct,
      numbers.overallPct, write.streak.streak, goalCardsNetToday());
  }
  renderPersonalRecords();
  renderMoment();
  if (typeof refreshShareIfOpen === 'function') refreshShareIfOpen();
}

// The document's words since today's start, less words held from a jump; may be below 0.
function goalCardsNetToday() {
  const total = totalAsNumber(shownTotal);
  if (!popupIsNum(total)) return 0;
  const start = writeStart && writeStart.date === todayStr ? writeStart.value : total;
  return total - start - heldWords({ jumps: docValues.jumps }, todayStr);
}

// ---- start ----

// Wires the goal, streak and progress cards; resolves once their stored
// settings are read.
async function progressCardsStart() {
  docLoadHooks.noteEditingDays = () => {
    if (docValues) docValues.editActivityHistory = noteEditDays(docValues, todayStr);
  };
  metricsHooks.drawn = progressCardsDrawn;
  goalBoxesStart();
  await Promise.all([writingTimeStart(), recordsStart(), achievementsStart(), momentsStart()]);
}
