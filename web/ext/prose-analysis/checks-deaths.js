'use strict';
// Where the book plainly says a character dies: "Anna was dead", "Tom had
// died", "killed Tom", "Tom's corpse". A place is dropped when the character
// is seen alive soon after in the same scene, when it is only a what-if, a
// "since", a "had died" after "when", or someone else of the family. The
// first place is the one to suggest; the rest follow when it is turned down.

// "his last" is a cue only with nothing after it ("breathed his last."),
// never in "his last thought".
let DEATH_CUES = /(?:^|[^\p{L}])(?:last\s+(?:words|breath)|(?:his|her|their)\s+last(?=\s*[.,;:!?\u2014]|$)|breaths?\s+(?:that\s+)?(?:sounded\s+wet|rattled|stopped|slowed|faded)|death\s+rattle|dying|died|dead|death|ghost|no\s+(?:more|longer\s+alive)|lifeless|no\s+pulse|heart\s+stopped|bled\s+out|corpse|grave)(?![\p{L}])/iu;
let GONE_WHERE = /(?:^|[^\p{L}])(?:where\b[^.!?]{0,60}?\b(?:gone|go|went|got\s+to|run\s+off|disappeared|vanished)|where\s+(?:are|were)\s+(?:you|ye|ya|they|he|she)|vanished|disappeared|out\s+of\s+sight|nowhere\s+to\s+be\s+(?:seen|found))(?![\p{L}])/iu;
// With "as soon as" and "wished": "as soon as Mr. Bennet were dead" is no death.
let DEATH_WHAT_IF = /(?:^|[^\p{L}])(?:if|whether|would|might|could|unless|perhaps|maybe|suppose|supposing|as\s+if|as\s+though|lest|feared|thought|wondered|as\s+soon\s+as|wished)(?![\p{L}])/iu;
const DEATH_KEPT = 5;
const DEATH_ALIVE_REACH = 500;
const DEATH_SCENE_BACK = 500;
const DEATH_SCENE_ON = 300;
const DEATH_WHERE_REACH = 200;
const DEATH_CLAUSE_REACH = 80;
const DEATH_SAID_WORDS = 20;
const DEATH_ALIVE_VERBS = new Set(('rose stood walked ran said spoke got went came took sat turned looked smiled laughed nodded shook '
  + 'stepped moved opened blinked woke grinned left told asked whispered shouted ate drank wrote knew thought felt saw heard began '
  + 'swore grabbed held kept made gave found').split(' '));
const DEATH_NOT_ALIVE = new Set(('died dropped slumped collapsed crumpled bled gasped gurgled choked stopped stiffened shuddered jerked '
  + 'twitched convulsed sagged fell lay was were had is').split(' '));
const DEATH_ALIVE_ADVERBS = /^\s+(?:(?:slowly|then|suddenly|quickly|finally|just|still|abruptly|calmly)\s+)?(\p{L}+)/u;
const DEATH_FAMILY_BEFORE = new Set(('Mr Mrs Ms Miss Dr Sir Lady Lord Madame Monsieur Aunt Uncle Captain Poor Young Old Little Dear '
  + 'Then And But So Now When After Once Yes No Oh').split(' '));

