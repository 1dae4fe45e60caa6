'use strict';
// The book's people, as the continuity check and the character sheets read
// them: which capitalised words are people, whether each is a he or a she,
// which names stand for two people (Mr and Mrs Morel); and the book's scene
// breaks and chapters. Who each he or she means is in checks-whos-who.js.

// Capitalised words that are never a character (beside the consistency
// checks' NAME_NOT).
let CONT_NOT_NAME_OWN = new Set(('I He She It They We You His Her Its Their Our Your My Him Them The A An This That These '
  + 'Those Then There Here When Where What Who Why How And But Or So If As At In On Everyone Everybody Someone Somebody '
  + 'Nobody Anyone All Both Each One None Some Most Many Few Others Neither Either God Lord Sir Madam Mr Mrs Ms Miss Dr '
  + 'Mister Chapter Part Book Scene Prologue Epilogue Now Still Soon Later Once Again Suddenly Slowly Finally Instead '
  + 'Meanwhile Yes No Oh Well').split(' '));
// Titles a name may take (each with an optional full stop).
let CONT_TITLE_WORDS = 'Mr|Mrs|Ms|Dr|Miss|Mister|Sir|Lady|Lord|Aunt|Uncle|Father|Mother|Captain|Inspector|Detective|Professor';
// A name followed by one of these is a place, not a character.
let PLACE_NAME_WORDS = 'City|Town|Village|Grounds|Street|Road|Avenue|Square|Castle|Palace|Manor|Mansion|Tower|Towers|Forest'
  + '|Woods|River|Mountains|Valley|Harbour|Harbor|Bay|Bridge|Academy|University|College|Cathedral|Abbey|Temple|Inn|Tavern'
  + '|Station|Plains|Gardens|Estate|Keep|Citadel|Fortress|Prairie|Falls|Springs|Creek|Heights';
let CONT_MALE_TITLES = new Set(['Mr', 'Mister', 'Sir', 'Lord', 'Uncle', 'Father', 'Brother', 'King', 'Prince', 'Duke', 'Count',
  'Baron', 'Monsieur', 'Herr', 'Senor', 'Se\u00f1or', 'Signor']);
let CONT_FEMALE_TITLES = new Set(['Mrs', 'Miss', 'Ms', 'Lady', 'Aunt', 'Mother', 'Sister', 'Queen', 'Princess', 'Duchess',
  'Countess', 'Baroness', 'Madame', 'Mme', 'Mlle', 'Mademoiselle', 'Frau', 'Senora', 'Se\u00f1ora', 'Signora', 'Dame']);
// A capitalised word before one of these is someone.
let CONT_PERSON_VERBS = new Set(('said asked replied answered looked turned smiled nodded laughed shook stood sat walked went '
  + 'came took felt thought knew saw got rose frowned shrugged sighed whispered cried shouted called told stared watched '
  + 'opened closed picked put reached held grinned muttered murmured added paused hesitated leaned glanced wondered wanted').split(' '));
// Unnamed people, by the pronoun they take.
let CONT_NOUNS_HE = 'man|men|boy|boys|gentleman|fellow|father|brother|son|husband|uncle|grandfather|nephew|king|prince|lord'
  + '|priest|monk|keeper|policeman|constable|soldier|guard|butler|footman|groom|millionaire|youth|lad';
let CONT_NOUNS_SHE = 'woman|women|girl|girls|lady|mother|sister|daughter|wife|aunt|grandmother|niece|queen|princess|maid'
  + '|landlady|nurse|widow|governess|housekeeper';
let CONT_NOUNS_ANY = 'stranger|figure|person|doctor|servant|waiter|waitress|clerk|officer|driver|visitor|guest|child|baby'
  + '|teacher|captain|cook|porter|neighbour|neighbor|friend|cousin|creature|dog|hound|greyhound|horse|cat|wolf|beast|animal|bird';
