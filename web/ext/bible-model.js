'use strict';
// The Field Guide's model from what the panel already knows about the shown
// document: the tracked characters with their sheets and chapters, the
// scenes with whose head, where and which day, timeline slips, the picked
// structure, and (with a text read) places, the glossary, threads, the plan
// and open notes. Made afresh on each download; nothing leaves the device.

const BIBLE_PRONOUNS = Object.freeze({ m: 'he', f: 'she', x: 'they' });

// The text the Field Guide reads: the character scan's, else the checks'.
function bibleTextNow() {
  const scanned = typeof lastScanText === 'function' ? lastScanText() : null;
  return typeof scanned === 'string' ? scanned : textForKeys();
}

function bibleToday() {
  return new Date().toLocaleDateString(UI_LOCALE, { day: 'numeric', month: 'long', year: 'numeric' });
}

function bibleMatrixData() {
  return typeof getMatrixData === 'function' ? getMatrixData() : null;
}

// The chapters a tracked entry is mentioned in, distinct and in order.
function bibleMentionChapters(data, name) {
  const counts = data && data.countsByName ? data.countsByName[name] : null;
  if (!Array.isArray(counts)) return [];
  const chapters = Array.isArray(data.segmentChapters) ? data.segmentChapters : data.segmentLabels || [];
  const out = [];
  counts.forEach((n, i) => {
    const label = chapters[i];
    if (n > 0 && typeof label === 'string' && !out.includes(label)) out.push(label);
  });
  return out;
}

function bibleCharacters(values, data, text) {
  const names = shownCharacters();
  const links = values.characterLinks;
  const genders = values.characterGenders || {};
  const family = links && Array.isArray(links.family) ? links.family : [];
  const sheets = text === null ? {} : characterLooks(text, {
    names, chapters: proseChapters(values.chapterMarkers), genders,
    aliases: links ? links.aliases : undefined, family,
  });
  return names.map((name) => {
    const chapters = bibleMentionChapters(data, name);
    const sheet = Object.hasOwn(sheets, name) ? sheets[name] : { lines: [] };
    return {
      name,
      pronoun: BIBLE_PRONOUNS[genders[name]] || '',
      also: aliasesOf(name, links),
      family: [
        ...familyLinksFor(name, links).map((l) => `${l.role} of ${l.of}`),
        ...family.filter((l) => l && l.of === name).map((l) => `${l.who} (${l.role})`),
      ],
      dies: describeDeath(name, data, values.characterDeaths),
      first: chapters[0] || '',
      chapters,
      looks: sheet.lines.map((line) => ({ title: line.title, values: line.values.map((v) => `${v.value} (${v.count}\u00d7)`) })),
    };
  });
}

// Every scene of Bird's Eye's chapters, with its character range when a text is read.
function bibleSceneList(chapters, text) {
  const out = [];
  for (const ch of chapters) {
    if (ch.doc) continue;
    for (const sc of ch.scenes) {
      const end = typeof sc.end === 'number' ? sc.end : sc.start + sc.words;
      out.push({
        key: sc.key, chapter: ch.label, scene: ch.scenes.length > 1 ? sc.label : '', words: sc.words,
        start: sc.start, end, label: ch.scenes.length > 1 ? `${ch.label}: ${sc.label}` : ch.label,
        title: ch.scenes.length > 1 ? sc.label : ch.label,
        range: text === null ? null : proseCharRange(text, { start: sc.start, end }),
      });
    }
  }
  return out;
}

function bibleStructure(values, scenes) {
  const plan = values.structurePlan || {};
  const structure = STRUCTURES.find((s) => s.id === plan.id);
  if (!structure) return null;
  const marks = plan.marks && typeof plan.marks === 'object' ? plan.marks : {};
  return {
    name: structure.name,
    source: structure.source,
    beats: structure.beats.map((beat) => {
      const place = beatPlace(structure, beat);
      const mark = marks[beat.id];
      const scene = scenes.find((s) => s.key && s.key === mark);
      return { name: beat.name, where: `~${sharePercent(place.from, place.to)}`, marked: mark === 'none' ? 'not in this book' : scene ? scene.label : '' };
    }),
  };
}

