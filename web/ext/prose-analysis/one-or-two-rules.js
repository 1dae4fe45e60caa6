'use strict';
// Words written as one word or two by what they mean. Each rule names the
// one context where the other form was meant, so a right use is never
// flagged: "I walk everyday." (how often: every day) but "an everyday
// occurrence"; "any more" and "on to"/"onto" are never flagged. The first
// rule that finds a word wins. A rule with atStart finds its word only at a
// sentence's start, with a capital ("May be we should go."). Each pattern
// starts at its word; the words it needs before it are its notAfter
// (saOnlyAfter).

// What may follow a word that ends its clause: a mark, a line's end, the text's end.
const O2_CLAUSE_ENDS = String.raw`[ \t]*(?:[.,;:!?\u2026)"\u201D\u2019\u2014\u2013]|\n|$)`;
const O2_MODALS = String.raw`to|will|would|could|should|might|must|can|can't|didn't|don't|doesn't|won't|wouldn't|couldn't|never`;
const O2_SUBJECTS = 'we|i|you|he|she|they|it|it[\'\u2019]s|there';

let ONE_OR_TWO_RULES = [
  // every day is how often; everyday describes a noun; "the everyday" is a noun.
  {
    ...saRule(String.raw`\bW\b(?=${O2_CLAUSE_ENDS}|\s+(?:at|in|on|for|since|until|till|before|after|when|while|from|with|except|because|now|again|anyway)\b)`,
      { everyday: 'every day' }),
    notAfter: /\b(?:the|an|this|that|of|our|my|your|their|his|her|its)\s+$/i,
  },
  {
    ...saRule(String.raw`\bW\b(?=\s+(?!(?:and|or|but|of|in|on|at|to|for|from|by|as|with|that|when|was|is|were|are|had|has|have|he|she|it|they|we|i|you|the|a|an|his|her|my|our|their|your|this|after|before|until|since)\b)[a-z])`,
      { 'every day': 'everyday' }),
    notAfter: saOnlyAfter('an?|the|our|your|their'),
  },
  saRule(String.raw`\bW\b(?!\s+(?:of|loud|there|here|front|back|into|to)\b)`, { 'with out': 'without' }),
  {
    ...saRule(String.raw`\bW\b(?!\s+(?:the|a|an|his|her|their|my|our|your|its|this|that|some|camp|shop|house|home)\b)`, { 'set up': 'setup' }),
    notAfter: saOnlyAfter('a|the|whole|entire|our|your|their'),
  },
  // allot is a verb: after to or a helping verb; a lot everywhere else.
  { ...saRule(String.raw`\bW\b`, { alot: 'allot' }), notAfter: saOnlyAfter(`${O2_MODALS}|shall|may|did`) },
  {
    ...saRule(String.raw`\bW\b(?=\s+(?:a|an|true|right|wrong|so|late|possible|able|better|best|worse|worth|too|more|less|the\s+case|the\s+one|the\s+only)\b)`,
      { maybe: 'may be' }),
    notAfter: saOnlyAfter('it|there|this|he|she|i|you|we|they'),
  },
  { ...saRule(String.raw`\bW\b(?=\s*,|\s+(?:${O2_SUBJECTS}|that['\u2019]s|this|not|so|someone|somebody)\b)`, { 'may be': 'maybe' }), atStart: true },
  saRule(String.raw`\bW\b(?=\s+(?:been|done|gone|seen|begun|left|started|finished|knew|known|told|said|made|taken|got|gotten|come|heard|decided|agreed|forgotten|eaten|paid|sold)\b)`,
    { 'all ready': 'already' }),
  {
    ...saRule(String.raw`\bW\b(?=\s+to\s+(?:go|leave|start|begin|eat|play|ride|roll|fight|sail|march|party)\b)`, { already: 'all ready' }),
    notAfter: saOnlyAfter('are|were|is|was|be|been|am|get|got|getting|(?:we|they|you)[\'\u2019]re'),
  },
  saRule(String.raw`\bW\b(?=\s+(?:different|wrong|new|unexpected|unnecessary|impossible|unlike|another|forgotten|lost|absent|useless|unknown)\b)`,
    { 'all together': 'altogether' }),
  {
    ...saRule(String.raw`\bW\b(?!\s+(?:too|different|more|less|wrong|new|better|worse|another|unlike|other|unexpected|impossible)\b)`,
      { altogether: 'all together' }),
    notAfter: saOnlyAfter(String.raw`(?:gathered|gather|gathers|gathering|sang|sing|singing|huddled|huddle|brought|bring|bringing|put|puts|putting|lumped|lump|lumping|came|come|coming)(?:\s+(?:us|them|it|everyone))?`),
  },
  {
    ...saRule(String.raw`\bW\b(?=\s+of\b)`, { apart: 'a part' }),
    notAfter: /\b(?:miles|feet|yards|inches|metres|meters|steps|paces|far|wide|years|days|weeks|worlds)\s+$/i,
  },
  {
    ...saRule(String.raw`\bW\b(?=${O2_CLAUSE_ENDS}|\s+(?:and|at|as|when|before|after|again|like|now|then|but|so|because|until|while)\b)`,
      { 'a part': 'apart' }),
    notAfter: saOnlyAfter(String.raw`(?:fell|fall|falls|falling|fallen|came|come|comes|coming|tore|torn|tear|tearing|ripped|rip|ripping|blown|blew|blow|drifted|drift|drifting|grew|grow|growing|miles|worlds)(?:\s+(?:it|them|him|her|us|me))?`),
  },
  { ...saRule(String.raw`\bW\b(?=\s+from\b)`, { 'a part': 'apart' }), atStart: true },
  {
    ...saRule(String.raw`\bW\b(?=${O2_CLAUSE_ENDS})`, { 'any way': 'anyway' }),
    notAfter: /\b(?:in|by|no|to|from|of|for|with|that|there|the|is|was|other|one|this|some|every|each)\s+$/i,
  },
  {
    ...saRule(String.raw`\bW\b(?=\s+(?:possible|shape|whatsoever|that|you|he|she|they|we|i|at|related|connected|responsible|involved|to)\b)`,
      { anyway: 'any way' }),
    notAfter: saOnlyAfter(String.raw`in|(?:is|was|isn't|wasn't|be)\s+there`),
  },
  saRule(String.raw`\bW\b(?=\s+ago\b)`, { sometime: 'some time' }),
  {
    ...saRule(String.raw`\bW\b`, { sometime: 'some time' }),
    notAfter: saOnlyAfter('for|quite|took|take|takes|taking|spent|spend|spends|spending|after|within|need|needs|needed|give|gave|given|waste|wasted|wasting'),
  },
  { ...saRule(String.raw`\bW\b(?=\s*,|\s+(?:${O2_SUBJECTS}|people|things|life)\b)`, { 'some times': 'sometimes' }), atStart: true },
  { ...saRule(String.raw`\bW\b`, { awhile: 'a while' }), notAfter: saOnlyAfter(String.raw`for|in|after|quite|took|take|takes|taking|once\s+in|be|been`) },
  saRule(String.raw`\bW\b(?=\s+of\b)`, { everyone: 'every one' }),
  {
    ...saRule(String.raw`\bW\b(?=\s+(?:the|a|an|his|her|their|my|our|your|its|this|that)\b)`, { 'in to': 'into' }),
    notAfter: saOnlyAfter('walked|walk|walks|walking|ran|run|runs|running|went|go|goes|going|stepped|step|steps|stepping|climbed|climb|climbing|jumped|jump|jumping|fell|fall|falling|looked|look|looking|crept|creep|burst|bursting|slipped|slip|slipping|dived|dove|dive|poured|pour|pouring|moved|move|drove|drive|rode|ride|stared|stare|staring|gazed|gaze|peered|peer|dashed|dash|rushed|rush|hurried|hurry|crashed|crash|bumped|bump|changed|change|changing|transformed|morphed'),
  },
  { ...saRule(String.raw`\bW\b`, { into: 'in to' }), notAfter: saOnlyAfter('give|gives|gave|given|giving|caved|cave|caves|caving') },
  {
    ...saRule(String.raw`\bW\b(?!\s+(?:routine|session|clothes|gear|plan|video|room|partner|buddy)\b)`, { workout: 'work out' }),
    notAfter: saOnlyAfter(`${O2_MODALS}|it['\u2019]ll|things`),
  },
  {
    ...saRule(String.raw`\bW\b(?!\s+(?:of|there|here|the|a|an|how|what|why|that|it|them|well|to|in|on|at|for|from|by|as|so|fine|okay|ok|right|badly)\b)`,
      { 'work out': 'workout' }),
    notAfter: saOnlyAfter('a|the|daily|morning|evening|weekly|quick|intense|full|gym'),
  },
  {
    ...saRule(String.raw`\bW\b(?!\s+(?:punch|blow|round|rounds|stage|game|games|match|matches)\b)`, { knockout: 'knock out' }),
    notAfter: saOnlyAfter(O2_MODALS),
  },
  {
    ...saRule(String.raw`\bW\b(?!\s+(?:of|the|a|an|him|her|them|it|his|their|its|my|your|our|me|us|you|some|any|all|one|two|those|these|that|this|in|on|at|there|here|front|back|side)\b)`,
      { 'knock out': 'knockout' }),
    notAfter: saOnlyAfter('a|the'),
  },
  { ...saRule(String.raw`\bW\b(?!\s+of\b)`, { 'a sleep': 'asleep' }), notAfter: saOnlyAfter('fell|fall|falls|falling|fallen|fast|sound|half') },
  {
    ...saRule(String.raw`\bW\b(?=${O2_CLAUSE_ENDS})`, { 'a sleep': 'asleep' }),
    notAfter: saOnlyAfter('was|were|is|are|am|be|been|being|lay|lies|lying|lie'),
  },
  // Always one word or always two, wherever they stand.
  saRule(String.raw`\bW\b`, { alot: 'a lot', alittle: 'a little', noone: 'no one', eachother: 'each other', everyother: 'every other', everytime: 'every time' }),
  saRule(String.raw`\bW\b`, { 'every where': 'everywhere', 'in tact': 'intact' }),
  saRule(String.raw`\bW\b`, {
    infact: 'in fact', inspite: 'in spite', incase: 'in case', infront: 'in front', atleast: 'at least', aswell: 'as well', ofcourse: 'of course',
    thankyou: 'thank you',
  }),
  // "pay it no nevermind" is a way of speaking.
  { ...saRule(String.raw`\bW\b`, { nevermind: 'never mind' }), notAfter: /\bno\s+$/i },
];
