'use strict';
// Who's who: whom each he, she, his, her and him of the narration means, and
// how sure that is (sure, likely or unclear), read scene by scene (a pronoun
// never reaches back past a scene break), sentence by sentence with the
// scene's names, the focus of each gender and the names of the last few
// sentences carried along. Each scene's answer is kept while its text, the
// text around it and the cast's answers to its questions stay the same.

const WHO_CONTEXT = 30;
const WHO_STORE_CHARS = 4000000;
const WHO_SUBJECT_LEAD = 40;
const WHO_NEWCOMER_LEAD = 40;
const WHO_NEWCOMER_VERBS = 'who|that|was|had|came|went|said|stood|sat|rose|ran|saw|took|gave|made|spoke|could|would|did|began|knew|thought';
const WHO_STRANGE_OPENERS = /^(?:was|were|had|is|said|came|went|\p{L}+ed)$/iu;
const WHO_OBJECT_AFTER = /^(?:\s*(?:[.,;:!?)\u2014\u2013"'\u201d\u2019]|$)|\s+(?:to|at|in|on|into|onto|with|by|for|from|of|about|over|under|through|behind|beside|before|after|toward|towards|against|across|around|and|or|but|as|so|because|while|when|if|than|until|up|down|away|off|out|back|again)(?![\p{L}]))/u;

// The patterns made from the lists in use.
const whoPatterns = keptForRules(() => {
  const nouns = (list) => new RegExp(`^(?:${list})$`, 'i');
  return {
    name: new RegExp(`(?:(${CONT_TITLE_WORDS})\\.?\\s+)?(${CAST_NAME})(?![\\p{L}'\u2019])`, 'gu'),
    subject: new RegExp(`^[\\s"'\u201c\u2018]*(?:[^,.!?]{1,${WHO_SUBJECT_LEAD}},\\s+)?(?:(${CONT_TITLE_WORDS})\\.?\\s+)?(${CAST_NAME})(?![\\p{L}'\u2019])`
      + `(?:\\s+and\\s+(?:(${CONT_TITLE_WORDS})\\.?\\s+)?(${CAST_NAME})(?![\\p{L}'\u2019]))?`, 'u'),
    newcomer: new RegExp(`(?:^|[^\\p{L}])(?:a|an|the|another|this|that|one)\\s+(?:[\\p{L}-]+\\s+){0,3}?(${CONT_NOUNS_HE}|${CONT_NOUNS_SHE}|${CONT_NOUNS_ANY})`
      + `\\s+(?:${WHO_NEWCOMER_VERBS}|\\p{L}+ed)(?![\\p{L}])`, 'giu'),
    he: nouns(CONT_NOUNS_HE),
    she: nouns(CONT_NOUNS_SHE),
    unnamed: new RegExp(`(?:^|[^\\p{L}])(${CONT_NOUNS_HE}|${CONT_NOUNS_SHE}|${CONT_NOUNS_ANY})(?![\\p{L}])`, 'giu'),
    pronoun: new RegExp(`(?:^|[^\\p{L}'\u2019])(${Object.keys(WHO_PRONOUN).join('|')})(?![\\p{L}'\u2019])`, 'giu'),
  };
});

// The kind of an unnamed person noun: 'm', 'f' or 'x' (either).
function whoNounKind(noun) {
  const p = whoPatterns();
  return p.he.test(noun) ? 'm' : p.she.test(noun) ? 'f' : 'x';
}

// A cast that notes every question asked of it, so a kept scene is reused
// only when the cast answers them all the same.
// `asked` lists each question once: {what, name, title, answer}.
function whoAskingCast(cast) {
  const asked = [];
  const known = { isName: new Map(), keyOf: new Map(), gender: new Map() };
  const ask = (what, name, title) => {
    const byName = known[what];
    let answers = byName.get(name);
    if (answers === undefined) {
      answers = new Map();
      byName.set(name, answers);
    }
    if (!answers.has(title)) {
      const answer = what === 'keyOf' ? cast.keyOf(name, title) : cast[what](name);
      answers.set(title, answer);
      asked.push({ what, name, title, answer });
    }
    return answers.get(title);
  };
  return { asked, isName: (k) => ask('isName', k, ''), keyOf: (n, t) => ask('keyOf', n, t || ''), gender: (k) => ask('gender', k, '') };
}

// The names of one sentence: {key, gender, start, end, spoken, told}.
function whoSentenceNames(text, narration, from, to, cast) {
  const re = whoPatterns().name;
  const out = [];
  re.lastIndex = from;
  for (let m = re.exec(text); m !== null && m.index < to; m = re.exec(text)) {
    const word = m[2];
    const start = m.index + m[0].length - word.length;
    if (start > 0 && /[\p{L}'\u2019]/u.test(text[start - 1]) && m[1] === undefined) continue;
    if (!cast.isName(word)) continue;
    const before = text[start - 1];
    const after = text[start + word.length];
    if ((before === "'" || before === '\u2018') && (after === "'" || after === '\u2019')) continue;
    const key = cast.keyOf(word, m[1] ? castTitle(m[1]) : '');
    if (key === null) continue;
    const spoken = narration[start] !== text[start];
    out.push({ key, gender: cast.gender(key), start: m.index, end: start + word.length, spoken });
  }
  return out;
}

// The sentence's subject: a name opening it (after up to 40 characters and a
// comma), with a second name joined by "and" the one of known gender.
function whoSubject(sentence, cast) {
  const m = whoPatterns().subject.exec(sentence);
  if (m === null) return null;
  const first = cast.isName(m[2]) ? cast.keyOf(m[2], m[1] ? castTitle(m[1]) : '') : null;
  if (first === null) return null;
  if (m[4] === undefined || !cast.isName(m[4])) return first;
  const second = cast.keyOf(m[4], m[3] ? castTitle(m[3]) : '');
  if (second === null || cast.gender(first) !== null) return first;
  return cast.gender(second) !== null ? second : first;
}

// Unnamed people in a sentence: [{at, kind, newcomer}].
function whoUnnamed(told, from) {
  const p = whoPatterns();
  const found = [];
  p.newcomer.lastIndex = 0;
  for (let m = p.newcomer.exec(told); m !== null; m = p.newcomer.exec(told)) {
    found.push({ at: from + m.index + m[0].indexOf(m[1], m[0].search(/\S/)), kind: whoNounKind(m[1]), newcomer: true });
  }
  p.unnamed.lastIndex = 0;
  for (let m = p.unnamed.exec(told); m !== null; m = p.unnamed.exec(told)) {
    found.push({ at: from + m.index + m[0].length - m[1].length, kind: whoNounKind(m[1]), newcomer: false });
  }
  return found;
}

const whoKinds = (kind, g) => kind === g || kind === 'x';

// One scene read: the answers with places from the scene's start.
function whoScene(text, narration, scene, sentences, cast, mains) {
  const answers = [];
  const sceneNames = { m: new Set(), f: new Set(), unknown: new Set() };
  const focus = { m: null, f: null };
  const focusAt = { m: -Infinity, f: -Infinity };
  const strange = { m: false, f: false };
  const recent = [];
  sentences.forEach((s, index) => {
    const told = narration.slice(s.start, s.end);
    const names = whoSentenceNames(text, narration, s.start, s.end, cast);
    const toldNames = names.filter((n) => !n.spoken);
    let subject = whoSubject(told, cast);
    const unnamed = whoUnnamed(told, s.start);
    const window = recent.slice(-WHO_RECENT).concat([{ names: toldNames, unnamed }]);
    const pronouns = whoPatterns().pronoun;
    pronouns.lastIndex = 0;
    const resolved = [];
    for (let m = pronouns.exec(told); m !== null; m = pronouns.exec(told)) {
      const word = m[1];
      const start = s.start + m.index + m[0].length - word.length;
      const lower = word.toLowerCase();
      const g = WHO_PRONOUN[lower];
      const before = toldNames.filter((n) => n.end <= start);
      const answer = { start, end: start + word.length, word, gender: g, who: null, level: 'unclear' };
      const sameBefore = [...new Set(before.filter((n) => n.gender === g).map((n) => n.key))];
      const unknownBefore = before.some((n) => n.gender === null);
      const object = lower === 'him' || (lower === 'her' && WHO_OBJECT_AFTER.test(narration.slice(answer.end, s.end)));
      if (object) {
        const others = sameBefore.filter((k) => k !== subject);
        const kindHere = unnamed.some((u) => u.newcomer && whoKinds(u.kind, g));
        const inScene = [...sceneNames[g]].filter((k) => k !== subject);
        if (others.length === 1) Object.assign(answer, { who: others[0], level: 'likely' });
        else if (others.length === 0 && !unknownBefore && !kindHere && inScene.length === 1) Object.assign(answer, { who: inScene[0], level: 'likely' });
      } else {
        whoTold(answer, { g, lower, before, sameBefore, unknownBefore, subject, unnamed, sceneNames, strange, focus, focusAt, index, window, mains });
      }
      if (answer.who !== null && m.index === told.search(/\S/) && (lower === 'he' || lower === 'she')) subject = answer.who;
      resolved.push(answer);
      answers.push(answer);
    }
    // After the sentence: the scene's names, the focus, strangers.
    for (const n of toldNames) {
      if (n.gender === null) sceneNames.unknown.add(n.key);
      else if (n.gender === 'm' || n.gender === 'f') sceneNames[n.gender].add(n.key);
    }
    const subjectGender = subject === null ? null : cast.gender(subject);
    if (subjectGender === 'm' || subjectGender === 'f') {
      focus[subjectGender] = subject;
      focusAt[subjectGender] = index;
      strange[subjectGender] = false;
    }
    for (const a of resolved) {
      if (a.who !== null && (a.word.toLowerCase() === 'he' || a.word.toLowerCase() === 'she') && a.gender !== subjectGender) {
        focus[a.gender] = a.who;
      }
    }
    if (subject === null) {
      const first = (told.match(/\p{L}+/u) || [''])[0];
      const quoted = /["\u201d'\u2019]\s*$/.test(text.slice(s.start, s.start + told.search(/\p{L}/u)))
        && /\p{Lu}\p{L}*[.,!?]?["\u201d'\u2019]\s*$/u.test(text.slice(Math.max(0, s.start - 40), s.start + told.search(/\p{L}/u)));
      if (quoted && WHO_STRANGE_OPENERS.test(first)) {
        strange.m = true;
        strange.f = true;
      }
      for (const u of unnamed) {
        if (!u.newcomer || u.at - s.start > WHO_NEWCOMER_LEAD) continue;
        if (u.kind === 'm' || u.kind === 'x') strange.m = true;
        if (u.kind === 'f' || u.kind === 'x') strange.f = true;
      }
    }
    recent.push({ names: toldNames, unnamed });
    if (recent.length > WHO_RECENT) recent.shift();
  });
  return answers.map((a) => ({ ...a, start: a.start - scene.start, end: a.end - scene.start }));
}

// The ladder for a he, she, his, her or herself that is not an object.
function whoTold(answer, c) {
  const { g, before, sameBefore, unknownBefore, subject, unnamed, sceneNames, strange, focus, focusAt, index, window, mains } = c;
  const set = (who, level) => Object.assign(answer, { who, level });
  if (unnamed.some((u) => u.newcomer && u.at < answer.start && whoKinds(u.kind, g))) return;
  if (sameBefore.length === 1 && !unknownBefore) {
    set(sameBefore[0], sameBefore[0] === subject ? 'sure' : 'likely');
    return;
  }
  if (sameBefore.length > 1 || unknownBefore) {
    const first = before.find((n) => n.gender === g || n.gender === null);
    if (sameBefore.length > 1 && !unknownBefore && first && first.key === subject) set(subject, 'likely');
    return;
  }
  if (strange[g]) return;
  const inScene = [...sceneNames[g]];
  const recentUnknown = window.some((w) => w.names.some((n) => n.gender === null));
  const recentUnnamed = window.some((w) => w.unnamed.some((u) => whoKinds(u.kind, g)));
  if (inScene.length === 1) {
    set(inScene[0], sceneNames.unknown.size === 0 && !recentUnknown && !recentUnnamed ? 'sure' : 'likely');
    return;
  }
  const recentSame = [...new Set(window.flatMap((w) => w.names.filter((n) => n.gender === g).map((n) => n.key)))];
  if (recentSame.length === 1 && !recentUnknown && !recentUnnamed) {
    set(recentSame[0], c.lower === 'he' || c.lower === 'she' ? 'likely' : 'sure');
    return;
  }
  const main = mains[g];
  const mainHere = main !== null && sceneNames[g].has(main);
  if (focus[g] !== null && (index - focusAt[g] <= WHO_RECENT || focus[g] === main || !mainHere)) {
    set(focus[g], 'likely');
    return;
  }
  if (mainHere) {
    set(main, 'likely');
    return;
  }
  if (focus[g] !== null) set(focus[g], 'likely');
}

// The capitalised words of one line that may be names, kept by the line and
// its narration: [[word, title or '', spoken]].
const whoLineNames = paragraphMemo((key) => {
  const cut = key.indexOf('\u0000');
  const line = key.slice(0, cut);
  const told = key.slice(cut + 1);
  const re = whoPatterns().name;
  const out = [];
  re.lastIndex = 0;
  for (let m = re.exec(line); m !== null; m = re.exec(line)) {
    const word = m[2];
    const start = m.index + m[0].length - word.length;
    if (start > 0 && /[\p{L}'\u2019]/u.test(line[start - 1]) && m[1] === undefined) continue;
    const before = line[start - 1];
    const after = line[start + word.length];
    if ((before === "'" || before === '\u2018') && (after === "'" || after === '\u2019')) continue;
    out.push([word, m[1] ? castTitle(m[1]) : '', told[start] !== line[start]]);
  }
  return out;
});

// The book's main he and she: the most-named name of each gender in the
// narration. Each line's words are kept by the line; the cast is asked once
// per word and title.
function whoMains(text, narration, cast) {
  const counts = { m: new Map(), f: new Map() };
  // By title, then word.
  const asked = new Map();
  const toldLines = narration.split('\n');
  text.split('\n').forEach((line, n) => {
    if (!/\p{Lu}/u.test(line)) return;
    for (const [word, title, spoken] of whoLineNames(`${line}\u0000${toldLines[n] || ''}`)) {
      if (spoken) continue;
      let byWord = asked.get(title);
      if (byWord === undefined) {
        byWord = new Map();
        asked.set(title, byWord);
      }
      let found = byWord.get(word);
      if (found === undefined) {
        const key = cast.isName(word) ? cast.keyOf(word, title) : null;
        found = key === null ? null : { key, gender: cast.gender(key) };
        byWord.set(word, found);
      }
      if (found !== null && (found.gender === 'm' || found.gender === 'f')) {
        counts[found.gender].set(found.key, (counts[found.gender].get(found.key) || 0) + 1);
      }
    }
  });
  const top = (map) => [...map].sort((a, b) => b[1] - a[1])[0];
  return { m: top(counts.m) ? top(counts.m)[0] : null, f: top(counts.f) ? top(counts.f)[0] : null };
}

// Kept scene answers: two stores of at most WHO_STORE_CHARS key characters,
// the full one becoming the old one.
let whoKept = { current: new Map(), old: new Map(), chars: 0 };
PROSE_MEMO_RESETS.push(() => {
  whoKept = { current: new Map(), old: new Map(), chars: 0 };
});

function whoKeptScene(key, cast) {
  const entry = whoKept.current.get(key) || whoKept.old.get(key);
  if (!entry) return null;
  for (const { what, name, title, answer } of entry.asked) {
    const now = what === 'keyOf' ? cast.keyOf(name, title) : cast[what](name);
    if (now !== answer) return null;
  }
  if (!whoKept.current.has(key)) whoKeep(ownString(key), entry);
  return entry.answers;
}

function whoKeep(key, entry) {
  if (whoKept.chars + key.length > WHO_STORE_CHARS) {
    whoKept.old = whoKept.current;
    whoKept.current = new Map();
    whoKept.chars = 0;
  }
  whoKept.current.set(key, entry);
  whoKept.chars += key.length;
}

// Every he, she, his, her, him and their -self forms of the narration:
// [{start, end, word, gender, who, level}] in order.
function whoIsWhoOf(text, cast, chapters) {
  const narration = withoutDialogue(text);
  const breaks = continuityBreaks(text, chapters);
  const mains = whoMains(text, narration, cast);
  const edges = [0, ...breaks.filter((b) => b > 0 && b < text.length), text.length];
  const sentences = sentenceSpans(narration);
  const answers = [];
  let s = 0;
  for (let i = 0; i + 1 < edges.length; i++) {
    const scene = { start: edges[i], end: edges[i + 1] };
    if (scene.end <= scene.start) continue;
    const own = [];
    while (s < sentences.length && sentences[s].start < scene.end) {
      if (sentences[s].start >= scene.start) own.push(sentences[s]);
      s++;
    }
    const spans = own.map((x) => `${x.start - scene.start}-${x.end - scene.start}`).join(',');
    const around = narration.slice(Math.max(0, scene.start - WHO_CONTEXT), scene.start)
      + '\u0001' + narration.slice(scene.end, scene.end + WHO_CONTEXT);
    const key = `${mains.m}\u0000${mains.f}\u0000${spans}\u0000${around}\u0000${text.slice(scene.start, scene.end)}`;
    let found = whoKeptScene(key, cast);
    if (found === null) {
      const asking = whoAskingCast(cast);
      found = whoScene(text, narration, scene, own, asking, mains);
      whoKeep(ownString(key), { asked: asking.asked, answers: found });
    }
    for (const a of found) answers.push({ ...a, start: a.start + scene.start, end: a.end + scene.start });
  }
  return answers;
}

let whoLast = { text: null, cast: null, chapters: null, answers: null };
PROSE_MEMO_RESETS.push(() => {
  whoLast = { text: null, cast: null, chapters: null, answers: null };
});

// Who's who over a text, kept for the last text, cast and chapters. opts:
// {cast?, chapters, genders}.
function whoIsWho(text, opts) {
  const o = opts || {};
  const body = typeof text === 'string' ? text : '';
  const cast = o.cast || continuityCast(body, withoutDialogue(body), o.genders);
  const chapters = JSON.stringify(o.chapters || []);
  if (whoLast.text === body && whoLast.cast === cast && whoLast.chapters === chapters) return whoLast.answers.map((a) => ({ ...a }));
  const answers = whoIsWhoOf(body, cast, o.chapters);
  whoLast = { text: ownString(body), cast, chapters, answers };
  return answers.map((a) => ({ ...a }));
}
