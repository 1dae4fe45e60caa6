'use strict';
// What the character sheets read the whole book for, in one job: each
// tracked name's pronoun as the continuity cast reads it, the other names
// and family links the book states, where it says each one dies, how each
// talks, who tells the story in the first person, and how each looks.

// The cast's reading of one name: its last word, full stops left out.
function sheetBookGender(cast, name) {
  const words = String(name).replace(/\./g, '').trim().split(/\s+/u);
  const g = cast.gender(words[words.length - 1]);
  return g === 'm' || g === 'f' || g === 'x' ? g : null;
}

// input: {names: {name: [alias]}, genders, family, chapters, said, notSaid, narrator}.
function characterSheetReadings(text, input) {
  const body = typeof text === 'string' ? text : '';
  const o = input || {};
  const names = o.names && typeof o.names === 'object' ? o.names : {};
  const list = Object.keys(names);
  const opts = { genders: o.genders || {}, family: o.family || [], chapters: o.chapters, said: o.said, notSaid: o.notSaid, narrator: o.narrator };
  const cast = continuityCast(body);
  const genders = {};
  for (const name of list) genders[name] = sheetBookGender(cast, name);
  const narratorLines = bookNarratorLines(body);
  return {
    genders,
    aliases: aliasSuggestions(body, list, opts),
    family: familySuggestions(body, list, opts),
    deaths: deathSuggestions(body, names, opts),
    voices: characterVoices(body, list, opts),
    narratorLines: narratorLines.size,
    narrator: list.length > 0 ? bookNarrator(body, speakerWho(list)) : null,
    looks: proseFunction('characterLooks') ? characterLooks(body, { ...opts, names: list, aliases: names }) : null,
  };
}
