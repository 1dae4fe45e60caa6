'use strict';
// Hand-written sound-alike rules for wrong words from a to f, in
// alphabetical order of the pair. The built-in list is the three files' rules
// in order, a to f, g to p, q to z (sound-alike-rules.js joins them): the
// first rule that finds a word wins, so a narrower rule goes before a wider
// one for the same word.
//
// Each rule names a context in which only one word of the pair can be meant:
// a fixed phrase ("with baited breath"), a word that only one of them takes
// ("a bail of hay") or a form that is no word at all ("alotted"). Where both
// words are right in most places (council and counsel, formally and
// formerly), the rule keeps to its phrase and misses other slips rather than
// flag correct prose, dialogue or older English.

// Helping verbs and "to": what stands before a verb's plain form.
const SA_AF_BEFORE_VERB = String.raw`to|will|would|shall|should|could|can|cannot|can['\u2019]t|couldn['\u2019]t|must|might|may|did|didn['\u2019]t|do|don['\u2019]t|does|doesn['\u2019]t|won['\u2019]t|wouldn['\u2019]t|never`;
const SA_AF_OBJECT = 'him|her|them|me|us|you';

const SOUND_ALIKE_RULES_A_F = [
  // a lot / allot: allot is a verb, never "allot of"; "a lot" never follows a helping verb with a thing allotted after it.
  { ...saRule(String.raw`\bW\b(?=\s+of\b)`, { allot: 'a lot' }), notAfter: new RegExp(String.raw`\b(?:${SA_AF_BEFORE_VERB}|not)\s+$`, 'i') },
  { ...saRule(String.raw`\bW\b`, { allot: 'a lot' }), notAfter: saOnlyAfter(String.raw`thanks`) },
  { ...saRule(String.raw`\bW\s+(?:each|every|them|him|her|us|funds|seats|land|rooms)\b`, { 'a lot': 'allot' }), notAfter: saOnlyAfter('will|would|shall|must|should') },
  // a part / apart: what falls or comes apart; "apart of" is part of something.
  {
    // Only where the thing has come apart: "there came a part where" is a part.
    ...saRule(String.raw`\bW\b(?=\s*[.,;:!?\u2014]|\s+(?:at|from|and|in\s+(?:his|her|my|their|your|our)\s+hands)\b)`, { 'a part': 'apart' }),
    notAfter: saOnlyAfter('fell|fall|falls|falling|fallen|torn|tore|tear|tears|tearing|ripped|pulled|blown|blew|broke|broken|miles|worlds'),
  },
  { ...saRule(String.raw`\bW\s+of\s+(?:the|this|that|a|an|my|your|his|her|our|their|it|something|every)\b`, { apart: 'a part' }), notAfter: saOnlyAfter(String.raw`(?:be|being|been|become|became|feel|felt|is|was|are|were|am)`) },
  // accept / except: an offer is accepted; everyone else is excepted.
  {
    ...saRule(String.raw`\bW\b(?=\s+(?:the|his|her|my|your|their|our|this|that|an?)\s+(?:offer|invitation|apology|apologies|proposal|challenge|award|gift|terms|inevitable|truth|fact)\b)`,
      { except: 'accept', excepted: 'accepted', excepting: 'accepting', excepts: 'accepts' }),
    notAfter: /^(?![\s\S]*\b(?:to|will|would|i|we|they|you|he|she|not|gladly|and|did|cannot|can|could|must|should|never|finally|refused\s+to)\s+$)/i,
  },
  { ...saRule(String.raw`\bW\s+(?:for\b|me\b|him\b|her\b|us\b|them\b)`, { accept: 'except' }), notAfter: saOnlyAfter(String.raw`(?:everyone|everybody|everything|anyone|anybody|anything|nobody|nothing)`) },
  // ado / to do: "without further ado"; ado is right wherever it stands as a noun.
  { ...saRule(String.raw`\bW\b`, { 'to do': 'ado' }), notAfter: saOnlyAfter('further') },
  { ...saRule(String.raw`\bW\s+about\s+nothing\b`, { 'to do': 'ado' }), notAfter: saOnlyAfter('much') },
  // advice / advise: the noun after a word that only a noun takes; the verb with its person after it.
  { ...saRule(String.raw`\bW\b(?!\s+(?:${SA_AF_OBJECT}|it)\b)`, { advise: 'advice' }), notAfter: saOnlyAfter(String.raw`(?:some|good|bad|sound|wise|expert|legal|medical|friendly|professional|piece\s+of|pieces\s+of|bit\s+of|word\s+of|the\s+best|for\s+your)`) },
  { ...saRule(String.raw`\bW\s+(?:you|him|her|them|me|us|against)\b`, { advice: 'advise', adviced: 'advised' }), notAfter: saOnlyAfter(String.raw`(?:would|will|should|shall|could|must|i|we|strongly)`) },
  // aerie / airy: an eagle's nest; a light and airy room.
  { ...saRule(String.raw`\bW\b`, { airy: 'aerie' }), notAfter: saOnlyAfter(String.raw`(?:eagle|eagle's|eagles'|hawk's|falcon's)`) },
  { ...saRule(String.raw`\bW\b`, { aerie: 'airy' }), notAfter: saOnlyAfter(String.raw`light\s+and`) },
  // affect / effect: the noun after a word only a noun takes; the verb with a person as its object.
  {
    ...saRule(String.raw`\bW\b(?=\s+(?:on|upon)\s)`, { affect: 'effect', affects: 'effects' }),
    notAfter: /^(?![\s\S]*\b(?:an|no|any|little|great|much|some|the\s+same|the\s+opposite|an\s+immediate|a\s+great|a\s+strong|a\s+lasting|a\s+profound|a\s+huge|a\s+big|an\s+adverse|a\s+positive|a\s+negative)\s+$)/i,
  },
  { ...saRule(String.raw`\bW\b`, { affect: 'effect', affects: 'effects' }), notAfter: saOnlyAfter(String.raw`side`) },
  { ...saRule(String.raw`\bW\b`, { affect: 'effect', affects: 'effects' }), notAfter: saOnlyAfter(String.raw`(?:took|take|takes|taking|taken|come\s+into|came\s+into|comes\s+into|coming\s+into|went\s+into|goes\s+into|put\s+into|in\s+full|cause\s+and|to\s+that|to\s+this|to\s+the\s+same|for\s+dramatic|special|sound|greenhouse)`) },
  saRule(String.raw`\bW\s+(?:me|him|us)\b(?!\s+(?:to|into|out|as)\b)`, { effect: 'affect', effected: 'affected', effecting: 'affecting', effects: 'affects' }),
  { ...saRule(String.raw`\bW\b`, { effected: 'affected', effecting: 'affecting' }), notAfter: saOnlyAfter(String.raw`(?:deeply|greatly|badly|profoundly|adversely|strongly|hardly|seriously|negatively|emotionally|visibly|not\s+at\s+all)`) },
  // age / edge: the edge of a seat or a blade; someone at the age of ten.
  { ...saRule(String.raw`\bW\s+of\s+(?:my|his|her|their|your|our|the|a)\s+(?:seat|chair|bed|table|cliff|desk|roof|sofa|couch|stool)\b`, { age: 'edge' }), notAfter: saOnlyAfter(String.raw`on\s+the`) },
  { ...saRule(String.raw`\bW\b`, { age: 'edge' }), notAfter: saOnlyAfter(String.raw`cutting`) },
  { ...saRule(String.raw`\bW\s+of\s+(?:\d+|two|three|four|five|six|seven|eight|nine|ten|eleven|twelve|thirteen|fourteen|fifteen|sixteen|seventeen|eighteen|nineteen|twenty|thirty|forty|fifty|sixty|seventy|eighty|ninety)\b(?=\s*(?:[.,;!?]|and\b|years\b|\n|$))`, { edge: 'age' }), notAfter: saOnlyAfter(String.raw`at\s+the`) },
  // ail / ale: what ails someone; a pint of ale.
  { ...saRule(String.raw`\bW\s+(?:you|him|her|them|me|us|thee|ye)\b`, { ale: 'ail', ales: 'ails', aled: 'ailed' }), notAfter: saOnlyAfter(String.raw`what`) },
  { ...saRule(String.raw`\bW\b`, { ail: 'ale' }), notAfter: saOnlyAfter(String.raw`(?:pint|pints|glass|mug|tankard|jug|barrel|keg|flagon|cup)\s+of`) },
  { ...saRule(String.raw`\bW\b`, { ail: 'ale' }), notAfter: saOnlyAfter(String.raw`ginger`) },
  // air / err: to err is human, err on the side of caution; the open air.
  { ...saRule(String.raw`\bW\s+is\s+human\b`, { air: 'err' }), notAfter: saOnlyAfter(String.raw`to`) },
  saRule(String.raw`\bW\s+on\s+the\s+side\s+of\b`, { air: 'err', aired: 'erred', airing: 'erring', airs: 'errs' }),
  { ...saRule(String.raw`\bW\b`, { err: 'air' }), notAfter: saOnlyAfter(String.raw`(?:open|fresh|thin|night|morning|evening|mountain|sea)`) },
  // airs / errs: putting on airs, airs and graces.
  { ...saRule(String.raw`\bW\b`, { errs: 'airs' }), notAfter: saOnlyAfter(String.raw`(?:put|puts|putting)\s+on(?:\s+(?:(?:such|her|his|their|any|no)))?`) },
  { ...saRule(String.raw`\bW\b`, { errs: 'airs' }), notAfter: saOnlyAfter(String.raw`(?:give|gives|giving|gave|given)\s+(?:herself|himself|themselves|yourself|myself)`) },
  saRule(String.raw`\bW\s+and\s+graces\b`, { errs: 'airs' }),
  // aisle / isle: walking down the aisle; a desert isle.
  { ...saRule(String.raw`\bW\b(?!\s+of\b)`, { isle: 'aisle' }), notAfter: saOnlyAfter(String.raw`(?:walk|walked|walking|walks|led|lead|leads|leading|march|marched|marching|went|go|going)\s+(?:down|up)\s+the`) },
  saRule(String.raw`\bW\s+seats?\b`, { isle: 'aisle' }),
  { ...saRule(String.raw`\bW\b`, { aisle: 'isle', aisles: 'isles' }), notAfter: saOnlyAfter(String.raw`(?:desert|tropical)`) },
  // albeit / all be it: albeit is right wherever it stands, so only the three words are looked for.
  {
    ...saRule(String.raw`\bW\b(?=\s+(?:a|an|the|with|in|at|only|somewhat|slightly|briefly|reluctantly|slowly|not|one|very|rather)\b)`, { 'all be it': 'albeit' }),
    notAfter: saOnlyAfter(','),
  },
  // allotted / alotted
  saRule(String.raw`\bW\b`, { alotted: 'allotted' }),
  // allowed / aloud: reading or thinking aloud; being allowed to.
  { ...saRule(String.raw`\bW\b(?!\s+(?:to|him|her|them|me|us|it|the|a|an|for|by|in|into|out|himself|herself|themselves|myself)\b)`, { allowed: 'aloud' }), notAfter: saOnlyAfter(String.raw`(?:read|reads|reading|out|think|thinking|thought|said|say|says|laughed|laugh|laughing|wondered|wonder|mused|spoke|speak|cried|prayed|counted|sang|sing)`) },
  { ...saRule(String.raw`\bW\b(?=\s*[.,;!?])`, { allowed: 'aloud' }), notAfter: saOnlyAfter(String.raw`(?:read|reads|reading)\s+(?:it|them|(?:the|his|her|their|my|your|our)\s+[a-z]+)`) },
  { ...saRule(String.raw`\bW\s+to\s+(?!(?:him|her|them|me|us|you|the|a|an|my|his|their|your|our|herself|himself|themselves|myself|yourself|each|one|itself|every|some|all|this|that)\b)`, { aloud: 'allowed' }), notAfter: saOnlyAfter(String.raw`(?:be|been|being|is|was|were|are|am|not|isn['\u2019]t|wasn['\u2019]t|weren['\u2019]t|aren['\u2019]t|never|only|get|got|gets)`) },
  // altar / alter: kneeling at the altar; altering a course.
  { ...saRule(String.raw`\bW\b(?=\s*[.,;!?]|\s+(?:rail|rails|steps|cloth|of|and|with|in)\b)`, { alter: 'altar', alters: 'altars' }), notAfter: saOnlyAfter(String.raw`(?:at|before|to|from|near|upon|on)\s+the`) },
  saRule(String.raw`\bW\s+(?:boy|boys|girl|girls|rail|cloth|server|servers)\b`, { alter: 'altar' }),
  saRule(String.raw`\bW\s+egos?\b`, { altar: 'alter' }),
  { ...saRule(String.raw`\bW\s+(?:the|his|her|their|its|my|your|our|course|it|them)\b(?!\s+(?:of|rail|steps)\b)`, { altar: 'alter' }), notAfter: saOnlyAfter(String.raw`(?:to|could|would|will|can|cannot|must|should|might|never)`) },
  // and / in: by and large, once in a while, rock and roll.
  { ...saRule(String.raw`\bW\s+large\b`, { in: 'and' }), notAfter: saOnlyAfter(String.raw`by`) },
  { ...saRule(String.raw`\bW\s+roll\b`, { in: 'and' }), notAfter: saOnlyAfter(String.raw`rock`) },
  { ...saRule(String.raw`\bW\s+a\s+while\b`, { and: 'in' }), notAfter: saOnlyAfter(String.raw`once`) },
  // and / of: all of a sudden, to and fro.
  { ...saRule(String.raw`\bW\s+a\s+sudden\b`, { and: 'of' }), notAfter: saOnlyAfter(String.raw`all`) },
  { ...saRule(String.raw`\bW\s+fro\b`, { of: 'and' }), notAfter: saOnlyAfter(String.raw`to`) },
  // anecdote / antidote: an antidote to a poison; telling an anecdote.
  saRule(String.raw`\bW\s+(?:to|for|against)\s+(?:the\s+|this\s+|that\s+|his\s+|her\s+|a\s+|its\s+)?(?:poison|poisons|venom|toxin|bite|sting|snakebite)\b`, { anecdote: 'antidote', anecdotes: 'antidotes' }),
  { ...saRule(String.raw`\bW\b`, { antidote: 'anecdote', antidotes: 'anecdotes' }), notAfter: saOnlyAfter(String.raw`(?:told|tell|tells|telling|recounted|related|relates|shared|amusing|funny)(?:\s+(?:an|a|the))?`) },
  // another words / in other words
  saRule(String.raw`\bW(?=\s*,)`, { 'another words': 'in other words' }),
  // ant / aunt: an aunt and uncle; an ant hill.
  saRule(String.raw`\bW\s+and\s+uncles?\b`, { ant: 'aunt', ants: 'aunts' }),
  { ...saRule(String.raw`\bW\b`, { ant: 'aunt', ants: 'aunts' }), notAfter: saOnlyAfter(String.raw`(?:uncles?)\s+and`) },
  saRule(String.raw`\bW\s+(?:hill|hills|colony|colonies|nest|nests|farm)\b`, { aunt: 'ant', aunts: 'ants' }),
  // arc / ark: Noah's ark, the ark of the covenant; a story's arc.
  { ...saRule(String.raw`\bW\b`, { arc: 'ark' }), notAfter: saOnlyAfter(String.raw`noah['\u2019]?s`) },
  saRule(String.raw`\bW\s+of\s+the\s+covenant\b`, { arc: 'ark' }),
  { ...saRule(String.raw`\bW\b`, { ark: 'arc', arks: 'arcs' }), notAfter: saOnlyAfter(String.raw`(?:story|narrative|character|plot|electric|electrical)`) },
  saRule(String.raw`\bW\s+(?:welder|welders|welding|lamp|lamps)\b`, { ark: 'arc' }),
  // arrow / narrow: the straight and narrow; a bow and arrow.
  { ...saRule(String.raw`\bW\b`, { arrow: 'narrow' }), notAfter: saOnlyAfter(String.raw`straight\s+and`) },
  { ...saRule(String.raw`\bW\b`, { narrow: 'arrow', narrows: 'arrows' }), notAfter: saOnlyAfter(String.raw`bows?\s+and`) },
  // aspersions / dispersions: aspersions are cast; dispersion is right everywhere else.
  { ...saRule(String.raw`\bW\b`, { dispersions: 'aspersions' }), notAfter: saOnlyAfter(String.raw`(?:cast|casts|casting)`) },
  // assault / insult: adding insult to injury; assault and battery.
  { ...saRule(String.raw`\bW\s+to\s+injury\b`, { assault: 'insult' }), notAfter: saOnlyAfter(String.raw`add(?:s|ed|ing)?`) },
  saRule(String.raw`\bW\s+and\s+battery\b`, { insult: 'assault' }),
  // asterisk / astrick
  saRule(String.raw`\bW\b`, { astrick: 'asterisk', astricks: 'asterisks' }),
  // away / aweigh: anchors aweigh; far away.
  { ...saRule(String.raw`\bW\b(?=\s*[!.,])`, { away: 'aweigh' }), notAfter: saOnlyAfter(String.raw`anchors`) },
  { ...saRule(String.raw`\bW\b`, { aweigh: 'away' }), notAfter: saOnlyAfter(String.raw`(?:go|gone|went|right|far|run|ran|walk|walked|get|got|put|throw|threw|fade|faded|turn|turned|pass|passed|slip|slipped|give|gave|given)`) },
  // b-line / beeline
  { re: /\b(b-line|b\s+line)(?=\s+(?:for|to|towards?|straight)\b)/i, to: 'beeline' },
  // back / beck: at someone's beck and call; back and forth.
  { ...saRule(String.raw`\bW\s+and\s+call\b`, { back: 'beck' }), notAfter: saOnlyAfter(String.raw`at\s+(?:his|her|their|my|your|our|one['\u2019]s|the|everyone['\u2019]s)`) },
  saRule(String.raw`\bW\s+and\s+forth\b`, { beck: 'back' }),
  // bacon / beacon: a beacon of hope; bacon and eggs.
  saRule(String.raw`\bW\s+of\s+(?:hope|light|freedom|liberty|sanity|reason)\b`, { bacon: 'beacon', bacons: 'beacons' }),
  saRule(String.raw`\bW\s+and\s+(?:eggs|sausages?|beans)\b`, { beacon: 'bacon' }),
  { ...saRule(String.raw`\bW\b`, { beacon: 'bacon' }), notAfter: saOnlyAfter(String.raw`(?:crispy|fried|streaky|smoked|rashers?\s+of)`) },
  // bail / bale: a bale of hay; bail for a prisoner, bailing out water.
  saRule(String.raw`\bW\s+of\s+(?:hay|straw|cotton|wool|paper|silage)\b`, { bail: 'bale', bails: 'bales' }),
  saRule(String.raw`\bW\s+(?:twine|wire|hooks?|machine)\b`, { bailing: 'baling' }),
  { ...saRule(String.raw`\bW\b`, { bale: 'bail' }), notAfter: saOnlyAfter(String.raw`(?:post|posted|posting|jump|jumped|jumping|skip|skipped|skipping|without|grant|granted|deny|denied|refused|release\s+on|released\s+on|out\s+on)`) },
  // Baling water out of a boat is an older spelling: only a person is bailed out.
  saRule(String.raw`\bW\s+(?:him|her|them|me|us)\s+out\b`, { bale: 'bail', baled: 'bailed', baling: 'bailing' }),
  // baited / bated: with bated breath; a baited hook.
  saRule(String.raw`\bW\s+breath\b`, { baited: 'bated' }),
  saRule(String.raw`\bW\s+(?:(?:the|a|his|her|their)\s+)?(?:hook|hooks|trap|traps|line|lines|snare|snares)\b`, { bated: 'baited' }),
  // bald / bold: a bald eagle or patch; bold as brass.
  saRule(String.raw`\bW\s+(?:eagle|eagles|patch|patches|spot|spots|tyres?|tires?)\b`, { bold: 'bald' }),
  saRule(String.raw`\bW\s+as\s+brass\b`, { bald: 'bold' }),
  saRule(String.raw`\bW\s+(?:type|typeface|font|print|lettering)\b`, { bald: 'bold' }),
  // balling / bawling: bawling one's eyes out; balling one's fists.
  saRule(String.raw`\bW\s+(?:his|her|their|my|your|our)\s+eyes\s+out\b`, { balling: 'bawling', balled: 'bawled', ball: 'bawl', balls: 'bawls' }),
  saRule(String.raw`\bW\s+(?:(?:his|her|their|my|your|our)\s+)?(?:fists?|hands?\s+into\s+fists)\b`, { bawling: 'balling', bawled: 'balled' }),
  // bare / bear: bear with me, bear in mind, the brunt borne; bare feet, the bare minimum.
  saRule(String.raw`\bW\s+with\s+(?:me|us|him|her|them)\b(?=\s*[.,;!?]|\s+(?:a|for|while|please)\b)`, { bare: 'bear' }),
  saRule(String.raw`\bW\s+in\s+mind\b`, { bare: 'bear', bares: 'bears', baring: 'bearing' }),
  saRule(String.raw`\bW\s+the\s+(?:brunt|burden|weight|cost|pain|blame)\b`, { bare: 'bear', bares: 'bears', baring: 'bearing' }),
  saRule(String.raw`\bW\s+(?:feet|footed|handed|minimum|essentials|necessities|bones)\b`, { bear: 'bare' }),
  { ...saRule(String.raw`\bW\s+(?:hands|feet)\b`, { bear: 'bare' }), notAfter: saOnlyAfter(String.raw`(?:with|in)\s+(?:his|her|their|my|your|our)`) },
  { ...saRule(String.raw`\bW\b(?=\s*[.,;!?]|\s+(?:the|his|her|their|my|your|our)\b)`, { bear: 'bare' }), notAfter: saOnlyAfter(String.raw`laid`) },
  // bared / barred: bared teeth; barred from a place.
  saRule(String.raw`\bW\s+(?:his|her|their|its|my|your|our)\s+(?:teeth|fangs|soul|souls|chest|breast)\b`, { barred: 'bared', barring: 'baring' }),
  saRule(String.raw`\bW\s+from\s+(?:entering|attending|voting|leaving|speaking|seeing|coming|going|playing|holding|office)\b`, { bared: 'barred' }),
  // barred / barrel: no holds barred; over a barrel.
  { ...saRule(String.raw`\bW\b`, { barrel: 'barred' }), notAfter: saOnlyAfter(String.raw`no\s+holds`) },
  { ...saRule(String.raw`\bW\b(?=\s*[.,;!?]|\s*$)`, { barred: 'barrel' }), notAfter: saOnlyAfter(String.raw`over\s+a`) },
  // base / basis, bases / basis: on a daily basis; the base of a hill; covering all the bases.
  { ...saRule(String.raw`\bW\b`, { base: 'basis', bases: 'basis' }), notAfter: saOnlyAfter(String.raw`on\s+an?\s+(?:daily|weekly|monthly|yearly|regular|temporary|permanent|trial|voluntary|nightly|hourly|case-by-case|part-time|full-time|first-name|need-to-know)`) },
  { ...saRule(String.raw`\bW\s+of\s+(?:the|his|her|its|their|my|your|our)\s+(?:hill|mountain|mountains|tree|trees|skull|spine|neck|stairs|staircase|cliff|cliffs|tower|column|pillar|statue|lamp|throat)\b`, { basis: 'base' }), notAfter: saOnlyAfter(String.raw`the`) },
  { ...saRule(String.raw`\bW\b`, { basis: 'bases' }), notAfter: saOnlyAfter(String.raw`(?:cover|covers|covered|covering|touch|touched|touching)\s+all\s+(?:the|my|our|his|her|their|your)`) },
  // bat / batter: not batting an eye; batter for pancakes.
  saRule(String.raw`\bW\s+an\s+(?:eye|eyelid)\b`, { batter: 'bat', battered: 'batted', battering: 'batting' }),
  { ...saRule(String.raw`\bW\b`, { bat: 'batter' }), notAfter: saOnlyAfter(String.raw`(?:pancake|cake|beer|tempura)`) },
  // batten / battle: batten down the hatches; a battle cry.
  saRule(String.raw`\bW\s+down\s+the\s+hatches\b`, { battle: 'batten', battled: 'battened', battling: 'battening' }),
  saRule(String.raw`\bW\s+(?:cry|cries|field|fields|ground|plan|plans|ship|ships|axe|scars?|of\s+wits|of\s+wills)\b`, { batten: 'battle', battens: 'battles' }),
  // beat / beet, beating / beeting: beet red; skipping a beat.
  { ...saRule(String.raw`\bW\s+red\b`, { beat: 'beet' }), notAfter: saOnlyAfter(String.raw`(?:turned|turn|turning|turns|went|go|goes|going|gone)`) },
  { ...saRule(String.raw`\bW\b`, { beet: 'beat' }), notAfter: saOnlyAfter(String.raw`(?:skip|skipped|skipping|skips|missed|missing|miss)\s+a`) },
  saRule(String.raw`\bW\s+around\s+the\s+bush\b`, { beet: 'beat', beeting: 'beating' }),
  saRule(String.raw`\bW\b`, { beeting: 'beating' }),
  // beck and call / beckon call
  saRule(String.raw`\bW\b`, { 'beckon call': 'beck and call' }),
  // bell / belle: the belle of the ball; a church bell.
  { ...saRule(String.raw`\bW\s+of\s+the\s+ball\b`, { bell: 'belle' }), notAfter: saOnlyAfter(String.raw`the`) },
  saRule(String.raw`\bW\s+(?:tower|towers|rang|rings|ringer|ringers|ringing|tolled|tolling|rope)\b`, { belle: 'bell', belles: 'bells' }),
  { ...saRule(String.raw`\bW\b`, { belle: 'bell', belles: 'bells' }), notAfter: saOnlyAfter(String.raw`(?:church|door|school|dinner|sleigh)`) },
  // berry / bury: burying the hatchet or the dead; berries on a bush.
  saRule(String.raw`\bW\s+the\s+(?:hatchet|dead|body|bodies)\b`, { berry: 'bury', berried: 'buried', berrying: 'burying' }),
  saRule(String.raw`\bW\s+(?:alive|deep)\b`, { berried: 'buried' }),
  saRule(String.raw`\bW\s+(?:bushes|bush|juice|pie|pies|jam|picking|stains?)\b`, { bury: 'berry', buries: 'berries' }),
  // berth / birth: a wide berth; a birth certificate.
  { ...saRule(String.raw`\bW\b`, { birth: 'berth' }), notAfter: saOnlyAfter(String.raw`(?:wide|wider|widest)`) },
  saRule(String.raw`\bW\s+(?:certificate|certificates|rate|rates|control|mother|father|parents?|defects?|weight|canal|place|day)\b`, { berth: 'birth' }),
  { ...saRule(String.raw`\bW\s+to\b`, { berth: 'birth' }), notAfter: saOnlyAfter(String.raw`(?:give|gave|giving|gives|given)`) },
  // beside / besides: beside oneself with rage; "Besides, ..." opening a sentence.
  saRule(String.raw`\bW\s+(?:himself|herself|themselves|myself|yourself)\s+with\s+(?:rage|joy|grief|anger|fury|worry|excitement|delight|fear|happiness|jealousy)\b`, { besides: 'beside' }),
  saRule(String.raw`(?:^|[.!?]["\u201D\u2019]?\s+|\n)W(?=\s*,)`, { beside: 'besides' }),
  // bias / biased: biased as a describing word after a word of degree.
  { ...saRule(String.raw`\bW\b(?=\s*[.,;!?]|\s+(?:against|towards?|in\s+favou?r)\b)`, { bias: 'biased' }), notAfter: saOnlyAfter(String.raw`(?:very|so|too|totally|completely|extremely|quite|rather|somewhat|heavily|deeply|hopelessly|terribly)`) },
  { ...saRule(String.raw`\bW\s+(?:opinion|view|account|judge|jury|report|decision|referee|source|reading)\b`, { bias: 'biased' }), notAfter: saOnlyAfter(String.raw`a`) },
  // bipolar / polar: bipolar disorder; a polar bear.
  saRule(String.raw`\bW\s+disorder\b`, { polar: 'bipolar' }),
  saRule(String.raw`\bW\s+(?:bears?|ice|icecaps?|ice\s+caps?|regions?|expedition|explorers?|vortex)\b`, { bipolar: 'polar' }),
  // blase faire / laissez-faire
  saRule(String.raw`\bW\b`, { 'blase faire': 'laissez-faire', 'blas\u00E9 faire': 'laissez-faire' }),
  // blew / blue: out of the blue, black and blue; the wind blew.
  { ...saRule(String.raw`\bW\b`, { blew: 'blue' }), notAfter: saOnlyAfter(String.raw`(?:black\s+and|out\s+of\s+the|navy|royal|baby|pale)`) },
  saRule(String.raw`\bW\s+(?:eyes|sky|skies|jeans)\b(?=\s*[.,;!?]|\s+(?:and|were|was|of)\b)`, { blew: 'blue' }),
  { ...saRule(String.raw`\bW\s+(?:out|up|away|off|open|over|through|across|in|his|her|their|my|our|its|the)\b`, { blue: 'blew' }), notAfter: saOnlyAfter(String.raw`(?:wind|breeze|gale|gust|he|she)`) },
  // boar / bore: a wild boar; boring and bored.
  { ...saRule(String.raw`\bW\b`, { bore: 'boar', bores: 'boars' }), notAfter: saOnlyAfter(String.raw`wild`) },
  saRule(String.raw`\bW\s+(?:hunt|hunting|hunts|tusks?|spear|spears)\b`, { bore: 'boar' }),
  saRule(String.raw`\bW\b`, { boared: 'bored', boaring: 'boring' }),
  // board / bored: bored stiff, bored to death; a board of directors.
  saRule(String.raw`\bW\s+(?:stiff|to\s+tears|to\s+death|out\s+of\s+(?:my|his|her|their|your|our)\s+(?:mind|minds|skull))\b`, { board: 'bored' }),
  { ...saRule(String.raw`\bW\b(?=\s*[.,;!?]|\s+with\b)`, { board: 'bored' }), notAfter: saOnlyAfter(String.raw`(?:so|very|too|getting|utterly|completely|totally|terribly|incredibly)`) },
  saRule(String.raw`\bW\s+(?:of\s+(?:directors|governors|trustees|education)|meeting|meetings)\b`, { bored: 'board' }),
  // boarder / border: across the border; a paying boarder.
  saRule(String.raw`\bW\s+(?:crossing|crossings|patrol|patrols|guards?|control|town|towns|collie|collies|terriers?|dispute|disputes|region)\b`, { boarder: 'border', boarders: 'borders' }),
  { ...saRule(String.raw`\bW\b`, { boarder: 'border' }), notAfter: saOnlyAfter(String.raw`(?:across|over|cross|crossed|crossing|crosses)\s+the`) },
  { ...saRule(String.raw`\bW\b`, { border: 'boarder', borders: 'boarders' }), notAfter: saOnlyAfter(String.raw`paying`) },
  // bogged / boggled: the mind boggles; bogged down.
  { ...saRule(String.raw`\bW\b`, { bogged: 'boggled' }), notAfter: saOnlyAfter(String.raw`(?:mind|minds)`) },
  saRule(String.raw`\bW\s+(?:the|my|his|her|their|your|our)\s+minds?\b`, { bogged: 'boggled' }),
  saRule(String.raw`\bW\s+down\b`, { boggled: 'bogged' }),
  // bold / bowled: bowled over; bold is right everywhere else.
  { ...saRule(String.raw`\bW\s+over\b`, { bold: 'bowled' }), notAfter: saOnlyAfter(String.raw`(?:was|were|been|be|got|get|completely|totally|utterly|simply|quite)`) },
  // bona fide / bonified
  saRule(String.raw`\bW\b`, { bonified: 'bona fide', bonafied: 'bona fide' }),
  // boos / booze: on the booze; boos and jeers from a crowd.
  { ...saRule(String.raw`\bW\b(?=\s*[.,;!?]|\s*$|\s+(?:and|again)\b)`, { boos: 'booze' }), notAfter: saOnlyAfter(String.raw`(?:on\s+the|hit\s+the|off\s+the|bottle\s+of|cheap)`) },
  saRule(String.raw`\bW\s+(?:and\s+(?:hisses|jeers|catcalls|whistles)|from\s+the\s+(?:crowd|audience|stands|fans))\b`, { booze: 'boos' }),
  { ...saRule(String.raw`\bW\b`, { booze: 'boos' }), notAfter: saOnlyAfter(String.raw`(?:jeers|hisses|catcalls)\s+and`) },
  // born / borne: born and raised; borne out by the facts, borne in mind.
  saRule(String.raw`\bW\s+and\s+(?:raised|bred)\b`, { borne: 'born' }),
  { ...saRule(String.raw`\bW\s+(?:in|on)\s+(?:\d{3,4}\b|(?:january|february|march|april|june|july|august|september|october|november|december)\b)`, { borne: 'born' }), notAfter: saOnlyAfter(String.raw`(?:was|were)`) },
  saRule(String.raw`\bW\s+(?:out\s+by|in\s+mind|the\s+(?:brunt|burden|weight|cost|blame|loss))\b`, { born: 'borne' }),
  // bough / bow: bowing one's head, taking a bow; the boughs of a tree.
  {
    ...saRule(String.raw`\bW\s+(?:down|low|his|her|their|my|your|our)\b`, { bough: 'bow', boughed: 'bowed' }),
    notAfter: /\b(?:a|the|this|that|each|every|one|its|of|low|green|high|lower|upper|dead|broken|apple|oak)\s+$/i,
  },
  { ...saRule(String.raw`\bW\b`, { bough: 'bow' }), notAfter: saOnlyAfter(String.raw`(?:take|took|takes|taking|taken)\s+a`) },
  saRule(String.raw`\bW\s+of\s+(?:a|an|the)\s+(?:[a-z]+\s+)?(?:tree|trees|oak|oaks|elm|elms|pine|pines|willow|willows|apple|cherry|yew|beech|chestnut|birch)\b`, { bow: 'bough', bows: 'boughs' }),
  // bouillon / bullion: gold bullion; chicken bouillon.
  { ...saRule(String.raw`\bW\b`, { bouillon: 'bullion' }), notAfter: saOnlyAfter(String.raw`(?:gold|silver)`) },
  { ...saRule(String.raw`\bW\b`, { bullion: 'bouillon' }), notAfter: saOnlyAfter(String.raw`(?:chicken|beef|vegetable|fish)`) },
  saRule(String.raw`\bW\s+cubes?\b`, { bullion: 'bouillon' }),
  // bounce / bounds: by leaps and bounds, out of bounds; bounce is right everywhere else.
  { ...saRule(String.raw`\bW\b`, { bounce: 'bounds' }), notAfter: saOnlyAfter(String.raw`leaps\s+and`) },
  { ...saRule(String.raw`\bW\b`, { bounce: 'bounds' }), notAfter: saOnlyAfter(String.raw`out\s+of`) },
  // bow / bowels: the bowels of the earth; the bow of a ship stays.
  { ...saRule(String.raw`\bW\s+of\s+(?:the\s+)?(?:earth|hell|underworld)\b`, { bow: 'bowels', bows: 'bowels' }), notAfter: saOnlyAfter(String.raw`the`) },
  // boy / buoy, boyed / buoyed: a life buoy; buoyed up.
  { ...saRule(String.raw`\bW\b`, { boy: 'buoy', boys: 'buoys' }), notAfter: saOnlyAfter(String.raw`(?:a|the|his|her)\s+life`) },
  saRule(String.raw`\bW\b`, { boyed: 'buoyed' }),
  { ...saRule(String.raw`\bW\b`, { buoy: 'boy' }), notAfter: saOnlyAfter(String.raw`oh`) },
  // brake / break, brakes / breaks: a car's brakes; breaking the news, a lunch break.
  { ...saRule(String.raw`\bW\b`, { break: 'brake', breaks: 'brakes' }), notAfter: saOnlyAfter(String.raw`(?:slammed|slam|slamming|slams|stamped|jammed|applied|apply|applying|pumped|pumping)\s+on\s+the`) },
  { ...saRule(String.raw`\bW\b`, { breaks: 'brakes' }), notAfter: saOnlyAfter(String.raw`(?:hit|hits|hitting|slammed|slams|slam|pumped|pumps|applied|apply)\s+the`) },
  { ...saRule(String.raw`\bW\b`, { break: 'brake', breaks: 'brakes' }), notAfter: saOnlyAfter(String.raw`(?:hand|parking|disc|disk)`) },
  saRule(String.raw`\bW\s+(?:pedal|pedals|fluid|lights|pads?|cable|drums?|discs?)\b`, { break: 'brake' }),
  saRule(String.raw`\bW\s+(?:the\s+(?:news|law|rules|ice|silence|spell|record|bank|habit|deadlock)|free|loose|a\s+leg|(?:his|her|my|their|your|our)\s+hearts?|(?:his|her|my|its|their|your)\s+necks?)\b`, { brake: 'break', brakes: 'breaks', braking: 'breaking' }),
  { ...saRule(String.raw`\bW\b`, { brake: 'break', brakes: 'breaks' }), notAfter: saOnlyAfter(String.raw`(?:lunch|coffee|tea|spring|summer|winter|christmas|commercial|bathroom|prison|jail|lucky|clean)`) },
  // brawl / drawl: a Southern drawl; a bar brawl.
  { ...saRule(String.raw`\bW\b`, { brawl: 'drawl' }), notAfter: saOnlyAfter(String.raw`(?:southern|texan|lazy|slow|nasal|languid)`) },
  { ...saRule(String.raw`\bW\b`, { drawl: 'brawl', drawls: 'brawls' }), notAfter: saOnlyAfter(String.raw`(?:bar|barroom|tavern|pub|saloon|street|mass)`) },
  // breach / breech, breaches / breeches: a breach of trust; a breech birth; riding breeches.
  saRule(String.raw`\bW\s+of\s+(?:contract|trust|promise|the\s+peace|confidence|duty|security|etiquette|protocol|faith|privilege|the\s+law)\b`, { breech: 'breach', breeches: 'breaches' }),
  { ...saRule(String.raw`\bW\b`, { breech: 'breach' }), notAfter: saOnlyAfter(String.raw`unto\s+the`) },
  saRule(String.raw`\bW\s+(?:birth|births|baby|babies|position|presentation|delivery|loader|loaders|block)\b`, { breach: 'breech' }),
  { ...saRule(String.raw`\bW\b`, { breaches: 'breeches' }), notAfter: saOnlyAfter(String.raw`(?:riding|knee|leather|buckskin|velvet|pair\s+of|pairs\s+of)`) },
  // breadth / breath: drawing breath; the length and breadth.
  { ...saRule(String.raw`\bW\b`, { breadth: 'breath' }), notAfter: saOnlyAfter(String.raw`(?:took|take|takes|taking|drew|draw|draws|drawing|caught|catch|catching|hold|held|holding|holds|let\s+out|exhaled|inhaled)\s+(?:a|his|her|their|my|your|our)(?:\s+(?:deep|long|sharp|shaky|shuddering))?`) },
  { ...saRule(String.raw`\bW\b`, { breadth: 'breath' }), notAfter: saOnlyAfter(String.raw`(?:out\s+of|short\s+of|under\s+(?:his|her|their|my|your|our))`) },
  saRule(String.raw`\bW\s+of\s+fresh\s+air\b`, { breadth: 'breath' }),
  { ...saRule(String.raw`\bW\b`, { breath: 'breadth' }), notAfter: saOnlyAfter(String.raw`length\s+and`) },
  saRule(String.raw`\bW\s+and\s+depth\b`, { breath: 'breadth' }),
  { ...saRule(String.raw`\bW\s+of\s+(?:his|her|their|my|your|our|the)\s+(?:knowledge|experience|learning|vision|reading|interests?|understanding|expertise)\b`, { breath: 'breadth' }), notAfter: saOnlyAfter(String.raw`the`) },
  // breath / breathe: the verb after a helping verb; the noun after a word only a noun takes.
  { ...saRule(String.raw`\bW\b(?=\s*[.,;!?]|\s+(?:in|out|again|deeply|easy|easier|heavily|hard|slowly|properly|normally|freely)\b)`, { breath: 'breathe' }), notAfter: saOnlyAfter(String.raw`(?:to|not|couldn['\u2019]t|can['\u2019]t|cannot|could|can|would|will|must|let\s+me|let\s+him|let\s+her|didn['\u2019]t|don['\u2019]t)`) },
  // Not after "her" or "one": "made her breathe", "let no one breathe a word".
  { ...saRule(String.raw`\bW\b`, { breathe: 'breath' }), notAfter: saOnlyAfter(String.raw`(?:a\s+deep|deep|a|his|their|my|your|our|its|every)`) },
  { ...saRule(String.raw`\bW\b`, { breathe: 'breath' }), notAfter: saOnlyAfter(String.raw`(?:out\s+of|short\s+of|hold\s+(?:his|her|their|my|your|our))`) },
  // bridal / bridle: a bridle path, bridling at; a bridal shower.
  saRule(String.raw`\bW\s+(?:paths?|ways?|reins?|bits?)\b`, { bridal: 'bridle' }),
  saRule(String.raw`\bW\s+at\b`, { bridal: 'bridle', bridaled: 'bridled', bridalled: 'bridled' }),
  saRule(String.raw`\bW\s+(?:showers?|party|parties|gowns?|suite|suites|veils?|bouquets?|magazines?|registry|wear|boutique)\b`, { bridle: 'bridal' }),
  // broach / brooch: a brooch is worn; a subject is broached.
  { ...saRule(String.raw`\bW\b`, { broach: 'brooch', broaches: 'brooches' }), notAfter: saOnlyAfter(String.raw`(?:wore|wearing|wears|pinned|unpinned|pin|pinning|fastened|clasped)\s+(?:a|an|the|her|his)(?:\s+(?:[a-z]+))?`) },
  { ...saRule(String.raw`\bW\b`, { broach: 'brooch', broaches: 'brooches' }), notAfter: saOnlyAfter(String.raw`(?:diamond|gold|silver|cameo|jewelled|jeweled|pearl|emerald|ruby|amethyst)`) },
  saRule(String.raw`\bW\s+(?:the|this|that|a|an|his|her|their|my|your|our)\s+(?:subject|topic|matter|question|idea|issue|possibility|plan|proposal|notion)\b`, { brooch: 'broach', brooched: 'broached', brooching: 'broaching', brooches: 'broaches' }),
  // bud / butt: nipping it in the bud; the butt of the joke.
  { ...saRule(String.raw`\bW\b`, { butt: 'bud' }), notAfter: saOnlyAfter(String.raw`nip(?:s|ped|ping)?\s+(?:it|this|that|them|things)\s+in\s+the`) },
  { ...saRule(String.raw`\bW\s+of\s+(?:the\s+|his\s+|her\s+|their\s+|every\s+|all\s+)?(?:jokes?|ridicule|laughter)\b`, { bud: 'butt' }), notAfter: saOnlyAfter(String.raw`the`) },
  // bunker / hunker: hunkering down; hunker is right wherever it stands.
  saRule(String.raw`\bW\s+down\b`, { bunker: 'hunker', bunkered: 'hunkered', bunkering: 'hunkering', bunkers: 'hunkers' }),
  // but / butt: a cigarette butt, a pain in the butt; "butt" never joins two clauses.
  {
    ...saRule(String.raw`\bW\s+(?:i|he|she|they|we|you|then|still|instead|also|only)\b(?!['\u2019])`, { butt: 'but' }),
    notAfter: /\b(?:a|the|his|her|their|my|your|our|its|cigarette|cigar|rifle|gun|pistol|musket|water|scuttle|head)\s+$/i,
  },
  // One rule for "but" (a word in nearly every paragraph), its words before it in one notAfter.
  {
    ...saRule(String.raw`\bW\b(?=\s*[.,;!?])`, { but: 'butt' }),
    notAfter: saOnlyAfter(String.raw`cigarette|cigar|rifle|pistol|musket|pain\s+in\s+the|kick(?:ed|ing|s)?\s+(?:his|her|their|my|your|our)`),
  },
  // buy / by: to buy something; by the way, standing by.
  {
    ...saRule(String.raw`\bW\s+(?:a|an|some|me|him|her|them|us|new|food|groceries|tickets?|bread|milk|shares|presents?)\b`, { by: 'buy' }),
    // "to by" buys only after a word that wants a verb: "dictated to by a watch" is right.
    notAfter: saOnlyAfter(String.raw`(?:want|wants|wanted|need|needs|needed|going|went|go|goes|tried|try|trying|tries|afford|able|enough|decided|hoped|hoping|planned|planning|money|cash|sent|came|ran)\s+to`),
  },
  saRule(String.raw`\bW\s+the\s+way\b`, { buy: 'by', bye: 'by' }),
  { ...saRule(String.raw`\bW\b`, { buy: 'by' }), notAfter: saOnlyAfter(String.raw`(?:stand|stands|standing|stood|passed|passing|walked|walking|drove|driving|stopped|stopping|dropped|dropping)`) },
  // by / bye: saying goodbye; by and by.
  { ...saRule(String.raw`\bW\b`, { by: 'bye' }), notAfter: saOnlyAfter(String.raw`(?:say|said|says|saying|wave|waved|waving|kiss|kissed|final|last|quick|tearful|fond)\s+good`) },
  saRule(String.raw`\bW\s+and\s+(?:bye|by)\b`, { bye: 'by' }),
  // by / on: on purpose, by accident.
  saRule(String.raw`\bW\s+purpose\b(?=\s*[.,;!?])`, { by: 'on' }),
  saRule(String.raw`\bW\s+accident\b(?=\s*[.,;!?])`, { on: 'by' }),
  // by and large / by enlarge
  saRule(String.raw`\bW\b`, { 'by enlarge': 'by and large' }),
  // callous / callus: a callus on the skin; a callous remark.
  { ...saRule(String.raw`\bW\s+(?:on|from)\b`, { callous: 'callus' }), notAfter: saOnlyAfter(String.raw`a`) },
  saRule(String.raw`\bW\s+(?:disregard|indifference|remark|remarks|comment|comments|attitude|behaviour|behavior|treatment|cruelty|heart|act|acts)\b`, { callus: 'callous' }),
  { ...saRule(String.raw`\bW\b`, { callus: 'callous' }), notAfter: saOnlyAfter(String.raw`(?:so|too|very|how|cold\s+and|cruel\s+and|utterly|rather|quite)`) },
  // calvary / cavalry: the cavalry charge; Calvary is a name, and a capital mid-sentence is never flagged.
  saRule(String.raw`\bW\s+(?:charge|charges|officer|officers|regiment|regiments|troop|troops|soldiers?|horses?|unit|units|arrived|rode)\b`, { calvary: 'cavalry' }),
  // cannon / canon: the literary canon, canon law; cannon fire, a loose cannon.
  { ...saRule(String.raw`\bW\b`, { cannon: 'canon' }), notAfter: saOnlyAfter(String.raw`(?:literary|biblical|western|musical|scriptural|established)`) },
  saRule(String.raw`\bW\s+law\b`, { cannon: 'canon' }),
  saRule(String.raw`\bW\s+(?:fire|fired|firing|balls?|fodder|shot|shots|smoke|boomed|roared|thundered)\b`, { canon: 'cannon', canons: 'cannons' }),
  { ...saRule(String.raw`\bW\b`, { canon: 'cannon' }), notAfter: saOnlyAfter(String.raw`loose`) },
  // canvas / canvass: a canvas bag, oil on canvas; canvassing voters.
  saRule(String.raw`\bW\s+(?:bags?|tents?|sails?|shoes?|sacks?|chairs?|awnings?|sheets?|cloth)\b`, { canvass: 'canvas', canvasses: 'canvases' }),
  { ...saRule(String.raw`\bW\b`, { canvass: 'canvas' }), notAfter: saOnlyAfter(String.raw`oil\s+on`) },
  saRule(String.raw`\bW\s+(?:the\s+(?:neighbourhood|neighborhood|area|town|district|street|streets|village|county|borough|voters|electorate|ward)|voters|for\s+votes|for\s+support|door\s+to\s+door)\b`, { canvas: 'canvass', canvased: 'canvassed', canvasing: 'canvassing', canvases: 'canvasses' }),
  // cap / cape: a feather in one's cap; a cape billowing.
  { ...saRule(String.raw`\bW\b`, { cape: 'cap' }), notAfter: saOnlyAfter(String.raw`feather\s+in\s+(?:his|her|their|my|your|our|one['\u2019]s|the)`) },
  saRule(String.raw`\bW\s+(?:billowed|billowing|billows|swirled|swirling)\b`, { cap: 'cape' }),
  // capital / capitol: capital letters, the capital of a country; the capitol building.
  saRule(String.raw`\bW\s+(?:letters?|punishment|gains|offence|offense|crime|crimes|city|cities|investment|expenditure|assets)\b`, { capitol: 'capital' }),
  { ...saRule(String.raw`\bW\s+of\b`, { capitol: 'capital' }), notAfter: saOnlyAfter(String.raw`the`) },
  { ...saRule(String.raw`\bW\s+(?:building|dome|steps|rotunda)\b(?!\s+(?:projects?|programmes?|programs?|works|costs?|funds?|plans?)\b)`, { capital: 'capitol' }), notAfter: saOnlyAfter(String.raw`the`) },
  // carat / carrot: a 24-carat ring; carrot cake.
  { ...saRule(String.raw`\bW\s+(?:gold|diamonds?|ring|stone|sapphire|ruby|emerald)\b`, { carrot: 'carat', carrots: 'carats' }), notAfter: saOnlyAfter(String.raw`(?:\d+|eighteen|fourteen|nine|twenty-four|twenty-two)`) },
  saRule(String.raw`\bW\s+(?:and\s+(?:the\s+)?stick|cake|cakes|juice|soup|tops|and\s+peas|and\s+turnips)\b`, { carat: 'carrot', carats: 'carrots' }),
  // caught / court: caught in the act; a court case.
  { ...saRule(String.raw`\bW\s+(?:in\s+the\s+act|red-handed|off\s+guard|napping|unawares)\b`, { court: 'caught' }), notAfter: saOnlyAfter(String.raw`(?:got|get|gets|getting|be|been|being|was|were)`) },
  saRule(String.raw`\bW\s+(?:martial|hearing|hearings|of\s+law|of\s+appeal)\b`, { caught: 'court' }),
  { ...saRule(String.raw`\bW\b`, { caught: 'court' }), notAfter: saOnlyAfter(String.raw`supreme`) },
  // cease / seize: seizing the day or power; ceasing fire.
  saRule(String.raw`\bW\s+(?:the\s+(?:day|moment|opportunity|chance|initiative|throne|crown|reins|advantage)|power|control|upon)\b`, { cease: 'seize', ceased: 'seized', ceasing: 'seizing', ceases: 'seizes' }),
  saRule(String.raw`\bW\s+up\b`, { cease: 'seize', ceased: 'seized', ceasing: 'seizing', ceases: 'seizes' }),
  saRule(String.raw`\bW\s+(?:fire|and\s+desist|to\s+(?:exist|amaze|function|matter))\b`, { seize: 'cease', seized: 'ceased', seizes: 'ceases', seizing: 'ceasing' }),
  // cent / sent: per cent, a cent piece; sent a letter.
  { ...saRule(String.raw`\bW\s+(?:him|her|them|me|us|you|a|an|the|to|for|away|back|home|off|word)\b`, { cent: 'sent' }), notAfter: saOnlyAfter(String.raw`(?:was|were|been|had|has|have|just|then|quickly|immediately)`) },
  { ...saRule(String.raw`\bW\b`, { sent: 'cent' }), notAfter: saOnlyAfter(String.raw`per`) },
  { ...saRule(String.raw`\bW\s+(?:piece|pieces|coin|coins)\b`, { sent: 'cent' }), notAfter: saOnlyAfter(String.raw`(?:\d+|a|one|two|five|ten|twenty|fifty)`) },
  // cents / sense: making sense, common sense; two cents' worth.
  { ...saRule(String.raw`\bW\b(?=\s*[.,;!?]|\s+(?:of|to|that|at\s+all|now)\b)`, { cents: 'sense' }), notAfter: saOnlyAfter(String.raw`(?:makes?|made|making|common|good|sixth|horse)`) },
  { ...saRule(String.raw`\bW\s+worth\b`, { sense: 'cents' }), notAfter: saOnlyAfter(String.raw`(?:two|three|five|ten|twenty|fifty)`) },
  // cereal / serial: a bowl of cereal; a serial killer.
  { ...saRule(String.raw`\bW\b`, { serial: 'cereal' }), notAfter: saOnlyAfter(String.raw`(?:bowl|bowls|box|boxes|packet|spoonful)\s+of`) },
  { ...saRule(String.raw`\bW\b`, { serial: 'cereal', serials: 'cereals' }), notAfter: saOnlyAfter(String.raw`breakfast`) },
  saRule(String.raw`\bW\s+(?:killer|killers|killing|killings|number|numbers|port|ports|novel|novels)\b`, { cereal: 'serial' }),
  // chagrin / chargin
  saRule(String.raw`\bW\b`, { chargin: 'chagrin' }),
  // chalk / chock: chock-full; chalking it up to experience.
  { re: /\b(chalk)[\s-]+(?:full|a[\s-]+block)\b/i, to: 'chock' },
  saRule(String.raw`\bW\s+(?:it|this|that|one|them)\s+up\s+to\b`, { chock: 'chalk', chocked: 'chalked', chocking: 'chalking', chocks: 'chalks' }),
  // champ / charm: third time's a charm; champing at the bit.
  { ...saRule(String.raw`\bW\b`, { champ: 'charm' }), notAfter: saOnlyAfter(String.raw`third\s+time['\u2019]?s\s+a`) },
  saRule(String.raw`\bW\s+at\s+the\s+bit\b`, { charming: 'champing', charmed: 'champed' }),
  // cheap / cheep, cheaped / cheeped, cheapest / cheepest: a bird cheeps; things come cheap.
  { ...saRule(String.raw`\bW\b`, { cheep: 'cheap' }), notAfter: saOnlyAfter(String.raw`(?:dirt|on\s+the|so|too|very|really)`) },
  saRule(String.raw`\bW\s+(?:shots?|seats?|prices?|wine|thrills?|labour|labor|imitation|motel|hotel|trick|tricks)\b`, { cheep: 'cheap' }),
  saRule(String.raw`\bW\b`, { cheepest: 'cheapest' }),
  { ...saRule(String.raw`\bW\b`, { cheaped: 'cheeped', cheaping: 'cheeping' }), notAfter: saOnlyAfter(String.raw`(?:chicks?|birds?|sparrows?|chickens?|fledglings?|nestlings?|robins?)`) },
  // chews / chooses: chooses to do something.
  { ...saRule(String.raw`\bW\s+to\s+(?:be|go|stay|leave|believe|ignore|remain|accept)\b`, { chews: 'chooses' }), notAfter: saOnlyAfter(String.raw`(?:he|she|one|whoever)`) },
  saRule(String.raw`\bW\s+(?:on\s+(?:his|her|their|its|my)|his\s+nails|her\s+nails|the\s+cud|its\s+cud|his\s+lip|her\s+lip)\b`, { chooses: 'chews' }),
  // chic / sheik: shabby chic; an Arab sheik.
  { ...saRule(String.raw`\bW\b`, { sheik: 'chic', sheikh: 'chic' }), notAfter: saOnlyAfter(String.raw`shabby`) },
  { ...saRule(String.raw`\bW\b`, { chic: 'sheik', chics: 'sheiks' }), notAfter: saOnlyAfter(String.raw`(?:arab|oil|bedouin|saudi)`) },
  // choose / chose: the plain form after a helping verb; "he choose" for the past.
  { ...saRule(String.raw`\bW\b`, { chose: 'choose' }), notAfter: saOnlyAfter(String.raw`(?:to|will|would|can|could|should|shall|must|might|didn['\u2019]t|don['\u2019]t|doesn['\u2019]t|won['\u2019]t|wouldn['\u2019]t|couldn['\u2019]t|can['\u2019]t|cannot|let\s+(?:me|him|her|them|us))`) },
  {
    ...saRule(String.raw`\bW\s+(?:to|not\s+to)\b`, { choose: 'chose' }),
    // Only after he or she; "if she choose", "let him choose", "that he choose": the older subjunctive and a verb's plain form stay.
    notAfter: /^(?![\s\S]*\b(?:he|she)\s+$)|\b(?:if|should|would|let|did|does|make|made|help|unless|whether|lest|though|may|might|can|will|must|could|not|that|till|until|whatever|wherever|whenever|however|when|as|before|to|bid|bade|have|had|see|saw|watch|and|or)\s+(?:he|she)\s+$/i,
  },
  // chord / cord, chords / cords: the spinal cord; striking a chord.
  { ...saRule(String.raw`\bW\b`, { chord: 'cord', chords: 'cords' }), notAfter: saOnlyAfter(String.raw`(?:spinal|vocal|umbilical|extension|electrical|telephone)`) },
  { ...saRule(String.raw`\bW\b`, { cord: 'chord' }), notAfter: saOnlyAfter(String.raw`(?:struck|strike|strikes|striking)\s+a(?:\s+(?:deep|raw|familiar|responsive|sympathetic|sour|false))?`) },
  { ...saRule(String.raw`\bW\b`, { cord: 'chord', cords: 'chords' }), notAfter: saOnlyAfter(String.raw`(?:major|seventh|diminished|augmented|piano)`) },
  // cite / sight, cite / site: citing an example; out of sight; a building site.
  saRule(String.raw`\bW\s+(?:an?\s+example|examples|references?|the\s+(?:case|example|statistics|precedent))\b`, { sight: 'cite', sights: 'cites', sighted: 'cited', sighting: 'citing', site: 'cite', sites: 'cites', sited: 'cited', siting: 'citing' }),
  { ...saRule(String.raw`\bW\b`, { cite: 'sight' }), notAfter: saOnlyAfter(String.raw`(?:out\s+of|at\s+first|lost\s+to|lost|lose|losing|caught|came\s+into|come\s+into|in\s+plain)`) },
  saRule(String.raw`\bW\s+(?:for\s+sore\s+eyes|unseen)\b`, { cite: 'sight' }),
  { ...saRule(String.raw`\bW\b`, { cite: 'site', cites: 'sites' }), notAfter: saOnlyAfter(String.raw`(?:building|construction|camp|burial|archaeological|archeological|crash|web|dump|landfill|launch|excavation|camping|caravan)`) },
  // claude / cloud: a capital Claude is a name; written small it is a cloud.
  { ...saRule(String.raw`\bW\b(?=\s+(?:of|over|above|across|hung|drifted|passed)\b)`, { claude: 'cloud', claudes: 'clouds' }), lowerOnly: true },
  // coarse / course: of course, a main course; coarse sand.
  {
    ...saRule(String.raw`\bof\s+W\b(?=\s*[.,;!?"\u201D]|\s+(?:not|i|he|she|they|we|you|it|there|that|this|he['\u2019]s|she['\u2019]s|it['\u2019]s|i['\u2019]m|you['\u2019]re|we['\u2019]re|they['\u2019]re|if)\b)`, { coarse: 'course' }),
    notAfter: /^(?![\s\S]*(?:^|[.,;:!?"\u201C\u201D\u2018\u2019(\u2014]\s*|\b(?:and|but|yes|no|well|oh|why|so|then|because|sure|i|he|she|they|we|you|it|would|will|could|should|did|do|does|not)\s+)of\s+$)/i,
  },
  { ...saRule(String.raw`\bW\b`, { coarse: 'course' }), notAfter: saOnlyAfter(String.raw`(?:main|golf|crash|obstacle|race|due|refresher|collision)`) },
  saRule(String.raw`\bW\s+of\s+(?:action|events|history|time|study|treatment|the\s+(?:day|week|year|evening|night|morning|conversation|meal|river|war|trial|next))\b`, { coarse: 'course' }),
  { ...saRule(String.raw`\bW\b(?=\s*[.,;!?]|\s+(?:and|to|for|at|when|as|again)\b)`, { coarse: 'course' }), notAfter: saOnlyAfter(String.raw`(?:change|changed|changes|changing|alter|altered|stay|stayed|staying)(?:\s+(?:the|their|his|her|our|its))?`) },
  {
    ...saRule(String.raw`\bW\s+(?:hair|sand|gravel|salt|pepper|fabric|cloth|linen|wool|woollen|woolen|texture|grains?|grained|grit|sandpaper|features|manners)\b`, { course: 'coarse' }),
    notAfter: /\b(?:of|in|the|a|golf|race|due|main)\s+$/i,
  },
  { ...saRule(String.raw`\bW\b(?=\s*[.,;!?])`, { course: 'coarse' }), notAfter: saOnlyAfter(String.raw`(?:very|rough\s+and|rather|somewhat)`) },
  // coarsely / coursely
  saRule(String.raw`\bW\b`, { coursely: 'coarsely' }),
  // collected / collective: calm and collected; collective bargaining.
  { ...saRule(String.raw`\bW\b`, { collective: 'collected' }), notAfter: saOnlyAfter(String.raw`calm\s+and`) },
  saRule(String.raw`\bW\s+(?:bargaining|unconscious|noun|nouns|responsibility|farm|farms|punishment|consciousness|guilt)\b`, { collected: 'collective' }),
  // coma / comma: in a coma; a comma splice.
  { ...saRule(String.raw`\bW\b(?!\s+(?:after|before|between|splice|and\s+a)\b)`, { comma: 'coma' }), notAfter: saOnlyAfter(String.raw`(?:in|into|from|out\s+of)\s+a(?:\s+(?:deep|diabetic|drug-induced|medically\s+induced))?`) },
  saRule(String.raw`\bW\s+(?:splice|splices)\b`, { coma: 'comma' }),
  { ...saRule(String.raw`\bW\b`, { coma: 'comma', comas: 'commas' }), notAfter: saOnlyAfter(String.raw`(?:serial|inverted)`) },
  // complement / compliment and their forms: a full complement; paying a compliment.
  { ...saRule(String.raw`\bW\s+of\b`, { compliment: 'complement' }), notAfter: saOnlyAfter(String.raw`(?:full|whole|entire|complete)`) },
  saRule(String.raw`\bW\s+(?:colou?rs|angles?|medicine|therapies|therapy)\b`, { complimentary: 'complementary' }),
  { ...saRule(String.raw`\bW\b`, { complement: 'compliment', complements: 'compliments' }), notAfter: saOnlyAfter(String.raw`(?:paid|pay|pays|paying|fishing\s+for|backhanded|thanks\s+for\s+the|thank\s+you\s+for\s+the)(?:\s+(?:(?:him|her|them|me|us|you)))?(?:\s+(?:a))?`) },
  saRule(String.raw`\bW\s+to\s+the\s+(?:chef|cook|host|hostess)\b`, { complements: 'compliments' }),
  saRule(String.raw`\bW\s+(?:him|her|them|me|us|you)\s+on\s+(?:his|her|their|my|your|our|the)\b`, { complemented: 'complimented', complementing: 'complimenting', complements: 'compliments', complement: 'compliment' }),
  saRule(String.raw`\bW\s+(?:drinks?|tickets?|breakfast|champagne|copies|copy|meal|meals|coffee|pass|passes|upgrade|toiletries)\b`, { complementary: 'complimentary' }),
  // conscience / conscious: conscious of something; a guilty conscience.
  { ...saRule(String.raw`\bW\s+of\b`, { conscience: 'conscious' }), notAfter: saOnlyAfter(String.raw`(?:was|were|am|is|are|became|become|becoming|fully|acutely|painfully|barely|half|keenly|very|self)`) },
  { ...saRule(String.raw`\bW\b(?=\s*[.,;!?]|\s+(?:was|is|would|told|pricked|bothered|nagged)\b)`, { conscious: 'conscience' }), notAfter: saOnlyAfter(String.raw`(?:guilty|clear|clean|troubled|uneasy|his|her|my|your|their|our)`) },
  // conscientious / conscious: a conscientious objector; a conscious decision.
  saRule(String.raw`\bW\s+objectors?\b`, { conscious: 'conscientious' }),
  saRule(String.raw`\bW\s+(?:decision|choice)\b`, { conscientious: 'conscious' }),
  // coop / coupe: a chicken coop, flying the coop; a sports coupe.
  { ...saRule(String.raw`\bW\b`, { coupe: 'coop', coupes: 'coops' }), notAfter: saOnlyAfter(String.raw`(?:chicken|hen|pigeon|rabbit)`) },
  { ...saRule(String.raw`\bW\b`, { coupe: 'coop' }), notAfter: saOnlyAfter(String.raw`(?:flew|fly|flies|flying|flown)\s+the`) },
  { ...saRule(String.raw`\bW\b`, { coop: 'coupe', coops: 'coupes' }), notAfter: saOnlyAfter(String.raw`(?:sports|hardtop|two-door)`) },
  // council / counsel: the town council; taking counsel, legal counsel.
  { ...saRule(String.raw`\bW\b`, { counsel: 'council' }), notAfter: saOnlyAfter(String.raw`(?:town|city|county|parish|village|borough|district|student|tribal)`) },
  saRule(String.raw`\bW\s+(?:meeting|meetings|members?|chamber|chambers|estate|estates|flat|flats|tax|elections?)\b`, { counsel: 'council' }),
  { ...saRule(String.raw`\bW\b`, { council: 'counsel' }), notAfter: saOnlyAfter(String.raw`(?:keep|keeps|keeping|kept)\s+(?:his|her|their|my|your|our|its)\s+own`) },
  { ...saRule(String.raw`\bW\b`, { council: 'counsel' }), notAfter: saOnlyAfter(String.raw`(?:legal|defence|defense|spiritual|pastoral|marriage)`) },
  saRule(String.raw`\bW\s+for\s+the\s+(?:defence|defense|prosecution|plaintiff|accused|crown)\b`, { council: 'counsel' }),
  // cove / trove: a treasure trove; a sheltered cove.
  { ...saRule(String.raw`\bW\b`, { cove: 'trove' }), notAfter: saOnlyAfter(String.raw`treasure`) },
  { ...saRule(String.raw`\bW\b`, { trove: 'cove' }), notAfter: saOnlyAfter(String.raw`(?:sheltered|secluded|sandy|rocky)`) },
  // cow tail / kowtow, cow tailed / kowtowed
  saRule(String.raw`\bW\b(?=\s+(?:to|before)\b)`, { 'cow tail': 'kowtow', 'cow tailed': 'kowtowed', 'cow tailing': 'kowtowing', 'cow tails': 'kowtows', cowtail: 'kowtow', cowtailed: 'kowtowed', cowtailing: 'kowtowing' }),
  // coward / cowered: cowering in a corner; a coward.
  { ...saRule(String.raw`\bW\s+(?:in|behind|under|beneath|before|away|back|down|against)\b`, { coward: 'cowered', cowarded: 'cowered' }), notAfter: saOnlyAfter(String.raw`(?:he|she|they|i|we)`) },
  { ...saRule(String.raw`\bW\b(?=\s*[.,;!?]|\s+(?:and|who|like)\b)`, { cowered: 'coward' }), notAfter: saOnlyAfter(String.raw`(?:a|such\s+a|what\s+a|an\s+utter|utter)`) },
  // creak / creek: a creek bed; a creaking floorboard.
  { ...saRule(String.raw`\bW\b`, { creak: 'creek' }), notAfter: saOnlyAfter(String.raw`up\s+(?:the|a)`) },
  saRule(String.raw`\bW\s+(?:bed|beds|bank|banks)\b`, { creak: 'creek' }),
  saRule(String.raw`\bW\b`, { creeked: 'creaked', creeking: 'creaking', creeky: 'creaky' }),
  { ...saRule(String.raw`\bW\b(?=\s*[.,;!?]|\s+(?:and|as|under|beneath|open|shut|loudly)\b)`, { creek: 'creak', creeks: 'creaks' }), notAfter: saOnlyAfter(String.raw`(?:doors?|floorboards?|hinges?|stairs?|timbers?)`) },
  // cue / queue: standing in a queue; on cue, a pool cue.
  { ...saRule(String.raw`\bW\b`, { cue: 'queue' }), notAfter: saOnlyAfter(String.raw`(?:stood|stand|standing|waited|wait|waiting)\s+in\s+(?:the|a|a\s+long)`) },
  { ...saRule(String.raw`\bW\b(?!\s+ball)`, { cue: 'queue' }), notAfter: saOnlyAfter(String.raw`(?:join|joined|joining|joins|jump|jumped|jumping)\s+the`) },
  { ...saRule(String.raw`\bW\b`, { queue: 'cue' }), notAfter: saOnlyAfter(String.raw`right\s+on`) },
  { ...saRule(String.raw`\bW\b`, { queue: 'cue', queues: 'cues' }), notAfter: saOnlyAfter(String.raw`(?:pool|billiard|snooker)`) },
  saRule(String.raw`\bW\s+(?:ball|balls)\b`, { queue: 'cue' }),
  // curb / curve, curb ball / curveball: a curveball; a sharp curve in the road; curbing enthusiasm.
  { re: /\b(curb)[\s-]?balls?\b/i, to: 'curve' },
  { ...saRule(String.raw`\bW\b`, { curb: 'curve', curbs: 'curves' }), notAfter: saOnlyAfter(String.raw`(?:sharp|gentle|hairpin|blind)`) },
  saRule(String.raw`\bW\s+(?:your|his|her|their|my|our|its|the)\s+(?:enthusiasm|appetite|spending|impulses?|temper|inflation|excesses)\b`, { curve: 'curb', curved: 'curbed', curving: 'curbing', curves: 'curbs' }),
  { ...saRule(String.raw`\bW\b`, { curve: 'curb' }), notAfter: saOnlyAfter(String.raw`kick(?:ed|ing|s)?\s+(?:[a-z]+\s+)?to\s+the`) },
  // dane / deign: a capital Dane is a man of Denmark.
  { ...saRule(String.raw`\bW\s+to\b`, { dane: 'deign', daned: 'deigned', danes: 'deigns', daning: 'deigning' }), lowerOnly: true },
  // dashboard / washboard: washboard abs; a car's dashboard.
  saRule(String.raw`\bW\s+(?:abs|stomach|belly)\b`, { dashboard: 'washboard' }),
  saRule(String.raw`\bW\s+(?:lights?|clock|display|dials?|instruments?|camera)\b`, { washboard: 'dashboard' }),
  // death / depth: in the depth of winter; scared to death.
  { ...saRule(String.raw`\bW\s+of\s+(?:winter|despair|the\s+ocean|the\s+sea|the\s+forest)\b`, { death: 'depth', deaths: 'depths' }), notAfter: saOnlyAfter(String.raw`in\s+the`) },
  { ...saRule(String.raw`\bW\b`, { depth: 'death' }), notAfter: saOnlyAfter(String.raw`(?:scared|frightened|bored|beaten|stabbed|starved|froze|frozen|burned|burnt|crushed|choked|trampled|tickled|worried|sentenced)\s+to`) },
  saRule(String.raw`\bW\s+(?:threats?|sentence|penalty|bed|row|toll|certificate|wish|trap|squad)\b`, { depth: 'death' }),
  // death knell / death nail
  { ...saRule(String.raw`\bW\b`, { nail: 'knell' }), notAfter: saOnlyAfter(String.raw`death`) },
  // decent / descent: the descent from a height, of Irish descent; a decent meal.
  { ...saRule(String.raw`\bW\s+(?:from|into|down|began|begins)\b`, { decent: 'descent' }), notAfter: saOnlyAfter(String.raw`(?:the|our|their|his|her|its|steep|rapid|slow|gradual|long|sudden|final)`) },
  { ...saRule(String.raw`\bW\b`, { decent: 'descent' }), notAfter: saOnlyAfter(String.raw`of\s+(?:irish|african|indian|german|mixed|noble|royal|french|italian|english|scottish|jewish|chinese|japanese|spanish|greek|polish|russian|asian|european|korean|mexican|welsh|norman|saxon)`) },
  saRule(String.raw`\bW\s+(?:people|person|chap|fellow|guy|meal|wage|living|job|enough|sort|human|folk|folks|salary|pay|amount)\b`, { descent: 'decent' }),
  { ...saRule(String.raw`\bW\b`, { descent: 'decent' }), notAfter: saOnlyAfter(String.raw`(?:pretty|quite|perfectly|reasonably|fairly|really)`) },
  // defuse / diffuse: defusing a bomb or a situation; diffuse light.
  saRule(String.raw`\bW\s+(?:the|a|this|that|any)\s+(?:situation|bomb|bombs|tension|tensions|crisis|argument|conflict|row|standoff|mine|grenade|device|anger)\b`, { diffuse: 'defuse', diffused: 'defused', diffusing: 'defusing', diffuses: 'defuses' }),
  saRule(String.raw`\bW\s+(?:light|glow|lighting|sunlight|radiance)\b`, { defuse: 'diffuse', defused: 'diffused' }),
  // desert / dessert, deserts / desserts: a desert island; dessert after dinner; just deserts.
  saRule(String.raw`\bW\s+(?:island|islands|sands?|storm|storms|heat|sun|wind|winds|rat|rats|fox|nomads?|landscape|plain|plains|highway|oasis|floor|tribes?|caravan)\b`, { dessert: 'desert' }),
  { ...saRule(String.raw`\bW\b`, { dessert: 'desert', desserts: 'deserts' }), notAfter: saOnlyAfter(String.raw`(?:arid|barren|vast|scorching|sahara|gobi|arabian|mojave|kalahari|sandy|burning)`) },
  saRule(String.raw`\bW\s+(?:menus?|spoons?|forks?|wines?|trolley|trolleys|plates?|bowls?|cart|buffet|recipes?)\b`, { desert: 'dessert', deserts: 'desserts' }),
  { ...saRule(String.raw`\bW\b`, { desert: 'dessert', deserts: 'desserts' }), notAfter: saOnlyAfter(String.raw`(?:chocolate|lemon|delicious|creamy|favourite|favorite)`) },
  { ...saRule(String.raw`\bW\b(?=\s*[.,;!?])`, { desert: 'dessert' }), notAfter: saOnlyAfter(String.raw`(?:for|of)`) },
  { ...saRule(String.raw`\bW\b`, { desserts: 'deserts' }), notAfter: saOnlyAfter(String.raw`just`) },
  // dew / do: the morning dew glistened; how do you do.
  { ...saRule(String.raw`\bW\b(?=\s+(?:glistened|sparkled|lay|covered|clung|settled|dripped|glittered)\b)`, { do: 'dew' }), notAfter: saOnlyAfter(String.raw`(?:morning|evening|early|night)`) },
  { ...saRule(String.raw`\bW\s+(?:you|tell|we|they)\b`, { dew: 'do' }), notAfter: /\b(?:the|a|morning|evening|night|of|with|wet|heavy|fresh|cold|early|sweet|in|like|as|and)\s+$/i },
  // diamond dozen / dime a dozen
  saRule(String.raw`\bW\b`, { 'diamond dozen': 'dime a dozen' }),
  saRule(String.raw`\bW\s+a\s+dozen\b`, { diamond: 'dime' }),
  // die / dye, died / dyed: dyeing hair or cloth; dying young, the die is cast.
  saRule(String.raw`\bW\s+(?:(?:her|his|their|my|your|our|its|the)\s+(?:hair|beard|moustache|mustache|clothes|fabric|cloth|wool|shirt|dress|eggs)|it\s+(?:black|blonde|red|blue|green|pink|purple))\b`, { die: 'dye', died: 'dyed', dies: 'dyes', dieing: 'dyeing' }),
  { ...saRule(String.raw`\bW\b`, { die: 'dye', dies: 'dyes' }), notAfter: saOnlyAfter(String.raw`(?:hair|fabric|food|vegetable|indigo|tie)`) },
  saRule(String.raw`\bW\s+(?:in\s+(?:battle|childbirth|his\s+sleep|her\s+sleep|their\s+sleep|the\s+war|agony|vain)|young|alone|laughing|happy|for\s+(?:love|the\s+cause))\b`, { dye: 'die', dyed: 'died', dyes: 'dies' }),
  { ...saRule(String.raw`\bW\s+is\s+cast\b`, { dye: 'die' }), notAfter: saOnlyAfter(String.raw`the`) },
  { ...saRule(String.raw`\bW\b`, { dye: 'die' }), notAfter: saOnlyAfter(String.raw`do\s+or`) },
  saRule(String.raw`\bW\s+(?:man|woman|breath|words?|wish|day|embers|moments?|hour|to\s+(?:see|know|get|meet|hear|go|tell))\b`, { dyeing: 'dying' }),
  // discreet / discrete: a discreet enquiry; discrete units.
  { ...saRule(String.raw`\bW\b(?=\s*[.,;!?])`, { discrete: 'discreet' }), notAfter: saOnlyAfter(String.raw`(?:be|very|so|too|most|ever|always|highly|extremely|perfectly)`) },
  saRule(String.raw`\bW\s+(?:inquiries|enquiries|distance|silence|glance|cough|servant|enquiry|inquiry)\b`, { discrete: 'discreet' }),
  saRule(String.raw`\bW\s+(?:units?|categories|components|elements|values|variables|entities|stages|segments|particles|packets|chunks|mathematics)\b`, { discreet: 'discrete' }),
  // dissidence / dissonance: cognitive dissonance; dissidence is right everywhere else.
  { ...saRule(String.raw`\bW\b`, { dissidence: 'dissonance' }), notAfter: saOnlyAfter(String.raw`cognitive`) },
  // do / due, do to / due to: in due course, due diligence; what do you do.
  { ...saRule(String.raw`\bW\s+course\b`, { do: 'due' }), notAfter: saOnlyAfter(String.raw`in`) },
  saRule(String.raw`\bW\s+diligence\b`, { do: 'due' }),
  { ...saRule(String.raw`\bW\s+(?:you|i|we|they)\b`, { due: 'do' }), notAfter: saOnlyAfter(String.raw`(?:how|what)`) },
  saRule(String.raw`\bW\s+to\s+the\s+fact\s+that\b`, { do: 'due' }),
  saRule(String.raw`\bW\s+to\s+(?:the|a|an|bad|poor|heavy)\s+(?:heavy\s+|bad\s+|recent\s+)?(?:rain|weather|storm|snow|lack|delay|delays|illness|injury|circumstances|traffic|shortage|absence|heat|fog|strike)\b`, { do: 'due' }),
  { ...saRule(String.raw`\bW\s+to\s+(?:him|her|them|me|us|you|it)\b(?=\s*[.,;!?])`, { due: 'do' }), notAfter: saOnlyAfter(String.raw`(?:what|to)(?:\s+(?:(?:you|he|she|they|we|i)))?`) },
  // doe / dough: bread dough; a doe and her fawn.
  { ...saRule(String.raw`\bW\b`, { doe: 'dough' }), notAfter: saOnlyAfter(String.raw`(?:bread|pizza|cookie|pastry|pie|sourdough|biscuit)`) },
  { ...saRule(String.raw`\bW\b`, { doe: 'dough' }), notAfter: saOnlyAfter(String.raw`(?:knead|kneaded|kneading|kneads)\s+(?:the|some)`) },
  saRule(String.raw`\bW(?:\s+|-)eyed\b`, { dough: 'doe' }),
  saRule(String.raw`\bW\s+eyes\b`, { dough: 'doe' }),
  { ...saRule(String.raw`\bW\s+and\s+(?:her|its|a|the|two)\s+fawns?\b`, { dough: 'doe' }), notAfter: saOnlyAfter(String.raw`(?:a|the)`) },
  // dog-eat-dog / doggy dog
  saRule(String.raw`\bW\b`, { 'doggy dog': 'dog-eat-dog', 'doggie dog': 'dog-eat-dog' }),
  // doorjam / doorjamb
  saRule(String.raw`\bW\b`, { doorjam: 'doorjamb', doorjams: 'doorjambs' }),
  // draw / drawer: the luck of the draw; a chest of drawers.
  { ...saRule(String.raw`\bW\b`, { drawer: 'draw' }), notAfter: saOnlyAfter(String.raw`(?:luck\s+of|quick\s+on)\s+the`) },
  { ...saRule(String.raw`\bW\b`, { draw: 'drawer', draws: 'drawers' }), notAfter: saOnlyAfter(String.raw`(?:top|bottom|desk|kitchen|dresser|sock|cutlery|filing|cabinet|bedside)`) },
  { ...saRule(String.raw`\bW\b`, { draws: 'drawers' }), notAfter: saOnlyAfter(String.raw`chests?\s+of`) },
  { ...saRule(String.raw`\bW\b(?!\s+(?:with|by|at|to|for|in)\b)`, { draw: 'drawer' }), notAfter: saOnlyAfter(String.raw`(?:opened|open|opening|opens|closed|shut|shutting|slammed)\s+(?:the|a|his|her|their|my|your|our)`) },
  // dual / duel: fighting a duel; dual purpose.
  { ...saRule(String.raw`\bW\b(?=\s*[.,;!?]|\s+(?:with|at|over|to\s+the\s+death)\b)`, { dual: 'duel' }), notAfter: saOnlyAfter(String.raw`(?:to|fought|fight|fighting|won|lost)\s+a`) },
  saRule(String.raw`\bW\b`, { dualing: 'duelling', dualling: 'duelling' }),
  saRule(String.raw`\bW\s+(?:carriageway|carriageways|purpose|citizenship|nationality|role|roles|nature|personality|meaning|meanings|controls|engines?|income|incomes|fuel|exhaust|identity|identities)\b`, { duel: 'dual' }),
  // ear / year: from ear to ear, an eardrum; next year.
  { ...saRule(String.raw`\bW\b`, { year: 'ear' }), notAfter: saOnlyAfter(String.raw`from\s+ear\s+to`) },
  saRule(String.raw`\bW\s*(?:drum|drums|lobe|lobes|piercing|plugs|muffs|wax|ache)\b`, { year: 'ear' }),
  { ...saRule(String.raw`\bW\s+and\s+out\s+the\s+other\b`, { year: 'ear' }), notAfter: saOnlyAfter(String.raw`in\s+one`) },
  { ...saRule(String.raw`\bW\b(?=\s*[.,;!?]|\s+(?:we|i|he|she|they|you|and|the|in|at)\b)`, { ear: 'year' }), notAfter: saOnlyAfter(String.raw`(?:next|last)`) },
  // eck cetera / et cetera
  saRule(String.raw`\bW\s+cetera\b`, { eck: 'et', ek: 'et', ect: 'et' }),
  // elicit / illicit: eliciting a response; an illicit affair.
  saRule(String.raw`\bW\s+(?:a|an|the|any|some|no|more|his|her|their)\s+(?:[a-z]+\s+)?(?:response|responses|reaction|reactions|answer|answers|information|confession|smile|laugh|gasp|sympathy|groan|reply|comment|cry|scream)\b`, { illicit: 'elicit', illicited: 'elicited', illiciting: 'eliciting', illicits: 'elicits' }),
  saRule(String.raw`\bW\b`, { illicited: 'elicited', illiciting: 'eliciting' }),
  saRule(String.raw`\bW\s+(?:affairs?|drugs?|substances?|trade|trafficking|liaisons?|relationships?|activities|activity|goods|dealings|romance|encounters?)\b`, { elicit: 'illicit' }),
  // eminent / imminent: imminent danger; an eminent scholar.
  saRule(String.raw`\bW\s+(?:danger|threat|threats|arrival|departure|death|collapse|attack|invasion|disaster|doom|peril|demise|return|catastrophe)\b`, { eminent: 'imminent' }),
  saRule(String.raw`\bW\s+(?:scientists?|physicians?|doctors?|scholars?|lawyers?|surgeons?|professors?|historians?|writers?|divines?|judges?|domain|statesmen|statesman|architects?|painters?)\b`, { imminent: 'eminent' }),
  // ensure / insure: insuring a house against fire; ensure is right in most places, and insure for ensure is old usage.
  saRule(String.raw`\bW\s+(?:(?:the|his|her|their|my|your|our|its)\s+(?:[a-z]+\s+)?)?(?:against\s+(?:fire|theft|loss|damage|flood|accident)|for\s+(?:[$\u00A3\u20AC]|\d))`, { ensure: 'insure', ensured: 'insured', ensures: 'insures', ensuring: 'insuring' }),
  // escape goat / scapegoat
  saRule(String.raw`\bW\b`, { 'escape goat': 'scapegoat', 'escape goats': 'scapegoats' }),
  // eternally / internally: bleeding internally; eternally grateful.
  { ...saRule(String.raw`\bW\b`, { eternally: 'internally' }), notAfter: saOnlyAfter(String.raw`(?:bled|bleed|bleeding|bleeds|injured|haemorrhaging|hemorrhaging)`) },
  saRule(String.raw`\bW\s+(?:grateful|thankful|indebted|yours|damned)\b`, { internally: 'eternally' }),
  // ewe / yew, ewe / you: a yew tree; a ewe and her lamb; thank you.
  saRule(String.raw`\bW\s+(?:trees?|hedges?|bows?|wood|berries|branches)\b`, { ewe: 'yew', ewes: 'yews' }),
  saRule(String.raw`\bW\s+(?:and\s+(?:her|their|a|its)\s+lambs?|bleated|bleating|lambed|in\s+lamb)\b`, { yew: 'ewe', yews: 'ewes', you: 'ewe' }),
  { ...saRule(String.raw`\bW\b`, { ewe: 'you' }), notAfter: saOnlyAfter(String.raw`(?:thank|love|miss)`) },
  // exacerbate / exasperate: exacerbating a problem; an exasperated sigh.
  saRule(String.raw`\bW\s+(?:the|this|that|his|her|their|its|my|your|our|these|those)\s+(?:[a-z]+\s+)?(?:problem|problems|situation|condition|symptoms|crisis|tensions?|conflict|injury|shortage|illness|disease|damage)\b`, { exasperate: 'exacerbate', exasperated: 'exacerbated', exasperates: 'exacerbates', exasperating: 'exacerbating' }),
  saRule(String.raw`\bW\s+(?:him|me|us)\b`, { exacerbate: 'exasperate', exacerbated: 'exasperated', exacerbates: 'exasperates', exacerbating: 'exasperating' }),
  { ...saRule(String.raw`\bW\s+(?:sigh|look|tone|voice|groan|expression|glance|shrug)\b`, { exacerbated: 'exasperated' }), notAfter: saOnlyAfter(String.raw`(?:an?|the)`) },
  // exact / extract: exacting revenge; extracting a tooth.
  saRule(String.raw`\bW\s+(?:(?:his|her|their|my|your|our|its|a)\s+)?(?:bloody\s+|terrible\s+|swift\s+|cruel\s+)?(?:revenge|vengeance|retribution)\b`, { extract: 'exact', extracted: 'exacted', extracting: 'exacting', extracts: 'exacts' }),
  saRule(String.raw`\bW\s+(?:a|the|his|her|their)\s+(?:tooth|teeth|bullet|bullets|splinter|splinters|juice|venom|shrapnel)\b`, { exact: 'extract', exacted: 'extracted', exacting: 'extracting', exacts: 'extracts' }),
  // faint / feint: faint praise, nearly fainting; a feint to the left.
  { ...saRule(String.raw`\bW\s+(?:to(?:ward|wards)?|at|with)\s+(?:the\s+)?(?:left|right|his|her|their)\b`, { faint: 'feint' }), notAfter: saOnlyAfter(String.raw`(?:made|make|makes|making|a\s+clever|a\s+quick|a\s+deft)(?:\s+(?:a))?`) },
  saRule(String.raw`\bW\s+(?:heart|hearted|praise|smile|scent|smell|glow|glimmer|hope|trace|hint|memory)\b`, { feint: 'faint' }),
  { ...saRule(String.raw`\bW\b(?=\s*[.,;!?]|\s+(?:with|from|at\s+the\s+sight|dead\s+away|clean\s+away)\b)`, { feint: 'faint', feinted: 'fainted' }), notAfter: saOnlyAfter(String.raw`(?:felt|feel|feeling|feels|grew|growing|almost|nearly|going\s+to|about\s+to)`) },
  // faithful / fateful: that fateful day; a faithful servant.
  { ...saRule(String.raw`\bW\s+(?:day|night|morning|evening|afternoon|moment|hour|decision|meeting|encounter|voyage|journey|year|summer|winter|autumn|spring)\b`, { faithful: 'fateful' }), notAfter: saOnlyAfter(String.raw`(?:that|this)`) },
  saRule(String.raw`\bW\s+(?:servants?|dogs?|hounds?|husbands?|wives|wife|friends?|companions?|followers?|steed|retainers?)\b`, { fateful: 'faithful' }),
  // fate / fete, fate / fête: sealing someone's fate; a village fête.
  { ...saRule(String.raw`\bW\b`, { fete: 'fate', 'f\u00EAte': 'fate' }), notAfter: saOnlyAfter(String.raw`(?:sealed|seal|seals|sealing|tempt|tempting|tempted|twist\s+of|cruel|tragic|meet|met|meets|resigned\s+to)(?:\s+(?:(?:his|her|their|my|your|our|its|the)))?`) },
  { ...saRule(String.raw`\bW\s+would\s+have\s+it\b`, { fete: 'fate', 'f\u00EAte': 'fate' }), notAfter: saOnlyAfter(String.raw`as`) },
  { ...saRule(String.raw`\bW\b`, { fate: 'f\u00EAte', fates: 'f\u00EAtes' }), notAfter: saOnlyAfter(String.raw`(?:village|church|school|charity|parish|garden)`) },
  // fathom / phantom: unable to fathom; a phantom limb.
  { ...saRule(String.raw`\bW\b`, { phantom: 'fathom' }), notAfter: saOnlyAfter(String.raw`(?:can['\u2019]t|cannot|couldn['\u2019]t|could\s+not|can\s+not|never|hardly|barely|begin\s+to)`) },
  saRule(String.raw`\bW\s+(?:limbs?|pains?|menace|pregnancy|pregnancies|of\s+the\s+opera|vibrations?|itch)\b`, { fathom: 'phantom', fathoms: 'phantoms' }),
  // faze / phase, fazed / phased: nothing fazes her; phasing out, a passing phase.
  { ...saRule(String.raw`\bW\s+(?:him|her|them|me|us|you|anyone|anybody|people)\b(?!\s+(?:out|in|into)\b)`, { phase: 'faze', phased: 'fazed', phases: 'fazes' }), notAfter: saOnlyAfter(String.raw`(?:didn['\u2019]t|doesn['\u2019]t|don['\u2019]t|did\s+not|does\s+not|do\s+not|never|nothing|hardly|barely|won['\u2019]t|wouldn['\u2019]t|couldn['\u2019]t|can['\u2019]t)`) },
  saRule(String.raw`\bW\b`, { unphased: 'unfazed' }),
  saRule(String.raw`\bW\s+(?:(?:it|them)\s+)?(?:out|in|into)\b(?!\s+the\s+(?:slightest|least)\b)`, { faze: 'phase', fazed: 'phased', fazes: 'phases', fazing: 'phasing' }),
  { ...saRule(String.raw`\bW\b`, { faze: 'phase' }), notAfter: saOnlyAfter(String.raw`(?:a|this|that|new|next|first|second|third|final|early|late|passing)`) },
  // fell / foul: in one fell swoop; falling foul of.
  { ...saRule(String.raw`\bW\s+swoop\b`, { foul: 'fell' }), notAfter: saOnlyAfter(String.raw`one`) },
  { ...saRule(String.raw`\bW\s+play\b`, { fell: 'foul' }), notAfter: saOnlyAfter(String.raw`(?:suspected|suspect|no|by)`) },
  { ...saRule(String.raw`\bW\s+of\b`, { fell: 'foul' }), notAfter: saOnlyAfter(String.raw`(?:ran|run|runs|running|fall|falls|falling|fallen)`) },
  // find / fined: fined for speeding; finding out.
  { ...saRule(String.raw`\bW\s+(?:for|[$\u00A3\u20AC]|\d|heavily)`, { find: 'fined' }), notAfter: saOnlyAfter(String.raw`(?:was|were|been|be|being|got|get)`) },
  { ...saRule(String.raw`\bW\s+(?:out|it|him|her|them|me|us|you|the|a|an|anything|nothing|something|my|his|their|our|your)\b`, { fined: 'find' }), notAfter: saOnlyAfter(String.raw`(?:can['\u2019]t|cannot|couldn['\u2019]t|could|will|would|didn['\u2019]t|did|must|never|can)`) },
  // fiscal / physical: the fiscal year; physical therapy.
  saRule(String.raw`\bW\s+(?:year|years|policy|policies|quarter|deficit|cliff|stimulus|conservatism|conservative|responsibility|prudence|budget)\b`, { physical: 'fiscal' }),
  saRule(String.raw`\bW\s+(?:therapy|therapist|exercise|education|contact|attraction|exam|examination|appearance|fitness|abuse|violence|harm|body|bodies)\b`, { fiscal: 'physical' }),
  // flagrant / fragrant: fragrant flowers; a flagrant breach.
  saRule(String.raw`\bW\s+(?:flowers?|blossoms?|roses?|lilies|herbs?|perfumes?|scent|smell|aroma|oils?|soap|candles?|tea|garden|gardens|breeze|bouquet|incense|blooms?|petals?)\b`, { flagrant: 'fragrant' }),
  saRule(String.raw`\bW\s+(?:violations?|disregard|breach|breaches|abuse|abuses|fouls?|errors?|disrespect|dishonesty|misconduct|offence|offense|neglect|contempt|cheating)\b`, { fragrant: 'flagrant' }),
  // flair / flare, flaired / flared: a flare gun, tempers flaring; a flair for drama.
  saRule(String.raw`\bW\s+(?:up|gun|guns|pistol|stack)\b`, { flair: 'flare', flairs: 'flares', flaired: 'flared', flairing: 'flaring' }),
  { ...saRule(String.raw`\bW\b`, { flair: 'flare', flairs: 'flares' }), notAfter: saOnlyAfter(String.raw`(?:solar|lens|signal|emergency|distress)`) },
  saRule(String.raw`\bW\b`, { flaired: 'flared', flairing: 'flaring' }),
  saRule(String.raw`\bW\s+for\s+(?:the\s+dramatic|drama|languages?|words|writing|cooking|design|fashion|music|business|detail|the\s+theatrical|the\s+unusual)\b`, { flare: 'flair' }),
  { ...saRule(String.raw`\bW\b(?=\s*[.,;!?]|\s+(?:and|for)\b)`, { flare: 'flair' }), notAfter: saOnlyAfter(String.raw`(?:style\s+and|panache\s+and|natural|artistic|creative)`) },
  // flak / flap: taking flak; in a flap.
  { ...saRule(String.raw`\bW\s+(?:for|from|over|about)\b`, { flap: 'flak' }), notAfter: saOnlyAfter(String.raw`(?:took|take|taking|takes|taken|catch|caught|catching|get|got|getting)(?:\s+(?:a\s+lot\s+of|some|plenty\s+of))?`) },
  saRule(String.raw`\bW\s+jackets?\b`, { flap: 'flak' }),
  { ...saRule(String.raw`\bW\b(?=\s*[.,;!?]|\s+(?:about|over)\b)`, { flak: 'flap' }), notAfter: saOnlyAfter(String.raw`(?:in\s+a|into\s+a)`) },
  // flaunt / flout: flouting the rules; flaunting wealth.
  saRule(String.raw`\bW\s+(?:the|all|every|their|his|her|its|our|my|your|such)?\s*(?:rules?|laws?|regulations?|conventions?|orders?|instructions|curfew|ban|etiquette|protocol|decree|edict)\b`, { flaunt: 'flout', flaunted: 'flouted', flaunting: 'flouting', flaunts: 'flouts' }),
  saRule(String.raw`\bW\s+(?:(?:his|her|their|my|your|our|its)\s+)?(?:wealth|money|riches|figure|curves|jewels|jewellery|jewelry|diamonds|success|looks|beauty|talents?)\b`, { flout: 'flaunt', flouted: 'flaunted', flouting: 'flaunting', flouts: 'flaunts' }),
  // flesh / flush: fleshing out a plan; flush with money, a royal flush.
  saRule(String.raw`\bW\s+out\s+(?:the|his|her|their|my|your|our|this|that|these|those)\s+(?:[a-z]+\s+)?(?:details?|story|plot|plans?|ideas?|argument|outline|proposal|draft|scene|concept)\b`, { flush: 'flesh', flushed: 'fleshed', flushing: 'fleshing', flushes: 'fleshes' }),
  saRule(String.raw`\bW\s+with\s+(?:money|cash|funds|success|the\s+wall|the\s+floor|the\s+ground|the\s+surface)\b`, { flesh: 'flush' }),
  { ...saRule(String.raw`\bW\b`, { flesh: 'flush' }), notAfter: saOnlyAfter(String.raw`royal`) },
  // flew / flu, flew / flue, flu / flue: caught the flu; the chimney flue; the bird flew away.
  { ...saRule(String.raw`\bW\b(?=\s*[.,;!?]|\s+(?:and|last|this|again)\b)`, { flew: 'flu', flue: 'flu' }), notAfter: saOnlyAfter(String.raw`(?:caught|catch|catches|catching|got|had|has|have|with|down\s+with)\s+the`) },
  saRule(String.raw`\bW\s+(?:shot|shots|jab|vaccine|epidemic|pandemic|outbreak)\b`, { flew: 'flu', flue: 'flu' }),
  { ...saRule(String.raw`\bW\b(?=\s*[.,;!?]|\s+(?:was|is|pipe|damper|liner)\b)`, { flew: 'flue', flu: 'flue' }), notAfter: saOnlyAfter(String.raw`(?:chimney|stove|boiler|furnace|fireplace)`) },
  saRule(String.raw`\bW\s+(?:pipe|pipes|damper|dampers|liner)\b`, { flew: 'flue', flu: 'flue' }),
  { ...saRule(String.raw`\bW\s+(?:away|off|by|past|over|into|to|up|down|out|across|through|back|home)\b`, { flu: 'flew', flue: 'flew' }), notAfter: saOnlyAfter(String.raw`(?:he|she|they|we|i|you|time|plane|arrow|sparks|bird|birds)`) },
  // flour / flower, flour / flowers, floured / flowered, flours / flowers: a bag of flour; a bunch of flowers.
  { ...saRule(String.raw`\bW\b(?!\s+(?:seeds?|bulbs?|petals?|heads?)\b)`, { flower: 'flour' }), notAfter: saOnlyAfter(String.raw`(?:bag|bags|sack|sacks|cup|cups|ounces?|pounds?|grams?|tablespoons?|teaspoons?|barrel|barrels|pinch)\s+of(?:\s+(?:plain|self-raising|wholemeal|white))?`) },
  { ...saRule(String.raw`\bW\b`, { flower: 'flour' }), notAfter: saOnlyAfter(String.raw`(?:self-raising|self-rising|wholemeal|wholewheat|all-purpose)`) },
  { ...saRule(String.raw`\bW\b(?!\s+(?:petals?|seeds?|heads?|buds?|blossoms?)\b)`, { flower: 'flour' }), notAfter: saOnlyAfter(String.raw`(?:dusted|dusting|sprinkled|coated)\s+with`) },
  { ...saRule(String.raw`\bW\b`, { flour: 'flowers', flours: 'flowers' }), notAfter: saOnlyAfter(String.raw`(?:bunch|bunches|bouquet|bouquets|vase|vases|posy|garland|wreath)\s+of`) },
  saRule(String.raw`\bW\s+(?:dress|dresses|wallpaper|curtains?|print|pattern|skirt|blouse|frock|chintz)\b`, { floured: 'flowered' }),
  { ...saRule(String.raw`\bW\s+(?:the\s+)?(?:pan|tin|board|surface|worktop|counter|hands|rolling\s+pin)\b`, { flowered: 'floured' }), notAfter: saOnlyAfter(String.raw`(?:lightly|well)`) },
  saRule(String.raw`\bW\s+(?:the\s+)?(?:pan|tin|baking\s+tin|board|surface|worktop|rolling\s+pin)\b`, { flowered: 'floured' }),
  // for / fore, for / four, fore / four, fors / fours: to the fore; four o'clock; on all fours.
  { ...saRule(String.raw`\bW\b(?=\s*[.,;!?]|\s+(?:again|once\s+more)\b)`, { for: 'fore' }), notAfter: saOnlyAfter(String.raw`to\s+the`) },
  saRule(String.raw`\bW\s+and\s+aft\b`, { for: 'fore', four: 'fore' }),
  saRule(String.raw`\bW\s+(?:the\s+first\s+time|a\s+(?:moment|while|second|minute|long\s+time)|ever|example|instance)\b`, { fore: 'for', four: 'for' }),
  saRule(String.raw`\bW\s+(?:o['\u2019]clock|hundred|thousand|million|years?\s+old|of\s+(?:us|them|the\s+(?:boys|girls|men|women|children)))\b`, { for: 'four', fore: 'four' }),
  { ...saRule(String.raw`\bW\b`, { fors: 'fours', fores: 'fours' }), notAfter: saOnlyAfter(String.raw`on\s+all`) },
  // forefathers / fourfathers
  saRule(String.raw`\bW\b`, { fourfathers: 'forefathers', forfathers: 'forefathers' }),
  // foregone / forgone: a foregone conclusion; forgone for what was given up is used both ways, so left.
  saRule(String.raw`\bW\s+conclusions?\b`, { forgone: 'foregone' }),
  // foreword / forward: moving forward; the foreword of a book.
  { ...saRule(String.raw`\bW\s+(?:to|of|for)\b`, { forward: 'foreword' }), notAfter: saOnlyAfter(String.raw`(?:wrote|write|writes|writing|written)\s+(?:the|a)`) },
  { ...saRule(String.raw`\bW\b`, { foreword: 'forward' }), notAfter: saOnlyAfter(String.raw`(?:move|moved|moving|moves|step|stepped|stepping|steps|lean|leaned|leant|leaning|leans|look|looked|looking|looks|bent|bend|came|come|coming|went|go|going|pushed|pushing|rushed|ran|run|running|walked|walk|walking|surged|fast|straight|sprang|strode|striding|crept|edged|inched|lurched|pitched|fell|falling)`) },
  saRule(String.raw`\bW\s+(?:thinking|planning|momentum|motion|movement|march|progress|to\s+(?:seeing|meeting|hearing))\b`, { foreword: 'forward' }),
  // formally / formerly: the country formerly known as; dressed formally.
  { ...saRule(String.raw`\bW\s+known\s+as\b`, { formally: 'formerly' }), notAfter: /\b(?:is|are|be|been|being|was|were|now|officially|not|and)\s+$/i },
  { ...saRule(String.raw`\bW\b`, { formerly: 'formally' }), notAfter: saOnlyAfter(String.raw`(?:dressed|attired|bowed|curtsied|curtseyed)`) },
  // forth / fourth: the fourth time; back and forth.
  { ...saRule(String.raw`\bW\b`, { forth: 'fourth' }), notAfter: saOnlyAfter(String.raw`(?:the|a|his|her|their|our|my|your|every)`) },
  { ...saRule(String.raw`\bW\b(?!\s+(?:place|position|spot|in|on|among|of|time|day)\b)`, { fourth: 'forth' }), notAfter: saOnlyAfter(String.raw`(?:back\s+and|and\s+so|set|sets|setting|brought|bring|brings|bringing|sally|sallied|hence|thence|called|calling|poured|pouring|burst|bursting|sprang|stretched|stretching|issued|issuing|sent|sending|go)`) },
  // foul / fowl: wild fowl, neither fish nor fowl; foul play.
  { ...saRule(String.raw`\bW\b`, { foul: 'fowl' }), notAfter: saOnlyAfter(String.raw`(?:wild|guinea|water|sea|jungle|domestic)`) },
  { ...saRule(String.raw`\bW\b`, { foul: 'fowl' }), notAfter: saOnlyAfter(String.raw`(?:fish|flesh)\s+nor`) },
  saRule(String.raw`\bW\s+(?:play|mood|language|smell|smells|stench|odour|odor|temper|weather|deed|deeds|murder|taste|breath)\b`, { fowl: 'foul' }),
  { ...saRule(String.raw`\bW\s+of\b`, { fowl: 'foul' }), notAfter: saOnlyAfter(String.raw`(?:fell|fall|falls|falling|fallen|ran|run|runs|running)`) },
  // friar / fryer: a deep fryer; a Franciscan friar.
  { ...saRule(String.raw`\bW\b`, { friar: 'fryer', friars: 'fryers' }), notAfter: saOnlyAfter(String.raw`(?:deep|air|deep-fat|chip)`) },
  { ...saRule(String.raw`\bW\b`, { fryer: 'friar', fryers: 'friars' }), notAfter: saOnlyAfter(String.raw`(?:franciscan|dominican|carmelite|augustinian|capuchin|mendicant|begging|holy)`) },
];