function bibleScenes(values, scenes, text, heads) {
  const tracked = Array.isArray(values.trackedPlaces) ? values.trackedPlaces : [];
  const details = values.placeDetails || {};
  const ranges = scenes.map((s) => s.range);
  const places = text !== null && tracked.length > 0
    ? placesByPart(text, tracked, ranges, { also: details.also, inside: details.inside }) : [];
  const clock = text !== null && scenes.length > 0 ? storyClock(text, ranges) : null;
  const dated = clock !== null && clock.scenes.some((s) => s.phrases.length > 0);
  const marks = values.structurePlan && values.structurePlan.marks ? values.structurePlan.marks : {};
  const structure = STRUCTURES.find((s) => s.id === (values.structurePlan || {}).id);
  return scenes.map((s, i) => ({
    chapter: s.chapter,
    scene: s.scene,
    words: fmtNum(s.words),
    pov: heads[s.key] || '',
    place: places[i] && places[i].main ? places[i].main : '',
    day: dated ? clockDayLabel(clock.scenes[i]) : '',
    beat: structure ? structure.beats.filter((b) => s.key && marks[b.id] === s.key).map((b) => b.name).join(', ') : '',
  }));
}

// The label of the last chapter starting at or before character `at`, or null.
function bibleChapterAt(starts, at) {
  let label = null;
  for (const c of starts) if (c.start <= at) label = c.label;
  return label;
}

function bibleTimeline(text, scenes, chapterStartsAt) {
  if (text === null || scenes.length === 0) return [];
  const clock = storyClock(text, scenes.map((s) => s.range));
  return clock.clashes.map((c) => `${bibleChapterAt(chapterStartsAt, c.start) || 'Before the first chapter'}: ${c.note}`);
}

function biblePlaces(values, text, chapters, chapterRanges) {
  const tracked = Array.isArray(values.trackedPlaces) ? values.trackedPlaces : [];
  if (tracked.length === 0) return [];
  const details = values.placeDetails || {};
  const found = placesByPart(text, tracked, chapterRanges, { also: details.also, inside: details.inside });
  return tracked.map((name) => ({ name, chapters: chapters.filter((_, i) => found[i] && found[i].counts[name] > 0).map((c) => c.label) }));
}

function bibleGlossary(values, text) {
  const list = Array.isArray(values.glossary) ? [...values.glossary] : [];
  list.sort((a, b) => a.word.localeCompare(b.word, undefined, { sensitivity: 'base' }));
  return list.map((e) => {
    const def = e.accepted || e.def ? e.def : glossaryDefinition(text, e.word).def;
    return { word: e.word, def: def || '', yours: e.accepted === true };
  });
}

function bibleThreads(data) {
  if (!data || !Array.isArray(data.segmentLabels)) return [];
  const ok = docValues.storyThreads && Array.isArray(docValues.storyThreads.ok) ? docValues.storyThreads.ok : [];
  const labels = data.segmentLabels;
  return threadFindings(shownCharacters(), data.countsByName, data.segmentRanges, ok).map((f) => (f.kind === 'dropped'
    ? `${f.name}: last seen in ${labels[f.col]} of ${labels.length}`
    : `${f.name}: only from ${labels[f.col]} on`));
}

function bibleThreadPlans(values) {
  const plans = values.storyThreads && Array.isArray(values.storyThreads.plans) ? values.storyThreads.plans : [];
  return plans.map((p) => `${p.word}: ${p.setup || '\u2013'} \u2192 ${p.payoff || '\u2013'}`);
}

function bibleNotes(text, chapterStartsAt) {
  return noteFindings(text, noteMarks).map((n) => ({ text: n.keys[0], chapter: bibleChapterAt(chapterStartsAt, n.start) || '' }));
}

function storyBibleModel() {
  const values = docValues || {};
  const text = bibleTextNow();
  const data = bibleMatrixData();
  const chapters = gridChapters(proseBookParts(), totalAsNumber(shownTotal) || 0, textForKeys());
  const scenes = bibleSceneList(chapters, text);
  const heads = planHeads(scenes.filter((s) => s.key));
  const model = {
    title: typeof values.docTitle === 'string' && values.docTitle.trim() !== '' ? values.docTitle : BIBLE_TITLE_DEFAULT,
    made: bibleToday(),
    characters: bibleCharacters(values, data, text),
    scenes: bibleScenes(values, scenes, text, heads),
    structure: bibleStructure(values, scenes),
  };
  if (text === null) return model;
  const parts = chapters.filter((c) => !c.doc);
  const chapterRanges = parts.map((c) => proseCharRange(text, { start: c.start, end: typeof c.end === 'number' ? c.end : c.start + c.words }));
  const chapterStartsAt = parts.map((c, i) => ({ start: chapterRanges[i].start, label: c.label }));
  model.timeline = bibleTimeline(text, scenes, chapterStartsAt);
  model.places = biblePlaces(values, text, parts, chapterRanges);
  model.glossary = bibleGlossary(values, text);
  model.threads = bibleThreads(data);
  model.plans = bibleThreadPlans(values);
  model.plan = planReport().rows.map((r) => ({
    title: r.plan.title, chapter: r.plan.chapter, written: r.written ? r.written.label : '', off: r.says.map((s) => s.text),
  }));
  model.notes = bibleNotes(text, chapterStartsAt);
  return model;
}
