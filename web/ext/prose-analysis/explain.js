'use strict';
// What each check looks for, shown with the check (text only, never markup).
// A text marked "names its data" says where the check's word lists come from:
// it must name what this program ships (the data tables' notices), so whoever
// changes a table changes its sentence here too.

let PROSE_EXPLAIN = {
  adverbs:
    'Words ending in -ly, outside dialogue. Filler ones (simply, actually, really) can often just go; with the others a stronger verb often does the job alone (\u201Cwalked slowly\u201D \u2192 \u201Ccrept\u201D). Time words like \u201Crecently\u201D and \u201Cfinally\u201D aren\u2019t counted.',
  passive:
    'The subject receives the action (\u201Cthe door was opened\u201D). Active is usually livelier (\u201Cshe opened the door\u201D). How someone is (\u201Cshe was tired\u201D) isn\u2019t counted, nor is dialogue.',
  tensePov:
    'Paragraphs that slip out of the tense or point of view the rest of the book uses. Dialogue and italic text (thoughts) aren\u2019t counted, nor three or more paragraphs in a row told the other way (a frame, a letter).',
  dialogueTags:
    'Tags fancier than \u201Csaid\u201D (\u201Che growled\u201D), or with an adverb. \u201CSaid\u201D reads fast; the dialogue can carry the rest.',
  filterWords:
    'Words like felt, saw, knew, that put the narrator between the reader and the scene. Cutting them puts the reader in it. Dialogue isn\u2019t counted: there, \u201CI saw him\u201D is just how people talk.',
  cliches:
    'Stock phrases readers have met a thousand times. Dialogue isn\u2019t counted: characters may talk in them.',
  // names its data
  repeatedWords:
    'The same word twice within a few sentences, outside dialogue, forms included (looked \u2026 looking). Sometimes deliberate, often not. Names, \u201Csaid\u201D and \u201Casked\u201D aren\u2019t counted, nor the 500 most used words of English (look, eyes, door; counted in film and television subtitles).',
  sentenceStarts:
    'Three or more sentences in a row opening with the same word. Vary a few to break the drumbeat.',
  rhythm:
    'Flat stretches: four or more sentences of about the same length. Long sentences: over 35 words (very long: over 50); the eye marks them yellow and red. Mix lengths for rhythm.',
  paragraphs:
    'Paragraphs over 250 words. Long paragraphs are normal in novels; only the very longest are worth a look, where a break could give the reader air.',
  telling:
    'Feelings named outright (\u201Cshe was angry\u201D) where the scene could show them.',
  // names its data
  crutch:
    'Words you lean on: at least twice as often as in English fiction published 2000\u20132019 (Google Books Ngram Viewer). A word\u2019s forms count together (look, looked, looking). Dialogue isn\u2019t counted.',
  weak:
    'Sentence shapes that pad or delay the action: \u201Cthere was a knock\u201D where \u201Csomeone knocked\u201D would do, and \u201Cbegan to run\u201D where \u201Cran\u201D would. Passive voice is different: that\u2019s about who does the action, not how the sentence is built.',
  // names its data
  senses:
    'How much your writing draws on sight, sound, smell, touch and taste, and what\u2019s felt inside the body. Books that lean only on sight feel thin. Dialogue isn\u2019t counted. Word lists written for Quillbrook.',
  readability:
    'How easy the text is to read (Flesch score), from sentence and word length, and which age\u2019s books its words read like. Not a quality mark: fit it to your readers.',
  dialogue:
    'The share of the text that is spoken, against narrative.',
  dialogueQuotes:
    'Which quotation marks your dialogue uses: double (\u201CHello,\u201D US style) or single (\u2018Hello,\u2019 UK style). Either is fine; lines using the other are flagged.',
  dashes:
    'Whether every dash between words is set the same way: closed em dashes (word\u2014word, US style), spaced en dashes (word \u2013 word, UK style), or another. Either is fine; mixing them isn\u2019t. A range of numbers takes a closed en dash (10\u201320).',
  quoteMarks:
    'Quotation marks and apostrophes all curly (\u201C \u201D \u2018 \u2019) or all straight (" \'), as the book mostly has them. Text pasted in from elsewhere often brings the other kind.',
  ellipses:
    'One kind of ellipsis throughout: \u2026 (one character), ... (three full stops) or . . . (spaced, Chicago style). Either is fine; mixing them isn\u2019t.',
  spacing:
    'Two spaces between words, a space before a comma or full stop (\u201Cword ,\u201D), or none after one (\u201Cword,word\u201D). Times, decimals, web addresses and abbreviations are left alone.',
  twoWays:
    'The same word written two ways in one book: email and e-mail, cooperate and co-operate, all right and alright, okay and OK. The way the book uses most is kept.',
  unfinished:
    'A paragraph with no full stop at the end, a line break mid-sentence, a small letter starting a sentence, or a quotation mark or bracket never closed. Headings, abbreviations and the paragraph being written are left alone.',
  doubled:
    'A word typed twice (\u201Cthe the\u201D) and doubled marks (\u201C,,\u201D \u201C,.\u201D \u201C?.\u201D). Words people do say twice (had had, that that, bye bye) aren\u2019t counted, and in dialogue only little words like \u201Cthe\u201D and \u201Cto\u201D are.',
  continuity:
    'Someone who gets up while already standing or sits while already sitting; or eyes, hair, height or writing hand that change (\u201CSarah\u2019s eyes: green in ch. 2, blue in ch. 19\u201D). Narration only; dyed or cut hair is a change, not a slip.',
  headHops:
    'A scene told from inside one character (\u201CAnna knew\u201D, \u201Cshe wondered\u201D, \u201Cher heart sank\u201D) that goes into another\u2019s (\u201CMark wondered\u201D): by name, or a he or she that can only be them. Narration only; \u201CHe knew that Zeena must be wondering\u201D stays his thought.',
  duplicates:
    'The same paragraph (8 words or more) twice in the book: pasted twice, or left behind after a move. Spaces don\u2019t count; every word does. Ignore one that\u2019s meant (a refrain, a line said twice).',
  // names its data
  inclusive:
    'Words that may read as dated or hurtful (\u201Cwheelchair-bound\u201D, \u201Cauthoress\u201D), each with what\u2019s used now. Off until you turn it on: novels use such words on purpose, in a character\u2019s voice or a period. Dialogue isn\u2019t counted. Terms picked by hand from retext-equality\u2019s list (the one alex uses), with racial and sexual slurs from Surge AI\u2019s profanity list.',
  // names its data
  soundAlike:
    'A real word where its sound-alike was meant: whose and who\u2019s, pour and pore over, then and than. In dialogue \u201Cwould of\u201D is left alone (a way of speaking). Rules written for Quillbrook for the commonest mix-ups.',
  grammar:
    'A grammar slip a spell checker can\u2019t see: \u201Cthey was\u201D, \u201Chad went\u201D, \u201Ca apple\u201D. No AI.',
  spellCheck:
    'A typo: \u201Crecieve\u201D, \u201Cteh\u201D. It knows your book: your characters, places and invented words are never flagged. No AI.',
  oneOrTwo:
    'Written as one word or two by what it means: every day (each day) or everyday (ordinary), may be or maybe, all ready or already, a part or apart. And a lot, each other, in fact: always two.',
  // names its data
  uncommon:
    'Long words (7 letters or more) most readers don\u2019t know (words outside the SCOWL word lists and the commonest words of film and television subtitles). A rare word can be just right; many can slow the reading. Names and dialogue aren\u2019t counted.',
  nameSlips:
    'A person\u2019s or a place\u2019s name spelled differently from how the book usually spells it (\u201CMeagan\u201D among the \u201CMegan\u201Ds, \u201CHarrow Gate\u201D for \u201CHarrowgate\u201D). Ignore it when it\u2019s a different person or place.',
  chicago:
    'The Chicago Manual of Style\u2019s punctuation, used by most US publishers: commas and full stops inside the closing quote, and numbers up to a hundred in words. How you set dashes is up to you (Dashes checks they match).',
  dialoguePunct:
    'A full stop where a tag follows (\u201CHello.\u201D she said), no comma (\u201CHello\u201D she said), the comma outside the quote, a capital after the comma, or a comma before an action: \u201CHello,\u201D she smiled \u2192 \u201CHello.\u201D She smiled.',
  toneSlips:
    'Narration words out of tone: old ones fiction rarely uses today (gaily, perforce), or, set before the 1960s, casual ones novels keep for dialogue (yeah, gonna). Dialogue isn\u2019t counted.',
  // names its data
  olderWords:
    'Words books for your readers rarely use, judged by how common each word is (a rough guide). Only with younger readers set in Bird\u2019s Eye\u2019s settings. Dialogue counts too.',
  // names its data
  outOfTime:
    'Words that came into use after the year your book is set in (a list of newer words with their decades, written for Quillbrook): a laptop in 1890. Only with the year set in Bird\u2019s Eye\u2019s settings. Dialogue counts too.',
  // names its data
  abstract:
    'Sentences with two or more words no one can picture (aspect, manner, concept, quality): nouns whose every meaning in WordNet is an idea, a state, an act or a relation. Dialogue isn\u2019t counted.',
  whiteRoom:
    'Long stretches with nothing to see, hear, smell or touch: no things, places or weather. People talk or think in an empty room. Dialogue counts too.',
  monologues:
    'Speeches of over 250 words without a break, added up across paragraphs (a speech tag alone isn\u2019t a break). A beat, a reaction or a question from someone else keeps the scene alive.',
  chapterOpenings:
    'Chapters that open by waking up, with the weather or in front of a mirror: the openings agents and editors say they see most. Needs Bird\u2019s Eye\u2019s chapters.',
  stage:
    'Nods, shrugs, sighs, smiles, glances: body language that fills the space between lines. A few help; many start to feel like stage directions. Dialogue isn\u2019t counted.',
  punctuation:
    'Exclamation marks, ellipses and dashes in the narration, per 1,000 words. Every writer leans on one of them; in dialogue they\u2019re the character\u2019s voice, so they aren\u2019t counted.',
  ingOpeners:
    'Sentences opening on an -ing word and a comma (\u201CTurning, she opened the door\u201D). Often two actions that can\u2019t happen at once. Dialogue isn\u2019t counted.',
  // names its data
  spelling:
    'Words spelled the other way from the rest of the book: US against UK (color, colour), or -ize against -ise (realize, realise). Either is fine; mixing them isn\u2019t. Pairs from VarCon.',
  pacing:
    'Chapters whose sentence length or amount of dialogue differs a lot from the rest of the book, which can mean a change of pace.',
};
