'use strict';
// Four story structures with their beats placed as shares of a book, and the
// report of where the writer's marked scenes fall against them.

// How far past its place a beat may come before "not marked yet" is said.
let STRUCTURE_MARGIN = 0.05;

const STRUCTURES = Object.freeze([
  {
    id: 'threeActs', name: 'Three acts', pages: 120,
    source: 'From the three-act screenplay paradigm: a 120-page script with its acts at pages 1\u201330, 30\u201390 and '
      + '90\u2013120 and the midpoint near page 60.',
    beats: [
      { id: 'pp1', name: 'End of Act 1 (Plot Point 1)', from: 30 },
      { id: 'mid', name: 'Midpoint', from: 60 },
      { id: 'pp2', name: 'End of Act 2 (Plot Point 2)', from: 90 },
    ],
  },
  {
    id: 'saveTheCat', name: 'Save the Cat', pages: 110,
    source: 'From the Save the Cat beat sheet: 15 beats placed on the pages of a 110-page script.',
    beats: [
      { id: 'opening', name: 'Opening Image', from: 1 },
      { id: 'theme', name: 'Theme Stated', from: 5 },
      { id: 'setup', name: 'Set-Up', from: 1, to: 10 },
      { id: 'catalyst', name: 'Catalyst', from: 12 },
      { id: 'debate', name: 'Debate', from: 12, to: 25 },
      { id: 'two', name: 'Break into Two', from: 25 },
      { id: 'bstory', name: 'B Story', from: 30 },
      { id: 'fun', name: 'Fun and Games', from: 30, to: 55 },
      { id: 'mid', name: 'Midpoint', from: 55 },
      { id: 'badguys', name: 'Bad Guys Close In', from: 55, to: 75 },
      { id: 'lost', name: 'All Is Lost', from: 75 },
      { id: 'dark', name: 'Dark Night of the Soul', from: 75, to: 85 },
      { id: 'three', name: 'Break into Three', from: 85 },
      { id: 'finale', name: 'Finale', from: 85, to: 110 },
      { id: 'final', name: 'Final Image', from: 110 },
    ],
  },
  {
    id: 'heroJourney', name: 'The Hero\u2019s Journey', pages: 120,
    source: 'From the hero\u2019s journey of myth: twelve stages in three acts, which that source gives no pages for, so '
      + 'each is placed across its act with the three-act lengths (the first quarter, the middle half, the last quarter).',
    beats: [
      { id: 'hjOrdinary', name: 'The Ordinary World', from: 1 },
      { id: 'hjCall', name: 'Call to Adventure', from: 1, to: 30 },
      { id: 'hjRefusal', name: 'Refusal of the Call', from: 1, to: 30 },
      { id: 'hjMentor', name: 'Meeting with the Mentor', from: 1, to: 30 },
      { id: 'hjThreshold', name: 'Crossing the First Threshold', from: 30 },
      { id: 'hjTests', name: 'Tests, Allies, Enemies', from: 30, to: 60 },
      { id: 'hjApproach', name: 'Approach to the Inmost Cave', from: 30, to: 60 },
      { id: 'hjOrdeal', name: 'The Ordeal', from: 60 },
      { id: 'hjReward', name: 'Reward', from: 60, to: 90 },
      { id: 'hjRoadBack', name: 'The Road Back', from: 90 },
      { id: 'hjResurrection', name: 'Resurrection', from: 90, to: 120 },
      { id: 'hjReturn', name: 'Return with the Elixir', from: 120 },
    ],
  },
  {
    id: 'storyCircle', name: 'Story Circle', pages: 8,
    source: 'From the story circle: eight steps around a circle, each read as an eighth of the story.',
    beats: [
      { id: 'scYou', name: 'You (in their comfort zone)', from: 0 },
      { id: 'scNeed', name: 'Need (they want something)', from: 0, to: 2 },
      { id: 'scGo', name: 'Go (somewhere unfamiliar)', from: 2 },
      { id: 'scSearch', name: 'Search (they adapt)', from: 2, to: 4 },
      { id: 'scFind', name: 'Find (they get what they wanted)', from: 4 },
      { id: 'scTake', name: 'Take (they pay a heavy price)', from: 4, to: 6 },
      { id: 'scReturn', name: 'Return (to the familiar)', from: 6 },
      { id: 'scChange', name: 'Change (they have changed)', from: 6, to: 8 },
    ],
  },
].map((s) => Object.freeze({ ...s, beats: Object.freeze(s.beats.map((b) => Object.freeze(b))) })));

// A beat's place as shares of the book: {from, to, at}.
function beatPlace(structure, beat) {
  const from = beat.from / structure.pages;
  const to = (beat.to === undefined ? beat.from : beat.to) / structure.pages;
  return { from, to, at: (from + to) / 2 };
}

// "50%", or "68–77%" when the two ends round apart.
function sharePercent(from, to) {
  const a = Math.round(from * 100);
  if (to === undefined || to === null || Math.round(to * 100) === a) return `${a}%`;
  return `${a}\u2013${Math.round(to * 100)}%`;
}

// Where the writer's marked scenes fall against a structure's beats. Scenes:
// [{key, label, start}] in book order, `start` the words before the scene;
// `total` the words written; `goal` the book's goal (0 for none); marks: beat
// id -> scene key, or 'none' for a beat not in the book. Null for an unknown id.
function structureReport(id, scenes, total, goal, marks) {
  const structure = STRUCTURES.find((s) => s.id === id);
  if (!structure) return null;
  const list = Array.isArray(scenes) ? scenes : [];
  const written = Math.max(0, Number(total) || 0);
  const length = Math.max(written, Number(goal) > 0 ? Number(goal) : 0) || 1;
  const progress = Math.min(1, written / length);
  const given = marks && typeof marks === 'object' ? marks : {};
  const sceneAt = (share) => {
    if (list.length === 0 || share * length > written) return null;
    let found = list[0];
    for (const scene of list) if (scene.start <= share * length) found = scene;
    return found;
  };
  const beats = structure.beats.map((beat) => {
    const place = beatPlace(structure, beat);
    const mark = Object.hasOwn(given, beat.id) ? given[beat.id] : undefined;
    const scene = mark === undefined || mark === 'none' ? null : list.find((s) => s.key === mark) || null;
    const share = scene ? scene.start / length : null;
    let drift = null;
    if (share !== null) drift = share < place.from ? share - place.from : share > place.to ? share - place.to : 0;
    return {
      id: beat.id, name: beat.name, ...place,
      here: sceneAt(place.at),
      marked: scene ? { ...scene, share } : null,
      none: mark === 'none',
      lost: mark !== undefined && mark !== 'none' && scene === null,
      drift,
      late: mark === undefined && progress > place.to + STRUCTURE_MARGIN,
    };
  });
  return { structure: { id: structure.id, name: structure.name, source: structure.source }, length, progress, beats };
}