// The shapes read after a name: [sticky pattern, kind]. "'s" is allowed only
// where the shape says so.
const DEATH_AFTER = [
  [/(?:['\u2019]s)?\s+(?:is|was|lay|lies|had\s+been|has\s+been|were)\s+((?:not|never|almost|nearly|half|all\s+but|as\s+good\s+as)\s+)?(?:(?:\.\.\.|\u2026)\s*)?(?:dead(?=\s*(?:[.,;:!?)\]"'\u201d\u2019\u2014]|$)|\s+(?:now|already|too|at\s+last)(?![\p{L}]))|lifeless(?![\p{L}]))/uy, 'dead'],
  [/\s+(?:(?:had|has)\s+)?(?:died|passed\s+away|breathed\s+(?:his|her|their)\s+last|stopped\s+breathing|(?:drew|took)\s+(?:his|her|their)\s+last\s+breath)(?![\p{L}])/uy, 'died'],
  // "no more" ends its clause: "is no more than" says nothing of dying.
  [/\s+(?:was|is|had\s+been)\s+no\s+(?:more(?=\s*(?:[.,;:!?)\]"'\u201d\u2019\u2014]|$))|longer\s+alive(?![\p{L}]))/uy, 'nomore'],
  [/\s+(?:was|is|had\s+been)\s+gone(?![\p{L}])(?!\s+(?:to|out|away|home|off|back|for|into|in|down|up|upstairs|downstairs|over|across|through|ahead|on|by|with|from|north|south|east|west|already\s+to)(?![\p{L}]))/uy, 'gone'],
  [/\s+(?:was|had\s+been|has\s+been)\s+(?:killed|slain|murdered|executed)(?![\p{L}])/uy, 'killed'],
  [/['\u2019]s\s+(?:(?:lifeless|dead)\s+(?:body|form)|corpse)(?![\p{L}])/uy, 'body'],
];

// The sentence around a place, cut to its first 20 words.
function deathSaid(text, start, end) {
  const before = text.slice(0, start);
  const from = Math.max(before.lastIndexOf('\n'), before.lastIndexOf('. '), before.lastIndexOf('! '), before.lastIndexOf('? '));
  const after = text.slice(end).search(/\n|[.!?]\s/);
  const sentence = text.slice(from < 0 ? 0 : from + 1, after < 0 ? text.length : end + after + 1).trim();
  const words = sentence.split(/\s+/);
  return words.length > DEATH_SAID_WORDS ? `${words.slice(0, DEATH_SAID_WORDS).join(' ')}\u2026` : sentence;
}

// The first break after a place, by binary search over the sorted breaks.
function deathBreakAfter(breaks, at) {
  let lo = 0;
  let hi = breaks.length;
  while (lo < hi) {
    const mid = (lo + hi) >> 1;
    if (breaks[mid] <= at) lo = mid + 1;
    else hi = mid;
  }
  return lo;
}

// Whether the clause before a place makes it no plain death: a what-if, a
// "since", or "had died" after when, after, once, before, until or till.
function deathClauseDrops(text, start, kindText) {
  // A title's full stop ends no clause ("as soon as Mr. Bennet were dead").
  const reach = text.slice(Math.max(0, start - DEATH_CLAUSE_REACH), start).replace(VOICE_TITLE_STOP, '$1 ');
  const cut = Math.max(...['.', '!', '?', ';', '\n', '"', '\u201c', '\u201d'].map((c) => reach.lastIndexOf(c)));
  const clause = reach.slice(cut + 1);
  if (DEATH_WHAT_IF.test(clause)) return true;
  if (/(?:^|[^\p{L}])(?:ever\s+)?since\s*$/iu.test(clause)) return true;
  return /^\s+had\s+(?:died|passed\s+away|been\s+(?:killed|slain|murdered|executed))/u.test(kindText)
    && /(?:^|[^\p{L}])(?:when|after|once|before|until|till)(?![\p{L}])/iu.test(clause);
}

// Name → [{start, end, said}], at most five places in book order. names:
// tracked name → other names. opts: {family, genders, chapters, said,
// notSaid, narrator}.
function deathSuggestions(text, names, opts) {
  const body = typeof text === 'string' ? text : '';
  const o = opts || {};
  const out = {};
  if (body === '' || names === null || typeof names !== 'object') return out;
  const links = familyLinksOf(o.family);
  // The same options as the job's own family reading, so its answer is reused.
  const family = links.length > 0 ? familyMentions(body, links, o) : {};
  const breaks = continuityBreaks(body, o.chapters);
  for (const name of Object.keys(names)) {
    const aliases = Array.isArray(names[name]) ? names[name] : [];
    // The name (no "the" before it) and other names, and the family phrases
    // that name this character.
    const places = aliasPlaces(body, name, aliases)
      .filter((p) => !p.named || !/(?:^|[^\p{L}])the\s+$/iu.test(body.slice(Math.max(0, p.start - 5), p.start)));
    for (const p of family[name] || []) places.push({ start: p.start, end: p.end, named: false });
    places.sort((a, b) => a.start - b.start);
    const found = [];
    for (const w of places) {
      if (found.length >= DEATH_KEPT) break;
      const hit = deathShapeAt(body, w, places, breaks);
      if (hit !== null && (found.length === 0 || found[found.length - 1].start !== hit.start)) {
        found.push({ start: hit.start, end: hit.end, said: deathSaid(body, hit.start, hit.end) });
      }
    }
    if (found.length > 0) out[name] = found;
  }
  return out;
}

// The death said at one naming of the character w, or null.
function deathShapeAt(text, w, places, breaks) {
  let hit = null;
  let kind = null;
  for (const [re, k] of DEATH_AFTER) {
    re.lastIndex = w.end;
    const m = re.exec(text);
    if (m === null) continue;
    if (k === 'dead' && m[1] !== undefined) return null;
    hit = { start: w.start, end: w.end + m[0].length };
    kind = k;
    break;
  }
  const possessive = /^['\u2019]s/.test(text.slice(w.end));
  if (hit === null && !possessive) {
    const before = text.slice(Math.max(0, w.start - 40), w.start);
    const killed = /(?:^|[^\p{L}])(killed|murdered|slew|executed)\s+$/iu.exec(before);
    const stabbed = /(?:^|[^\p{L}])(stabbed)\s+$/iu.exec(before);
    const remains = /(?:^|[^\p{L}])(all\s+that\s+(?:remained|was\s+left)\s+of)\s+$/iu.exec(before);
    const heart = /^\s+(?:right\s+)?(?:through|in)\s+the\s+heart(?![\p{L}])/u.exec(text.slice(w.end));
    const lead = killed || (stabbed && heart ? stabbed : null) || remains;
    if (lead) {
      const at = Math.max(0, w.start - 40) + before.lastIndexOf(lead[1]);
      hit = { start: at, end: w.end + (lead === stabbed ? heart[0].length : 0) };
      kind = 'before';
    }
  }
  if (hit === null) return null;
  // Someone else of the family: another capitalised word right before.
  if (/^\p{Lu}/u.test(text[hit.start] || '')) {
    const prev = /(\p{Lu}[\p{L}\p{M}'\u2019-]*)\.?\s+$/u.exec(text.slice(Math.max(0, hit.start - 30), hit.start));
    if (prev && !DEATH_FAMILY_BEFORE.has(prev[1])) return null;
  }
  if (deathClauseDrops(text, hit.start, text.slice(w.end, hit.end))) return null;
  const next = deathBreakAfter(breaks, hit.start);
  const sceneEnd = next < breaks.length ? breaks[next] : text.length;
  // Seen alive soon after, within the scene.
  const aliveTo = Math.min(hit.end + DEATH_ALIVE_REACH, sceneEnd);
  for (const p of places) {
    if (p.start < hit.end) continue;
    if (p.start >= aliveTo) break;
    const m = DEATH_ALIVE_ADVERBS.exec(text.slice(p.end, p.end + 40));
    if (m === null) continue;
    const verb = m[1].toLowerCase();
    if (!DEATH_NOT_ALIVE.has(verb) && (DEATH_ALIVE_VERBS.has(verb) || /ed$/.test(verb))) return null;
  }
  if (kind === 'gone') {
    const sceneStart = next > 0 ? breaks[next - 1] : 0;
    const from = Math.max(sceneStart, hit.start - DEATH_SCENE_BACK);
    const to = Math.min(sceneEnd, hit.end + DEATH_SCENE_ON);
    const around = text.slice(from, hit.start) + ' ' + text.slice(hit.end, to);
    if (!DEATH_CUES.test(around)) return null;
    if (GONE_WHERE.test(text.slice(hit.end, hit.end + DEATH_WHERE_REACH))) return null;
  }
  return hit;
}