// The second word of a place name: the first is no one.
let CONT_PLACE_WORD = new Set(('Town City Street Road Lane Square Hill Hills Mountain Mountains River Lake Sea Gate Gates Bridge '
  + 'Hall Castle Tower Market Harbour Harbor Port Bay Valley Forest Wood Woods Island Isle Park Village District Quarter '
  + 'Wall Walls').split(' '));
// Family roles, and the possessives before them ("her brother, Tom").
let CAST_ROLES_M = 'father|dad|daddy|papa|brother|husband|son|grandfather|grandpa|uncle|nephew|stepfather|stepson|grandson';
let CAST_ROLES_F = 'mother|mom|mum|mama|mamma|momma|mommy|mummy|sister|wife|daughter|grandmother|grandma|granny|aunt|niece'
  + '|stepmother|stepdaughter|granddaughter';
let CAST_ROLE_POSS = `[Mm]y|[Hh]is|[Hh]er|[Tt]heir|[Oo]ur|[Yy]our|[A-Z\u00c0-\u00de][a-z\u00df-\u00ff'\u2019-]*[a-z\u00df-\u00ff]['\u2019]s`;
// Heading lines that break scenes: a chapter word and up to 60 characters; a
// Roman numeral or a number; a line of capitals.
let CONT_HEADINGS = [
  /^(?:chapter|part|book|prologue|epilogue|interlude)\b.{0,60}$/i,
  /^(?:[IVXLCDM]+|\d{1,3})\.?$/,
  /^[A-Z][A-Z ,'\u2019-]{1,39}$/,
];
// Pronouns who's who resolves, by gender.
let WHO_PRONOUN = { he: 'm', his: 'm', him: 'm', himself: 'm', she: 'f', her: 'f', hers: 'f', herself: 'f' };
// How many sentences back a name still counts as just named.
let WHO_RECENT = 3;
// How many words back a position is still remembered.
let CONT_WORDS = 600;

// The peoples' words: a role after one never gives a gender ("the French
// ambassador's wife" is no one's).
const CAST_PEOPLES = new Set(['French', 'Dutch', 'Scotch', 'Welsh', 'Greek', 'Swiss']);
const CAST_NAME = "[A-Z\u00c0-\u00de][a-z\u00df-\u00ff'\u2019-]*[a-z\u00df-\u00ff]";
const CAST_TITLE_ALIASES = { Mister: 'Mr' };

// A title as a key writes it: without its full stop, "Mister" as "Mr".
function castTitle(title) {
  const bare = String(title).replace(/\.$/, '');
  return Object.hasOwn(CAST_TITLE_ALIASES, bare) ? CAST_TITLE_ALIASES[bare] : bare;
}

// Whether a word is never a character: empty, in the lists (also with an
// apostrophe ending taken off), or all capitals.
function castStopName(word) {
  if (!word) return true;
  const bare = word.replace(/['\u2019](?:s)?$/, '');
  const nameNot = typeof NAME_NOT === 'undefined' ? null : NAME_NOT;
  const listed = (w) => CONT_NOT_NAME_OWN.has(w) || (nameNot !== null && nameNot.has(w));
  if (listed(word) || listed(bare)) return true;
  return word.length > 1 && word === word.toUpperCase();
}

// The patterns made from the lists in use.
const castPatterns = keptForRules(() => ({
  title: new RegExp(`(?:^|[^\\p{L}])(${CONT_TITLE_WORDS})\\.?\\s+$`, 'u'),
  placeAfter: new RegExp(`^\\s+(?:${PLACE_NAME_WORDS})(?![\\p{L}])`, 'u'),
  nounPerson: new RegExp(`^(?:${CONT_NOUNS_HE}|${CONT_NOUNS_SHE}|${CONT_NOUNS_ANY})$`, 'i'),
  sure: new RegExp(`(?:^|[^\\p{L}'\u2019])(${CAST_ROLE_POSS})\\s+(${CAST_ROLES_M}|${CAST_ROLES_F})\\s+(?:is|was|had\\s+been)\\s+(?:(?:called|named)\\s+)?(${CAST_NAME})(?![\\p{L}'\u2019])(?!\\s+of\\b)(?!\\s+(?:${CAST_ROLE_POSS})\\b)`, 'gu'),
  apposed: new RegExp(`(?:^|[^\\p{L}'\u2019])(${CAST_ROLE_POSS})\\s+(${CAST_ROLES_M}|${CAST_ROLES_F})\\s*[,\u2014\u2013]?\\s*(${CAST_NAME})(?![\\p{L}'\u2019])`, 'gu'),
  named: new RegExp(`(?:^|[^\\p{L}'\u2019])(${CAST_NAME}),\\s+(${CAST_ROLE_POSS})\\s+(${CAST_ROLES_M}|${CAST_ROLES_F})(?![\\p{L}])`, 'gu'),
  roleMale: new RegExp(`^(?:${CAST_ROLES_M})$`, 'i'),
  titleWord: new RegExp(`^(?:${CONT_TITLE_WORDS})$`),
  opener: new RegExp(`^[\\s"'\u201c\u2018]*(?:(${CONT_TITLE_WORDS})\\.?\\s+)?(${CAST_NAME})(?![\\p{L}'\u2019])`, 'u'),
  // Every family statement names a role: a line without one is not searched.
  // Plain words are matched alike without the Unicode flag, which the web
  // view's engine matches at half the speed.
  anyRole: new RegExp(`(?:${CAST_ROLES_M}|${CAST_ROLES_F})`, castPlainWords(`${CAST_ROLES_M}|${CAST_ROLES_F}`) ? '' : 'u'),
  nounWords: castPlainWords(`${CONT_NOUNS_HE}|${CONT_NOUNS_SHE}|${CONT_NOUNS_ANY}`),
}));

// The words of a list written as plain words joined by "|", in lower case;
// null when the list holds anything else (it is then matched as a pattern).
function castPlainWords(list) {
  return /^[a-z]+(?:\|[a-z]+)*$/i.test(list) ? new Set(list.toLowerCase().split('|')) : null;
}

// Whether a word in lower case is an unnamed person's noun, by the patterns in use.
function castNounPerson(patterns, lower) {
  return patterns.nounWords === null ? patterns.nounPerson.test(lower) : patterns.nounWords.has(lower);
}

// Whether a word starts with a capital; a small ASCII letter answers at once.
function castCapitalFirst(word) {
  const c = word.charCodeAt(0);
  if (c >= 97 && c <= 122) return false;
  return /^\p{Lu}/u.test(word);
}

function castPeoplesWord(word) {
  return /(?:ish|ese)$/.test(word) || CAST_PEOPLES.has(word);
}

function castCount(map, key, by = 1) {
  map.set(key, (map.get(key) || 0) + by);
}

// Family statements in a piece of text: [name, gender, sure].
function castFamily(text, pattern, nameGroup, roleGroup, sure, found) {
  const roleMale = castPatterns().roleMale;
  pattern.lastIndex = 0;
  for (let m = pattern.exec(text); m !== null; m = pattern.exec(text)) {
    pattern.lastIndex = m.index + 1;
    const name = m[nameGroup];
    if (castPeoplesWord(name) || castStopName(name)) continue;
    if (sure && /^['\u2019]s/.test(text.slice(m.index + m[0].length))) continue;
    found.push([name, roleMale.test(m[roleGroup]) ? 'm' : 'f', sure]);
  }
}

// The first word of a text after white space, or ''.
function castNextWord(after) {
  const m = /^\s+([\p{L}'\u2019-]+)/u.exec(after);
  return m === null ? '' : m[1];
}

// The he/she votes' raw reading of one line of the narration: each
// sentence a name opens (after opening quotes; a titled opening never
// votes) with the capitalised words later in it, and what follows the name
// up to the end of its paragraph until the first pronoun or unnamed person:
// the capitalised words on the way (which may be names) and that pronoun or
// person. The line is read once from its end, so a long paragraph of
// sentences a name opens costs no more than its words; past
// CAST_TAIL_NAMES different capitalised words before the pronoun, the
// opener gives no vote.
function castOpeners(told) {
  const out = [];
  if (!/\p{Lu}/u.test(told)) return out;
  const opener = castPatterns().opener;
  const { line, bounds } = proseLineSentenceMemo(told);
  let ahead = null;
  let t = 0;
  for (let i = 0; i < bounds.length; i += 2) {
    const sentence = line.slice(bounds[i], bounds[i + 1]);
    const m = opener.exec(sentence);
    if (m === null || m[1] !== undefined || castStopName(m[2])) continue;
    const after = bounds[i] + m.index + m[0].length;
    const later = castCapitals(line.slice(after, bounds[i + 1]));
    if (ahead === null) ahead = castTails(line);
    while (t < ahead.starts.length && ahead.starts[t] < after) t++;
    const state = t < ahead.states.length ? ahead.states[t] : CAST_TAIL_NONE;
    const tail = state.crowded ? [['crowded']] : [...state.names.map((w) => ['name', w]), ...(state.stop ? [[state.stop]] : [])];
    out.push({ name: m[2], later, tail });
  }
  return out;
}

// How many different capitalised words a vote may pass on its way to the pronoun.
const CAST_TAIL_NAMES = 16;
const CAST_TAIL_NONE = Object.freeze({ stop: null, names: [], crowded: false });

// For each word of a line (its start in `starts`), what lies from it to the
// first pronoun or unnamed person: {stop ('he', 'she', 'someone' or null),
// names (the different capitalised words, "'s" taken off), crowded}.
function castTails(line) {
  const patterns = castPatterns();
  const words = [...line.matchAll(/[\p{L}'\u2019]+/gu)];
  const starts = words.map((w) => w.index);
  const states = new Array(words.length);
  let state = CAST_TAIL_NONE;
  for (let i = words.length - 1; i >= 0; i--) {
    const word = words[i][0];
    const lower = word.toLowerCase();
    let stop = null;
    if (castNounPerson(patterns, lower)) stop = 'someone';
    else if (lower === 'he' || lower === 'his' || lower === 'himself') stop = 'he';
    else if (lower === 'she' || lower === 'her' || lower === 'herself') stop = 'she';
    if (stop !== null) state = { stop, names: [], crowded: false };
    if (castCapitalFirst(word)) {
      const name = word.replace(/['\u2019]s?$/, '');
      if (!castStopName(name) && !state.names.includes(name)) {
        state = state.names.length >= CAST_TAIL_NAMES
          ? { ...state, crowded: true }
          : { stop: state.stop, names: [name, ...state.names], crowded: state.crowded };
      }
    }
    states[i] = state;
  }
  return { starts, states };
}

// The capitalised words of a stretch of text (each with its "'s" taken off).
function castCapitals(text) {
  const out = [];
  const re = /\p{Lu}[\p{L}'\u2019-]*/gu;
  for (let m = re.exec(text); m !== null; m = re.exec(text)) {
    if (m.index > 0 && /\p{L}/u.test(text[m.index - 1])) continue;
    out.push(m[0].replace(/['\u2019]s?$/, ''));
  }
  return out;
}

// The votes from the lines' openers, with names known.
function castVotes(openers, isName, votes) {
  for (const { name, later, tail } of openers) {
    if (!isName(name) || later.some((w) => w !== name && isName(w))) continue;
    // Too many capitalised words on the way to tell whose the pronoun is.
    if (tail.length > 0 && tail[0][0] === 'crowded') continue;
    for (const [kind, word] of tail) {
      if (kind === 'name') {
        if (word !== name && isName(word)) break;
        continue;
      }
      if (kind === 'he') castCount(votes.he, name);
      if (kind === 'she') castCount(votes.she, name);
      break;
    }
  }
}

// Gender by the votes: relative odds against the book's base odds, absolute
// counts, then titles, then family statements.
function castVoteGender(he, she, base) {
  const odds = (she + 0.5) / (he + 0.5) / base;
  const relative = odds >= 1.7 && she >= 2 ? 'f' : odds <= 0.6 && he >= 2 ? 'm' : null;
  const absolute = he >= 2 && he >= 3 * she ? 'm' : she >= 2 && she >= 3 * he ? 'f' : null;
  if (relative !== null && absolute !== null && relative !== absolute) return null;
  return relative !== null ? relative : absolute;
}

// The writer's genders by key with its full stops taken out.
function castChosen(genders) {
  const chosen = new Map();
  if (genders === null || typeof genders !== 'object') return chosen;
  for (const [name, g] of Object.entries(genders)) {
    if (g === 'm' || g === 'f' || g === 'x') chosen.set(name.replace(/\./g, '').replace(/\s+/g, ' ').trim(), g);
  }
  return chosen;
}

// A word without its "'s" and the apostrophes round it.
function castBareWord(word) {
  if (word.indexOf("'") === -1 && word.indexOf('\u2019') === -1) return word;
  return word.replace(/['\u2019]s$/, '').replace(/['\u2019]+$/, '').replace(/^['\u2019]+/, '');
}

// One line read for the cast, given with the 14 characters before it and
// the 16 after it and its narration: its small words (in lower case, each as
// often as it comes), its capitalised words with what stands around them, its
// family statements and its sentences' openers.
function castReadLine(before, line, after, told) {
  const patterns = castPatterns();
  const local = before + line + after;
  const lower = [];
  const caps = [];
  const words = /[\p{L}'\u2019]+/gu;
  for (let m = words.exec(line); m !== null; m = words.exec(line)) {
    const word = castBareWord(m[0]);
    if (word === '') continue;
    if (!castCapitalFirst(word)) {
      lower.push(word.toLowerCase());
      continue;
    }
    if (word.length < 2 || castStopName(word)) continue;
    const start = before.length + m.index + m[0].indexOf(word);
    const ahead = local.slice(Math.max(0, start - 14), start);
    const title = patterns.title.exec(ahead);
    const next = castNextWord(local.slice(start + word.length, start + word.length + 16));
    caps.push({
      word,
      mid: !atSentenceStart(local, start),
      title: title === null ? null : castTitle(title[1]),
      person: CONT_PERSON_VERBS.has(next),
      placeWord: CONT_PLACE_WORD.has(next),
      group: /s$/.test(word) && !/(?:ss|us|is)$/.test(word) && /(?:^|[^\p{L}])(?:the|them|those|these)\s+$/iu.test(ahead),
    });
  }
  const family = [];
  if (patterns.anyRole.test(line)) castFamily(line, patterns.sure, 3, 2, true, family);
  if (patterns.anyRole.test(told)) {
    castFamily(told, patterns.apposed, 3, 2, false, family);
    castFamily(told, patterns.named, 1, 3, false, family);
  }
  return { lower, caps, family, openers: castOpeners(told) };
}

const castLineMemo = paragraphMemo((key) => {
  const [before, line, after, told] = key.split('\u0000');
  return castReadLine(before, line, after, told);
});

function workOutCast(text, narration, genders) {
  const patterns = castPatterns();
  const chosen = castChosen(genders);
  const chosenLast = new Set([...chosen.keys()].map((k) => k.split(' ').pop()));
  // The writer's gender for each word of a name they chose it for ("Tom Hale"
  // gives Tom and Hale theirs), the text's names being single words; a word
  // two choices disagree on has none.
  const chosenWords = new Map();
  for (const [name, g] of chosen) {
    for (const word of name.split(' ')) chosenWords.set(word, chosenWords.has(word) && chosenWords.get(word) !== g ? null : g);
  }
  const { tally, openers } = castTallyFor(text, narration);
  // The sums change with the next text: what the answer needs is taken from
  // them now.
  const nameWords = new Set();
  for (const [word, count] of tally.seen) {
    if (castStopName(word)) continue;
    const lowerUses = tally.lower.get(word.toLowerCase()) || 0;
    const midUses = tally.mid.get(word) || 0;
    if ((midUses >= 1 && lowerUses * 10 < midUses) || (count >= 2 && lowerUses === 0)) nameWords.add(word);
  }
  const isNameWord = (word) => !castStopName(word) && (chosenLast.has(word) || nameWords.has(word));
  const titleVotes = new Map();
  for (const [word, byName] of tally.titles) {
    let m = 0;
    let f = 0;
    for (const [t, n] of byName) {
      if (CONT_MALE_TITLES.has(t)) m += n;
      if (CONT_FEMALE_TITLES.has(t)) f += n;
    }
    titleVotes.set(word, { m, f, byName: new Map(byName) });
  }
  const person = new Set(tally.person.keys());
  const placeWord = new Set(tally.placeWord.keys());
  const groups = new Set();
  for (const [word, n] of tally.group) if (n * 4 >= (tally.seen.get(word) || 0)) groups.add(word);
  const family = new Map([...tally.family].map(([name, entry]) => [name, { ...entry }]));

  const shared = new Set();
  for (const [word, byTitle] of titleVotes) {
    const n = (t) => byTitle.byName.get(t) || 0;
    const man = n('Mr') + n('Sir') + n('Lord');
    const woman = n('Mrs') + n('Miss') + n('Ms') + n('Lady');
    if ((man >= 2 && woman >= 2) || (n('Mrs') >= 2 && n('Miss') >= 2)) shared.add(word);
  }
  const votes = { he: new Map(), she: new Map() };
  castVotes(openers, isNameWord, votes);
  let allHe = 0;
  let allShe = 0;
  for (const n of votes.he.values()) allHe += n;
  for (const n of votes.she.values()) allShe += n;
  const base = (allShe + 0.5) / (allHe + 0.5);
  const isGroup = (word) => groups.has(word);
  const workedOut = (word) => {
    const byVotes = castVoteGender(votes.he.get(word) || 0, votes.she.get(word) || 0, base);
    if (byVotes !== null) return byVotes;
    const byTitle = titleVotes.get(word);
    if (byTitle && byTitle.m > 0 && byTitle.f === 0) return 'm';
    if (byTitle && byTitle.f > 0 && byTitle.m === 0) return 'f';
    const fam = family.get(word);
    if (fam) {
      const m = fam.sureM > 0 || fam.m >= 2;
      const f = fam.sureF > 0 || fam.f >= 2;
      if (m && fam.f === 0) return 'm';
      if (f && fam.m === 0) return 'f';
    }
    return null;
  };
  // A key's title, last word and words without full stops, worked out once
  // per key.
  const splits = new Map();
  const titleWord = patterns.titleWord;
  const split = (key) => {
    let known = splits.get(key);
    if (known === undefined) {
      const parts = String(key).replace(/\./g, '').split(/\s+/).filter(Boolean);
      const title = parts.length > 1 && titleWord.test(parts[0]) ? castTitle(parts[0]) : null;
      known = { title, last: parts[parts.length - 1] || '', bare: parts.join(' ') };
      splits.set(key, known);
    }
    return known;
  };
  return {
    votes: (key) => {
      const { last } = split(key);
      const byTitle = titleVotes.get(last);
      return { he: votes.he.get(last) || 0, she: votes.she.get(last) || 0, m: byTitle ? byTitle.m : 0, f: byTitle ? byTitle.f : 0 };
    },
    isName: (key) => isNameWord(split(key).last),
    // A name's key: the name without its title, or for a shared name its
    // title and name (by itself a shared name is no one). `said` is a title
    // given apart from the name.
    keyOf: (name, said) => {
      const { title, last, bare } = split(said ? `${said} ${name}` : name);
      if (shared.has(last)) return title === null ? null : `${title} ${last}`;
      return title === null ? bare : bare.split(' ').slice(1).join(' ');
    },
    gender: (key) => {
      const { title, last, bare } = split(key);
      if (chosen.has(bare)) return chosen.get(bare);
      if (title === null && !bare.includes(' ') && chosenWords.get(bare)) return chosenWords.get(bare);
      if (title !== null && CONT_MALE_TITLES.has(title)) return 'm';
      if (title !== null && CONT_FEMALE_TITLES.has(title)) return 'f';
      if (isGroup(last)) return null;
      return workedOut(last);
    },
    mixed: (key) => {
      const { title, last } = split(key);
      const byTitle = titleVotes.get(last);
      return title === null && byTitle !== undefined && byTitle.m > 0 && byTitle.f > 0;
    },
    person: (key) => {
      const { title, last, bare } = split(key);
      if (title !== null || chosen.has(bare)) return true;
      if (isGroup(last) || placeWord.has(last)) return false;
      return person.has(last) || workedOut(last) !== null;
    },
  };
}

const castKept = keptAnswers((text, narration, genders) => workOutCast(text, narration, genders),
  (narration, genders) => `${narration.length}:${JSON.stringify(genders || {})}`, 1);

// The cast of a text: {votes, isName, keyOf, gender, mixed, person}, kept for
// the last text, narration and genders.
function continuityCast(text, narration, genders) {
  const body = typeof text === 'string' ? text : '';
  const told = typeof narration === 'string' ? narration : withoutDialogue(body);
  return castKept(body, told, genders || null);
}

// Scene breaks: lines without letters or digits, two blank lines, heading
// lines, and Bird's Eye's chapter starts, as sorted character positions;
// kept for the last texts and chapters, as several checks ask for each text.
function continuityBreaks(text, chapters) {
  return continuityBreaksKept(text, chapters);
}

// The chapters as the breaks read them: only their numeric ends count.
function continuityBreaksKey(chapters) {
  if (!Array.isArray(chapters)) return '';
  return chapters.map((c) => (c && typeof c.end === 'number' ? String(c.end) : '-')).join(',');
}

function continuityBreaksOf(text, chapters) {
  const found = new Set();
  let start = 0;
  let blank = 0;
  for (const line of text.split('\n')) {
    const trimmed = line.trim();
    if (trimmed === '') {
      blank++;
      if (blank === 2) found.add(start);
    } else {
      blank = 0;
      const heading = CONT_HEADINGS.some((re) => re.test(trimmed)) && !(/\p{Ll}/u.test(trimmed) && /[.!?]$/.test(trimmed));
      if (!/[\p{L}\p{N}]/u.test(trimmed) || heading) found.add(start);
    }
    start += line.length + 1;
  }
  for (const c of chapterStarts(text, chapters)) found.add(c.start);
  return [...found].sort((a, b) => a - b);
}

const continuityBreaksKept = keptAnswers(continuityBreaksOf, continuityBreaksKey);

// A chapter label made short: cut at the first colon, full stop or dash,
// "Chapter " as "ch. ", at most 30 characters.
function continuityChapterLabel(label) {
  const cut = String(label).trim().split(/[:.\u2014\u2013-]/)[0].trim();
  return cut.replace(/^Chapter\s+/i, 'ch. ').slice(0, 30);
}

// The chapters with short labels: Bird's Eye's, else the text's own
// "Chapter <word>" and "Part <word>" lines. [{start, label}] in order.
function continuityChapters(text, chapters) {
  const given = chapterStarts(text, chapters);
  if (given.length > 0) return given.map((c) => ({ start: c.start, label: continuityChapterLabel(c.label) }));
  const out = [];
  const re = /^[ \t]*((?:Chapter|CHAPTER|Part|PART)[ \t]+[\p{L}\p{N}]+)/gmu;
  for (let m = re.exec(text); m !== null; m = re.exec(text)) out.push({ start: m.index, label: continuityChapterLabel(m[1]) });
  return out;
}

// The label of the last chapter starting at or before `at`, or null.
function chapterAt(list, at) {
  let label = null;
  for (const c of list || []) {
    if (c.start > at) break;
    label = c.label;
  }
  return label;
}
