'use strict';
// Hand-written sound-alike rules for wrong words from g to p, in
// alphabetical order of the pair. The built-in list is the three files' rules
// in order, a to f, g to p, q to z (sound-alike-rules.js joins them): the
// first rule that finds a word wins, so a narrower rule goes before a wider
// one for the same word.
//
// Each rule names a context in which only one word of the pair can be meant;
// a context that correct prose also uses (a pass in the hills, a knight who
// fell, poor wine) is left out rather than guarded after the fact.

// Sentence-start words: nothing but a quote, a space or a sentence's end
// before them within the 20 characters the guard reads.
const SA_GP_MID_SENTENCE = /[\p{L}\p{N},;:]\s*$/u;
// Words a pronoun or a noun before a drink: poor her a drink, pore the tea.
const SA_GP_POURED = String.raw`(?=(?:\s+(?:the|some|a|another|more|her|him|me|them|us|you|himself|herself|myself|themselves)){1,2}\s+(?:tea|coffee|wine|water|milk|drinks?|glass|cup|beer|whisky|whiskey|brandy|gin)\b)`;

const SOUND_ALIKE_RULES_G_P = [
  // gain / game
  saRule(String.raw`\bW\b(?=\s+(?:weight|momentum|traction)\b)`, { game: 'gain', gamed: 'gained', games: 'gains', gaming: 'gaining' }),
  { ...saRule(String.raw`\bW\b`, { gain: 'game' }), notAfter: saOnlyAfter(String.raw`ahead\s+of\s+the`) },
  // gait / gate, gaits / gates
  { ...saRule(String.raw`\bW\b`, { gait: 'gate', gaits: 'gates' }), notAfter: saOnlyAfter(String.raw`(?:through|over|opened|open|shut|closed|close|locked|lock|unlocked|unlock)\s+the`) },
  { ...saRule(String.raw`\bW\b`, { gait: 'gate', gaits: 'gates' }), notAfter: saOnlyAfter(String.raw`(?:garden|iron|wooden|front|city|castle|palace)`) },
  { ...saRule(String.raw`\bW\b`, { gate: 'gait', gates: 'gaits' }), notAfter: saOnlyAfter(String.raw`(?:shambling|loping|limping|shuffling|lumbering|halting|swaggering|waddling)`) },
  // gamete / gamut
  { ...saRule(String.raw`\bW\b`, { gamete: 'gamut', gametes: 'gamut' }), notAfter: saOnlyAfter(String.raw`(?:ran|run|runs|running|whole|entire|full)(?:\s+(?:the))?`) },
  // gecko / get-go
  { ...saRule(String.raw`\bW\b`, { gecko: 'get-go' }), notAfter: saOnlyAfter(String.raw`from\s+the`) },
  // genes / jeans
  { ...saRule(String.raw`\bW\b`, { genes: 'jeans' }), notAfter: saOnlyAfter(String.raw`(?:blue|denim|tight|faded|ripped|skinny|baggy|wore\s+(?:his|her|their|my)|wearing\s+(?:his|her|their|my))`) },
  { ...saRule(String.raw`\bW\b`, { jeans: 'genes' }), notAfter: saOnlyAfter(String.raw`(?:dominant|recessive|mutant|defective|inherited)`) },
  // gild / guild
  saRule(String.raw`\bW\b(?=\s+the\s+lily\b)`, { guild: 'gild', guilded: 'gilded', guilding: 'gilding' }),
  saRule(String.raw`\bW\b`, { guilded: 'gilded' }),
  saRule(String.raw`\bW\s+of\s+(?:merchants|masons|weavers|thieves|craftsmen|tailors|goldsmiths)\b`, { gild: 'guild', gilds: 'guilds' }),
  // goal / gold
  { ...saRule(String.raw`\bW\b`, { goal: 'gold' }), notAfter: saOnlyAfter(String.raw`(?:pot|heart|bar|bars|crock)\s+of`) },
  saRule(String.raw`\bW\b(?=\s+(?:coins?|medals?|bullion|nuggets?|leaf|sovereigns?)\b)`, { goal: 'gold' }),
  saRule(String.raw`\b(?:scored|score|scores|scoring)\s+(?:a\s+|the\s+)?(?:winning\s+)?W\b`, { gold: 'goal' }),
  // granite / granted
  saRule(String.raw`\b(?:take|took|taken|takes|taking)\s+(?:it|this|that|them|him|her|me|us|everything|anything|nothing)\s+for\s+W\b`, { granite: 'granted' }),
  // grate / great
  saRule(String.raw`\bW\b(?=\s+(?:deal|many|grand(?:mother|father|son|daughter|children)|pleasure|lengths)\b)`, { grate: 'great' }),
  { ...saRule(String.raw`\bW\b`, { great: 'grate' }), notAfter: saOnlyAfter(String.raw`(?:fire|coals?|embers|ashes|burned|burning|burnt|blazed|blazing|glowed|glowing)\s+in\s+the`) },
  saRule(String.raw`\bW\b(?=\s+(?:the|some)\s+(?:cheese|carrots?|nutmeg|ginger)\b)`, { great: 'grate' }),
  // greaves / grieves
  { ...saRule(String.raw`\bW\b`, { greaves: 'grieves' }), notAfter: saOnlyAfter(String.raw`(?:it|that|this|she|he)`) },
  { ...saRule(String.raw`\bW\b`, { grieves: 'greaves' }), notAfter: saOnlyAfter(String.raw`(?:bronze|steel|iron|leather|leg)`) },
  // grim / grin
  saRule(String.raw`\bW\b(?=\s+and\s+bear\s+it\b)`, { grim: 'grin' }),
  saRule(String.raw`\bW\b(?=\s+(?:spread|split|widened|broadened)\b)`, { grim: 'grin' }),
  saRule(String.raw`\bW\b(?=\s+reapers?\b)`, { grin: 'grim' }),
  // grisly / grizzly
  saRule(String.raw`\bW\b(?=\s+bears?\b)`, { grisly: 'grizzly' }),
  saRule(String.raw`\bW\b(?=\s+(?:murders?|killings?|deaths?|details|discovery|crimes?|task|business|scene)\b)`, { grizzly: 'grisly' }),
  // hair / hare, hairs / hares
  saRule(String.raw`\bW\b(?=\s+(?:brush|brushes|cut|dryer|dye|spray|pins?|net|ribbons?|band|clips?)\b)`, { hare: 'hair' }),
  { ...saRule(String.raw`\bW\b`, { hares: 'hairs' }), notAfter: saOnlyAfter(String.raw`split(?:s|ting)?`) },
  saRule(String.raw`\bW(?=['\u2019]s\s+breadth\b)`, { hare: 'hair' }),
  saRule(String.raw`\bW\b(?=\s+and\s+(?:the\s+)?(?:hounds|tortoise)\b)`, { hair: 'hare' }),
  saRule(String.raw`\bW(?=-brained\b)`, { hair: 'hare' }),
  { ...saRule(String.raw`\bW\b`, { hair: 'hare' }), notAfter: saOnlyAfter(String.raw`march`) },
  // halter / holter
  saRule(String.raw`\bW\b(?=\s+monitors?\b)`, { halter: 'Holter' }),
  saRule(String.raw`\bW\b(?=\s+(?:top|neck|dress)\b)`, { holter: 'halter' }),
  // handsome / hansom
  saRule(String.raw`\bW\b(?=\s+cabs?\b)`, { handsome: 'hansom' }),
  saRule(String.raw`\bW\b(?=\s+(?:man|men|woman|face|fellow|young|devil|prince|features|stranger)\b)`, { hansom: 'handsome' }),
  // hangar / hanger
  { ...saRule(String.raw`\bW\b`, { hangar: 'hanger', hangars: 'hangers' }), notAfter: saOnlyAfter(String.raw`(?:coat|clothes|wire|plastic|wooden|cliff)`) },
  saRule(String.raw`\bcliffW\b`, { hangar: 'hanger', hangars: 'hangers' }),
  { ...saRule(String.raw`\bW\b`, { hanger: 'hangar', hangers: 'hangars' }), notAfter: saOnlyAfter(String.raw`(?:aircraft|airplane|aeroplane|plane|zeppelin|airship|maintenance)`) },
  // have / of: a way of speaking in dialogue, a slip in narration
  {
    ...saRule(String.raw`\b(?:could|would|should|must|might)(?:n't)?\s+W\b(?=\s+(?:been|had|gone|done|seen|known|got|gotten|made|taken|thought|said|told|come|went|felt|heard|left|kept|lost|found|given|\w+ed|\w+en)\b)`, { of: 'have' }),
    narrationOnly: true,
  },
  // heal / heel, heals / heels
  { ...saRule(String.raw`\bW\b`, { heal: 'heel', heals: 'heels' }), notAfter: saOnlyAfter(String.raw`(?:achilles['\u2019]?|high|stiletto|cuban)`) },
  { ...saRule(String.raw`\bW\b`, { heal: 'heel', heals: 'heels' }), notAfter: saOnlyAfter(String.raw`(?:dig|dug|digs|digging|kick|kicked|kicking|cool|cooled|cooling|click|clicked|clicking|on)(?:\s+in)?(?:\s+up)?\s+(?:his|her|their|my|your|our)`) },
  { ...saRule(String.raw`\bW\b`, { heals: 'heels' }), notAfter: saOnlyAfter(String.raw`head\s+over`) },
  saRule(String.raw`\bW\b(?=\s+(?:the\s+|his\s+|her\s+|their\s+|all\s+)?(?:wounds?|sick|rift|sores?|scars?)\b)`, { heel: 'heal', heels: 'heals', heeled: 'healed', heeling: 'healing' }),
  { ...saRule(String.raw`\bW\b`, { heels: 'heals' }), notAfter: saOnlyAfter(String.raw`time`) },
  { ...saRule(String.raw`\bW\b`, { heeled: 'healed' }), notAfter: saOnlyAfter(String.raw`(?:wounds?|cuts?|scars?|bones?)(?:\s+(?:had|have))?`) },
  // hear / here; hear ye / here ye; hearsay / here say
  saRule(String.raw`\bW\s+ye\b`, { here: 'hear' }),
  { ...saRule(String.raw`\bW\b`, { 'here say': 'hearsay' }), notAfter: saOnlyAfter(String.raw`(?:just|only|mere|merely|pure)`) },
  saRule(String.raw`\bW\s+(?:evidence|testimony)\b`, { 'here say': 'hearsay' }),
  { ...saRule(String.raw`\bW\b(?=\s*[.,!?;\u201d"])`, { hear: 'here' }), notAfter: saOnlyAfter(String.raw`(?:over|right|in|up|down|out|come)`) },
  saRule(String.raw`\bW(?=['\u2019]s\b)`, { hear: 'here' }),
  { ...saRule(String.raw`\bW\b(?=\s+(?:the|a|an|you|him|her|them|it|me|us|what|something|nothing|anything|voices|footsteps|music)\b)`, { here: 'hear' }), notAfter: saOnlyAfter(String.raw`(?:can|could|can't|couldn't|cannot|will|would|did|didn't|to)`) },
  // heroin / heroine
  saRule(String.raw`\bW\b(?=\s+of\s+(?:the|this|my|her|his|our)\s+(?:story|novel|book|tale|play|film|hour|day)\b)`, { heroin: 'heroine' }),
  saRule(String.raw`\bW\b(?=\s+(?:addicts?|addiction|overdoses?|dealers?|habit|users?|withdrawal)\b)`, { heroine: 'heroin' }),
  { ...saRule(String.raw`\bW\b`, { heroine: 'heroin' }), notAfter: saOnlyAfter(String.raw`addicted\s+to`) },
  // hew / hue
  saRule(String.raw`\bW\b(?=\s+and\s+cry\b)`, { hew: 'hue' }),
  { ...saRule(String.raw`\bW\b`, { hew: 'hue', hews: 'hues' }), notAfter: saOnlyAfter(String.raw`(?:red|blue|green|golden|pink|purple|yellow|orange|grey|gray|rosy|reddish|bluish|greenish|sickly|healthy)`) },
  saRule(String.raw`\bW\b(?=\s+(?:the\s+|down\s+|out\s+)?(?:trees?|logs?|timber|wood|stone|rock|coal)\b|\s+(?:close\s+)?to\s+the\s+line\b)`, { hue: 'hew', hues: 'hews' }),
  // him / hymn
  { ...saRule(String.raw`\bW\b`, { him: 'hymn' }), notAfter: saOnlyAfter(String.raw`(?:sang|sing|sung|singing|sings)\s+(?:a|the|another|an\s+old)`) },
  { ...saRule(String.raw`\bW\b(?=\s+(?:books?|boards?|numbers?|sheets?)\b)`, { him: 'hymn' }), notAfter: saOnlyAfter(String.raw`(?:a|the|his|their|my)`) },
  { ...saRule(String.raw`\bW\b(?!\s+(?:books?|numbers?|sheets?|boards?)\b)`, { hymn: 'him' }), notAfter: saOnlyAfter(String.raw`(?:told|asked|showed|let|saw|made|helped)`) },
  // ho / hoe
  { ...saRule(String.raw`\bW\b`, { ho: 'hoe' }), notAfter: saOnlyAfter(String.raw`(?:rake|spade|shovel)\s+and(?:\s+(?:a))?`) },
  saRule(String.raw`\bW\b(?=\s+the\s+(?:garden|weeds|field|beans|rows?|potatoes)\b)`, { ho: 'hoe' }),
  { ...saRule(String.raw`\bW\b`, { hoe: 'ho' }), notAfter: saOnlyAfter(String.raw`(?:land|westward|yo)`) },
  // hoar / whore, hoars / whores, hoarhouse / whorehouse
  { ...saRule(String.raw`\bW\b(?=\s*[.,;!?\u201d\"]|\s+(?:house|houses|monger|like)\b)`, { hoar: 'whore', hoars: 'whores' }), notAfter: saOnlyAfter(String.raw`(?:a|cheap|common|damned|bloody)`) },
  saRule(String.raw`\bW\b`, { hoarhouse: 'whorehouse', hoarhouses: 'whorehouses' }),
  saRule(String.raw`\bW\b(?=[\s-]?frost)`, { whore: 'hoar' }),
  // hoard / horde, hoarded / horded
  saRule(String.raw`\bW\b(?=\s+of\s+(?:\w+\s+)?(?:barbarians|zombies|orcs|goblins|fans|tourists|warriors|soldiers|invaders|savages|reporters|locusts|rats|raiders|tribesmen|children|people)\b)`, { hoard: 'horde', hoards: 'hordes' }),
  saRule(String.raw`\bW\b(?=\s+of\s+(?:\w+\s+)?(?:gold|silver|treasure|coins|jewels|cash|money|food|supplies|gems|loot)\b)`, { horde: 'hoard', hordes: 'hoards' }),
  saRule(String.raw`\bW\b`, { horded: 'hoarded', hording: 'hoarding' }),
  // hoarse / horse
  saRule(String.raw`\bW\b(?=\s+(?:voice|whisper|croak|rasp)\b)`, { horse: 'hoarse' }),
  { ...saRule(String.raw`\bW\b`, { horse: 'hoarse' }), notAfter: saOnlyAfter(String.raw`(?:himself|herself|themselves|myself)`) },
  { ...saRule(String.raw`\bW\b`, { horse: 'hoarse' }), notAfter: saOnlyAfter(String.raw`voices?\s+(?:was|were|is|grew|went|sounded|became)(?:\s+\w+)?`) },
  saRule(String.raw`\bW\b`, { horsely: 'hoarsely' }),
  { ...saRule(String.raw`\bW\b`, { hoarse: 'horse' }), notAfter: saOnlyAfter(String.raw`(?:rode|ride|rides|riding|mounted|saddled|unsaddled|groomed|spurred)\s+(?:his|her|their|the|a|my)`) },
  // hoes / hose
  { ...saRule(String.raw`\bW\b`, { hoes: 'hose' }), notAfter: saOnlyAfter(String.raw`(?:fire|water|rubber|pressure)`) },
  { ...saRule(String.raw`\bW\b`, { hose: 'hoes' }), notAfter: saOnlyAfter(String.raw`(?:rakes|spades|shovels)\s+and`) },
  // holds / holes
  { ...saRule(String.raw`\bW\s+barred\b`, { holes: 'holds' }), notAfter: saOnlyAfter(String.raw`no`) },
  { ...saRule(String.raw`\bW\b`, { holds: 'holes' }), notAfter: saOnlyAfter(String.raw`(?:full\s+of|riddled\s+with)`) },
  // hole / whole; hole-heartedly / wholeheartedly
  saRule(String.raw`\bW\b`, { 'hole-heartedly': 'wholeheartedly', holeheartedly: 'wholeheartedly' }),
  { ...saRule(String.raw`\bW\b(?=\s+(?:thing|time|day|night|world|lot|family|story|town|week|year|bunch|life|way)\b)`, { hole: 'whole' }), notAfter: saOnlyAfter(String.raw`(?:the|a|my|his|her|their|our|your)`) },
  { ...saRule(String.raw`\bW\b(?=\s*[.,;!?])`, { hole: 'whole' }), notAfter: saOnlyAfter(String.raw`as\s+a`) },
  { ...saRule(String.raw`\bW\b(?=\s+in\s+(?:the|his|her|my|their|its|one)\s+(?:wall|ground|floor|roof|fence|ice|hull|sock|socks|shoe|ozone|bottom|side|back|head|heart|pocket|boat)\b)`, { whole: 'hole' }), notAfter: saOnlyAfter(String.raw`(?:a|the)`) },
  { ...saRule(String.raw`\bW\b(?=\s*[.,;!?]|\s+(?:in|through|into|for|under|beneath)\b)`, { whole: 'hole' }), notAfter: saOnlyAfter(String.raw`(?:dug|dig|digs|digging|drilled|punched)\s+a`) },
  // holy / wholly
  saRule(String.raw`\bW\b(?=\s+(?:unexpected|different|unprepared|absorbed|devoted|dependent|inadequate|unaware|owned|responsible|committed|unnecessary|convinced|ignorant|incapable|unable)\b)`, { holy: 'wholly' }),
  saRule(String.raw`\bW\b(?=\s+(?:water|spirit|ghost|grail|bible|war|land|city|book|scriptures?|relics?|orders|smoke|cow)\b)`, { wholly: 'holy' }),
  // home / hone
  saRule(String.raw`\bW\b(?=\s+(?:his|her|their|my|your|our|its)\s+(?:skills?|craft|talents?|abilities|technique|instincts)\b)`, { home: 'hone', homed: 'honed', homes: 'hones', homing: 'honing' }),
  saRule(String.raw`\bW\s+in\s+on\b`, { hone: 'home', honed: 'homed', hones: 'homes', honing: 'homing' }),
  // hominem / homonym
  { ...saRule(String.raw`\bW\b`, { homonym: 'hominem', homonyms: 'hominem' }), notAfter: saOnlyAfter(String.raw`ad`) },
  // hour / our, hours / ours
  { ...saRule(String.raw`\bW\b`, { our: 'hour' }), notAfter: saOnlyAfter(String.raw`(?:an|every|half\s+an|quarter\s+of\s+an|the\s+eleventh)`) },
  { ...saRule(String.raw`\bW\b`, { ours: 'hours' }), notAfter: saOnlyAfter(String.raw`(?:two|three|four|five|six|seven|eight|nine|ten|twelve|twenty|many|several|few|the\s+small)`) },
  { ...saRule(String.raw`\bW\b(?=\s+(?:own|house|home|family|friends?|children|parents|lives|country|hearts?)\b)`, { hour: 'our' }), notAfter: saOnlyAfter(String.raw`(?:of|for|in|to|on|with|from|at)`) },
  { ...saRule(String.raw`\bW\b`, { hours: 'ours' }), notAfter: saOnlyAfter(String.raw`(?:friend|friends|cousin|cousins|neighbou?rs?)\s+of`) },
  // hue and cry / human cry
  { ...saRule(String.raw`\bW\b(?!\s+of\b)`, { 'human cry': 'hue and cry' }), notAfter: saOnlyAfter(String.raw`(?:raise|raised|raising|raises)\s+(?:a|the)`) },
  // idle / idol
  { ...saRule(String.raw`\bW\b`, { idle: 'idol', idles: 'idols' }), notAfter: saOnlyAfter(String.raw`(?:teen|pop|matinee|childhood|false|stone|wooden|pagan|golden)`) },
  saRule(String.raw`\bW\b(?=\s+(?:worship|worshippers?|worshipers?)\b)`, { idle: 'idol' }),
  saRule(String.raw`\bW\b(?=\s+(?:hands|chatter|threats?|curiosity|gossip|talk|rich|moment|speculation|hours)\b)`, { idol: 'idle' }),
  { ...saRule(String.raw`\bW\b`, { idol: 'idle' }), notAfter: saOnlyAfter(String.raw`(?:sat|stood|lay|lie|lying|sit|sitting|stand|standing|remained|left)`) },
  // immanent / imminent
  saRule(String.raw`\bW\b(?=\s+(?:danger|threat|arrival|death|collapse|attack|invasion|departure|doom|disaster|war|storm|return)\b)`, { immanent: 'imminent' }),
  saRule(String.raw`\bW\b(?=\s+(?:in|within)\s+(?:all\s+things|nature|the\s+world|creation|everything)\b)`, { imminent: 'immanent' }),
  // in / inn
  { ...saRule(String.raw`\bW\b(?=\s*[.,;!?])`, { in: 'inn' }), notAfter: saOnlyAfter(String.raw`(?:at|to|from|reached|into|left|entered)\s+the`) },
  saRule(String.raw`\bW\b(?=\s+(?:fact|general|order|spite|front)\b)`, { inn: 'in' }),
  // in jest / ingest
  { ...saRule(String.raw`\bW\b(?=\s*[.,;!?\u201d"])`, { ingest: 'in jest' }), notAfter: saOnlyAfter(String.raw`(?:said|spoken|meant|half|partly)(?:\s+(?:it|that|this))?`) },
  { ...saRule(String.raw`\bW\b`, { 'in jest': 'ingest' }), notAfter: saOnlyAfter(String.raw`to`) },
  // in tents and / intents and; intensive / intents and
  saRule(String.raw`\bW\s+purposes\b`, { 'in tents and': 'intents and' }),
  { ...saRule(String.raw`\bW\s+purposes\b`, { intensive: 'intents and' }), notAfter: saOnlyAfter(String.raw`all`) },
  // incidence / incidents
  { ...saRule(String.raw`\bW\b`, { incidence: 'incidents' }), notAfter: saOnlyAfter(String.raw`(?:several|many|two|three|four|few|these|those|numerous|multiple|various|violent|isolated)`) },
  { ...saRule(String.raw`\bW\b`, { incidents: 'incidence' }), notAfter: saOnlyAfter(String.raw`(?:high|higher|low|lower|increased|rising|falling)`) },
  // incite / insight
  { ...saRule(String.raw`\bW\b`, { incite: 'insight', incites: 'insights' }), notAfter: saOnlyAfter(String.raw`(?:an|some|no|great|new|deep|real|keen|little|any|much|more|fresh|rare|sudden|valuable|brilliant)`) },
  saRule(String.raw`\bW\b(?=\s+(?:a\s+|the\s+)?(?:riots?|violence|rebellion|revolt|mutiny|hatred|panic|crowd|mob|insurrection|unrest)\b)`, { insight: 'incite', insighted: 'incited', insighting: 'inciting' }),
  // ingenious / ingenuous
  saRule(String.raw`\bW\b(?=\s+(?:plans?|devices?|solutions?|ideas?|contraptions?|inventions?|schemes?|tricks?|methods?|machines?|design|mechanism|plot)\b)`, { ingenuous: 'ingenious' }),
  // instance / instants
  { ...saRule(String.raw`\bW\s*,`, { instants: 'instance' }), notAfter: saOnlyAfter(String.raw`for`) },
  { ...saRule(String.raw`\bW\s+(?:later|before|after)\b`, { instance: 'instants' }), notAfter: saOnlyAfter(String.raw`(?:few|several|two|three|some)`) },
  // invincible / invisible
  saRule(String.raw`\bW\b(?=\s+(?:ink|to\s+the\s+(?:naked\s+)?eye)\b)`, { invincible: 'invisible' }),
  // irregardless / regardless: a way of speaking in dialogue
  { ...saRule(String.raw`\bW\b`, { irregardless: 'regardless' }), narrationOnly: true },
  // it's / its
  saRule(String.raw`\bW\b(?=\s+(?:own|tail|mouth|eyes|wings?|nest|owner|paws?|claws|legs|hind|leaves|roots|branches|contents|lid|hinges|master|mistress)\b)`, { "it's": 'its' }),
  {
    ...saRule(String.raw`\bW\b(?=\s+(?:been|a|an|not|no|nothing|something|the|raining|snowing|getting|going|okay|about|because|my|your|our|their|you|me|him|them|us|what|how|there|time\s+to)\b)`, { its: "it's" }),
    notAfter: /\b(?:of|for|upon|by|from|on|with|in|to|at)\s+$/i,
  },
  // jam / jamb
  { ...saRule(String.raw`\bW\b`, { jam: 'jamb', jams: 'jambs' }), notAfter: saOnlyAfter(String.raw`(?:door|window)`) },
  { ...saRule(String.raw`\bW\b`, { jamb: 'jam', jambs: 'jams' }), notAfter: saOnlyAfter(String.raw`(?:traffic|strawberry|raspberry|apricot|blackberry|plum|log|paper)`) },
  saRule(String.raw`\bW\b(?=\s+(?:sessions?|jars?|sandwich|tarts?)\b)`, { jamb: 'jam', jambs: 'jams' }),
  // jar / jaw
  { ...saRule(String.raw`\bW\b(?=\s+(?:dropped|fell|tightened|clenched|hung|ached|set)\b)`, { jar: 'jaw' }), notAfter: saOnlyAfter(String.raw`(?:his|her|my|their|your)`) },
  { ...saRule(String.raw`\bW\b(?=\s+of\s+(?:jam|honey|marmalade|pickles|preserves|sweets|coins|water|wine)\b)`, { jaw: 'jar', jaws: 'jars' }), notAfter: saOnlyAfter(String.raw`(?:a|the)`) },
  // kid / kit; kit and / kitten
  { ...saRule(String.raw`\bW\b`, { kid: 'kit' }), notAfter: saOnlyAfter(String.raw`(?:aid|tool|repair|sewing|drum|survival|press|starter)`) },
  saRule(String.raw`\bW\b(?=\s+gloves\b)`, { kit: 'kid' }),
  saRule(String.raw`\bW\s+(?:and\s+)?[ck]aboodle\b`, { kitten: 'kit and' }),
  // knead / need
  { ...saRule(String.raw`\bW\s+(?:you|help|more|money|some)\b`, { knead: 'need', kneads: 'needs', kneaded: 'needed' }), notAfter: saOnlyAfter(String.raw`(?:i|you|we|they|don't|didn't|doesn't|won't)`) },
  { ...saRule(String.raw`\bW\b`, { knead: 'need' }), notAfter: saOnlyAfter(String.raw`in`) },
  saRule(String.raw`\bW\s+(?:the\s+)?dough\s+(?:until|for|gently|lightly|well|briefly)\b`, { need: 'knead', needed: 'kneaded', needing: 'kneading', needs: 'kneads' }),
  saRule(String.raw`\bW\s+(?:his|her|my|their)\s+(?:shoulders|temples|neck|forehead|brow)\b`, { needed: 'kneaded', needing: 'kneading' }),
  // knew / new
  { ...saRule(String.raw`\bW\b`, { knew: 'new' }), notAfter: saOnlyAfter(String.raw`(?:a|the|my|his|their|our|your|brand)`) },
  { ...saRule(String.raw`\bW\b(?=\s+(?:that|what|how|where|who|it|him|her|them|about|better|nothing|everything|something|exactly)\b)`, { new: 'knew' }), notAfter: saOnlyAfter(String.raw`(?:i|he|she|we|they|you|who|never|already|always|only|just)`) },
  // knight / night
  { ...saRule(String.raw`\bW\b(?!['\u2019])`, { knight: 'night', knights: 'nights' }), notAfter: saOnlyAfter(String.raw`at`) },
  { ...saRule(String.raw`\bW\s+long\b`, { knight: 'night', knights: 'nights' }), notAfter: saOnlyAfter(String.raw`all`) },
  saRule(String.raw`\bW\b(?=\s+(?:time|sky|shift|owl|club|gown|light)\b)`, { knight: 'night', knights: 'nights' }),
  saRule(String.raw`\bW\b(?=\s+in\s+shining\b|\s+of\s+the\s+round\s+table\b)`, { night: 'knight', nights: 'knights' }),
  { ...saRule(String.raw`\bW\b`, { nighted: 'knighted' }), notAfter: saOnlyAfter('was|were|been|be|being|is|are|get|got') },
  // knock / nock
  saRule(String.raw`\bW\b(?=\s+(?:an|another|the|his|her)\s+arrow\b)`, { knock: 'nock', knocked: 'nocked', knocking: 'nocking' }),
  saRule(String.raw`\bW\b(?=\s+(?:on|at)\s+(?:the|his|her|my|their)\s+door\b)`, { nock: 'knock', nocked: 'knocked', nocks: 'knocks', nocking: 'knocking' }),
  // knot / not
  { ...saRule(String.raw`\bW\b`, { not: 'knot' }), notAfter: saOnlyAfter(String.raw`(?:tie|tied|ties|tying|untie|untied|untying)\s+(?:the|a)`) },
  { ...saRule(String.raw`\bW\b`, { not: 'knot' }), notAfter: saOnlyAfter(String.raw`(?:reef|granny)`) },
  { ...saRule(String.raw`\bW\b`, { knot: 'not' }), notAfter: saOnlyAfter(String.raw`(?:do|does|did|is|was|were|are|could|would|should|will|have|has|had|can|may|might|must)`) },
  // know / no
  saRule(String.raw`\bW\b(?=\s+(?:idea|clue|choice|doubt|intention)\b)`, { know: 'no' }),
  { ...saRule(String.raw`\bW\b(?=\s*[.,;!?]|\s+(?:what|how|why|where|who|whether|if|about)\b)`, { no: 'know' }), notAfter: saOnlyAfter(String.raw`(?:don't|didn't|doesn't|i|you|we|they|let\s+me|let\s+him|let\s+her)`) },
  // lain / lane
  { ...saRule(String.raw`\bW\b`, { lain: 'lane', lains: 'lanes' }), notAfter: saOnlyAfter(String.raw`(?:the|a|narrow|country|memory|fast|slow|inside|outside|bus|cycle|shady|muddy)`) },
  { ...saRule(String.raw`\bW\b(?!\s+(?:closures?|markings?|changes?|access)\b)`, { lane: 'lain' }), notAfter: saOnlyAfter(String.raw`(?:had|having)(?:\s+(?:long|just|already|never))?`) },
  // lair / layer
  saRule(String.raw`\bW\s+of\s+(?:dust|paint|ice|snow|fat|skin|clothing|clothes|sediment|soil|mud|frost|grime|cloud|fog|mist|ash|sand|rock|varnish|cream|silt|wax|makeup)\b`, { lair: 'layer', lairs: 'layers' }),
  { ...saRule(String.raw`\bW\b`, { layer: 'lair' }), notAfter: saOnlyAfter(String.raw`(?:dragon|monster|beast|villain|spider|wolf|fox|lion|creature)(?:['\u2019]s)?`) },
  // lam / lamb
  { ...saRule(String.raw`\bW\b`, { lam: 'lamb', lams: 'lambs' }), notAfter: saOnlyAfter(String.raw`(?:leg|rack|shoulder|roast|little|sacrificial|spring)(?:\s+(?:of))?`) },
  { ...saRule(String.raw`\bW\b`, { lamb: 'lam' }), notAfter: saOnlyAfter(String.raw`(?:go|goes|going|went|gone)\s+on\s+the`) },
  // leach / leech, leached / leeched
  { ...saRule(String.raw`\bW\b(?!\s+(?:field|pit|out|into|from)\b)`, { leach: 'leech', leaches: 'leeches' }), notAfter: saOnlyAfter(String.raw`(?:a|the|like\s+a|blood)`) },
  saRule(String.raw`\bW\b(?=\s+(?:off|on)\s+(?:him|her|them|his|their|others|society|the\s+state)\b)`, { leach: 'leech', leaches: 'leeches', leaching: 'leeching', leached: 'leeched' }),
  saRule(String.raw`\bW\b(?=\s+(?:out\s+)?(?:into|from)\s+(?:the\s+)?(?:soil|ground|water|groundwater|river|food|earth)\b)`, { leech: 'leach', leeches: 'leaches', leeched: 'leached', leeching: 'leaching' }),
  // lead / led
  { ...saRule(String.raw`\bW\b(?=\s+(?:to|by|into|him|her|them|us|me|astray|away|out|off|back)\b)`, { lead: 'led' }), notAfter: saOnlyAfter(String.raw`(?:had|has|have|was|were|been|being)`) },
  saRule(String.raw`\bW\s+(?:the\s+way|them|him|her|us|me)\b(?=[^.!?]{0,40}\b(?:yesterday|last\s+(?:night|week|year|month)|ago)\b)`, { lead: 'led' }),
  saRule(String.raw`\bW\b(?=\s+(?:pipes?|poisoning|pencils?|paint|weights?|shot|balloon|singer|guitarist|role|character|actor|actress|detective|investigator)\b)`, { led: 'lead' }),
  { ...saRule(String.raw`\bW\b`, { led: 'lead' }), notAfter: saOnlyAfter(String.raw`(?:will|would|could|can|to|must|should|might|may|didn't|did|does)`) },
  { ...saRule(String.raw`\bW\b`, { led: 'lead' }), notAfter: saOnlyAfter(String.raw`(?:take|took|taken|taking|takes)\s+the`) },
  { ...saRule(String.raw`\bW\b`, { led: 'lead' }), notAfter: saOnlyAfter(String.raw`in\s+the`) },
  // leopard / leper
  saRule(String.raw`\bW\b(?=\s+(?:colony|colonies|hospital|messiah)\b)`, { leopard: 'leper', leopards: 'lepers' }),
  saRule(String.raw`\bW\b(?=\s+(?:can(?:not|'t)?|could(?:n't)?|never)\s+change\s+(?:its|his)\s+spots\b|\s+(?:print|skin|seal)\b)`, { leper: 'leopard' }),
  // lessen / lesson
  { ...saRule(String.raw`\bW\b`, { lessen: 'lesson', lessens: 'lessons' }), notAfter: saOnlyAfter(String.raw`(?:a|the|his|my|your|our|their|piano|history|valuable|hard|important|first|next|music|riding|dancing)`) },
  saRule(String.raw`\bW\b(?=\s+(?:the\s+)?(?:pain|impact|blow|burden|load|risk|effects?|damage|chances?|severity|tension|suffering|sting|shock|danger|pressure)\b)`, { lesson: 'lessen', lessoned: 'lessened', lessoning: 'lessening', lessons: 'lessens' }),
  // let's / lets
  { ...saRule(String.raw`\bW\b(?=\s+(?:go|see|get|not|try|hope|say|just|be|do|make|have|talk|eat|start|find|take|move|face|pray|all|leave|stop|call|begin|sit|keep|assume|put|look|wait|hear|play)\b)`, { lets: "let's" }), notAfter: SA_GP_MID_SENTENCE },
  { ...saRule(String.raw`\bW\b`, { "let's": 'lets' }), notAfter: saOnlyAfter(String.raw`(?:he|she|it|who)`) },
  // levee / levy
  saRule(String.raw`\bW\b(?=\s+(?:a\s+)?(?:tax|taxes|fines?|duty|duties|charges?|troops|war)\b)`, { levee: 'levy', levees: 'levies', leveed: 'levied' }),
  saRule(String.raw`\bW\b(?=\s+(?:broke|breaks|burst|failed|gave\s+way|was\s+breached|wall)\b)`, { levy: 'levee', levies: 'levees' }),
  // lichen / liken, lichened / likened
  saRule(String.raw`\bW\s+(?:it|him|her|them|this|that|me|us|himself|herself|themselves)\s+to\b`, { lichen: 'liken', lichened: 'likened', lichens: 'likens' }),
  { ...saRule(String.raw`\bW\b`, { liken: 'lichen', likened: 'lichened', likens: 'lichens' }), notAfter: saOnlyAfter(String.raw`(?:covered\s+(?:in|with)|moss\s+and|crusted\s+with)`) },
  // lightening / lightning
  { ...saRule(String.raw`\bW\b`, { lightening: 'lightning' }), notAfter: saOnlyAfter(String.raw`(?:thunder\s+and|flash\s+of|bolt\s+of|struck\s+by|ball|sheet|forked)`) },
  saRule(String.raw`\bW\b(?=\s+(?:bolts?|strikes?|storms?|flash(?:ed|es)?|rods?|speed|bugs?)\b)`, { lightening: 'lightning' }),
  saRule(String.raw`\bW\s+(?:the|her|his|my|their|our)\s+(?:load|mood|burden|atmosphere|hair|spirits|heart)\b`, { lightning: 'lightening' }),
  // lo / low
  saRule(String.raw`\bW\s+and\s+behold\b`, { low: 'lo' }),
  { ...saRule(String.raw`\bW\b`, { lo: 'low' }), notAfter: saOnlyAfter(String.raw`high\s+and`) },
  // load / lode; mother lode / motherload
  saRule(String.raw`\bW\s+of\s+(?:laundry|washing|bricks|hay|wood|rubbish|crap|work|bull|nonsense|people|shopping)\b`, { lode: 'load' }),
  saRule(String.raw`\b(?:struck|strike|strikes|striking|hit)\s+(?:a\s+)?(?:rich\s+)?W\b(?!\s+of\b)`, { load: 'lode' }),
  saRule(String.raw`\bW\b`, { motherload: 'mother lode', motherloads: 'mother lodes' }),
  { ...saRule(String.raw`\bW\b(?!\s+(?:the|a|an|his|her|their|it|them|up)\b)`, { 'mother load': 'mother lode' }), notAfter: saOnlyAfter(String.raw`(?:the|a)`) },
  // loan / lone
  saRule(String.raw`\bW\b(?=\s+(?:wolf|wolves|gunman|ranger|survivor|figure)\b)`, { loan: 'lone' }),
  { ...saRule(String.raw`\bW\b`, { lone: 'loan' }), notAfter: saOnlyAfter(String.raw`(?:take|took|taken|taking|takes)\s+out\s+a`) },
  saRule(String.raw`\bW\b(?=\s+(?:repayments?|applications?)\b)`, { lone: 'loan' }),
  // loath / loathe
  { ...saRule(String.raw`\bW\b(?!\s+to\b)`, { loath: 'loathe' }), notAfter: saOnlyAfter(String.raw`(?:i|you|we|they|to|really|simply|absolutely)`) },
  saRule(String.raw`\bW\b`, { loaths: 'loathes' }),
  { ...saRule(String.raw`\bW\s+to\b`, { loathe: 'loath' }), notAfter: saOnlyAfter(String.raw`(?:was|were|is|am|are|be|been|seemed|felt|so|very|rather|not)`) },
  // locus / locust
  { ...saRule(String.raw`\bW\b`, { locus: 'locusts', locuses: 'locusts' }), notAfter: saOnlyAfter(String.raw`(?:plague|swarm|swarms|cloud)\s+of`) },
  saRule(String.raw`\bW\s+of\s+(?:control|power|attention|interest)\b`, { locust: 'locus' }),
  // loose / lose, looser / loser, loosing / losing
  saRule(String.raw`\bW\b(?=\s+(?:weight|interest|track|sight|touch|hope|control|count|consciousness|patience|sleep|(?:my|his|her|their|your|our)\s+(?:mind|temper|job|way|life|lives|minds|grip)|the\s+(?:game|war|battle|match|race|fight))\b)`, { loose: 'lose', loosing: 'losing', looses: 'loses' }),
  { ...saRule(String.raw`\bW\b(?!\s+(?:the|his|her|their|its|them|him|it|a|an|my|your|our|us|me|arrows?|dogs?|hounds?|hair|bolts?|horses?)\b)`, { loose: 'lose' }), notAfter: saOnlyAfter(String.raw`(?:to|will|would|could|can|can't|cannot|won't|don't|didn't|might|may|must|should|gonna)`) },
  { ...saRule(String.raw`\bW\b`, { lose: 'loose' }), notAfter: saOnlyAfter(String.raw`(?:cut|break|broke|breaks|breaking|broken|tore|torn|shook|shaken|came|come|comes|coming|worked|working|hang|hanging|hung)`) },
  { ...saRule(String.raw`\bW\b`, { lose: 'loose' }), notAfter: saOnlyAfter(String.raw`on\s+the`) },
  { ...saRule(String.raw`\bW\b(?=\s*[.,;!?\u201d"]|\s+(?:on|upon|with|from)\b)`, { lose: 'loose' }), notAfter: saOnlyAfter(String.raw`let`) },
  saRule(String.raw`\bW\b(?=\s+(?:change|ends?|fitting|cannon|leaf|floorboards?)\b)`, { lose: 'loose' }),
  { ...saRule(String.raw`\bW\b`, { looser: 'loser', loosers: 'losers' }), notAfter: saOnlyAfter(String.raw`(?:total|sore|born|complete|pathetic|such\s+a)`) },
  { ...saRule(String.raw`\bW(?=\s*[.,;!?\u201d"])`, { looser: 'loser', loosers: 'losers' }), notAfter: saOnlyAfter(String.raw`a`) },
  saRule(String.raw`\bW\b(?=\s+(?:fit|fitting|clothes|clothing|grip|hold)\b)`, { loser: 'looser' }),
  // loss / lost
  { ...saRule(String.raw`\bW\b`, { lost: 'loss' }), notAfter: saOnlyAfter(String.raw`at\s+a`) },
  { ...saRule(String.raw`\bW\b`, { loss: 'lost' }), notAfter: saOnlyAfter(String.raw`(?:get|got|gotten|getting|totally|completely|utterly|hopelessly|i['\u2019]m|we['\u2019]re|you['\u2019]re|they['\u2019]re)`) },
  // main / mane
  { ...saRule(String.raw`\bW\b`, { main: 'mane', mains: 'manes' }), notAfter: saOnlyAfter(String.raw`(?:horse|lion|mule|pony)(?:['\u2019]s)?`) },
  { ...saRule(String.raw`\bW\b`, { main: 'mane', mains: 'manes' }), notAfter: saOnlyAfter(String.raw`(?:flowing|shaggy|tangled)`) },
  saRule(String.raw`\bW\b(?=\s+(?:reason|road|street|door|entrance|event|course|character|thing|problem|idea|point|part|square|gate|body|hall)\b)`, { mane: 'main' }),
  // manner / manor
  { ...saRule(String.raw`\bW\b`, { manner: 'manor' }), notAfter: saOnlyAfter(String.raw`(?:lord|lady|lords)\s+of\s+the`) },
  saRule(String.raw`\bW\b(?=\s+(?:house|houses|farm|grounds)\b)`, { manner: 'manor' }),
  saRule(String.raw`\bW\s+of\s+speaking\b`, { manor: 'manner' }),
  { ...saRule(String.raw`\bW\b`, { manor: 'manner' }), notAfter: saOnlyAfter(String.raw`(?:timely|orderly)`) },
  { ...saRule(String.raw`\bW\b`, { manors: 'manners' }), notAfter: saOnlyAfter(String.raw`(?:table|good|bad)`) },
  // mantel / mantle; mantelpiece / mantlepiece
  { ...saRule(String.raw`\bW\b`, { mantel: 'mantle' }), notAfter: saOnlyAfter(String.raw`(?:took|take|taken|taking|takes|assume|assumed|assuming|inherit|inherited)\s+(?:up\s+)?the`) },
  saRule(String.raw`\bW\s+of\s+(?:snow|darkness|night|leadership|responsibility|power|authority|green|silence|mist|fog)\b`, { mantel: 'mantle' }),
  { ...saRule(String.raw`\bW\b`, { mantel: 'mantle' }), notAfter: saOnlyAfter(String.raw`earth['\u2019]s`) },
  saRule(String.raw`\bW\b(?=\s+(?:clock|shelf)\b)`, { mantle: 'mantel' }),
  saRule(String.raw`\bW\b`, { mantlepiece: 'mantelpiece', mantlepieces: 'mantelpieces' }),
  // marshal / martial, marshall / martial, marshal / marshall
  saRule(String.raw`\bW\b(?=\s+(?:arts?|artists?|law|music|prowess|valou?r)\b)`, { marshal: 'martial', marshall: 'martial' }),
  saRule(String.raw`\bW\b(?=\s+(?:his|her|their|our|the|all\s+(?:his|her|their))\s+(?:forces|troops|thoughts|resources|arguments|strength|courage|energies|facts|evidence)\b)`, { martial: 'marshal', martialed: 'marshaled', martialled: 'marshalled', martialing: 'marshaling', martialling: 'marshalling' }),
  { ...saRule(String.raw`\bW\b`, { martial: 'marshal', martialed: 'marshaled', martialled: 'marshalled', martialing: 'marshaling', martialling: 'marshalling' }), notAfter: saOnlyAfter(String.raw`(?:field|fire|air|provost|federal)`) },
  { ...saRule(String.raw`\bW\b`, { marshall: 'marshal', marshalls: 'marshals' }), lowerOnly: true },
  // meat / meet
  saRule(String.raw`\bW\b(?=\s+(?:you|him|her|them|me|us|and\s+greet)\b)`, { meat: 'meet', meats: 'meets', meating: 'meeting' }),
  saRule(String.raw`\bW\b(?=\s+(?:pies?|loaf|balls|cleaver|grinder|hook|locker|sauce|and\s+potatoes|and\s+two\s+veg)\b)`, { meet: 'meat' }),
  { ...saRule(String.raw`\bW\b`, { meet: 'meat' }), notAfter: saOnlyAfter(String.raw`(?:red|raw|roast|minced|cured)`) },
  // medal / meddle
  saRule(String.raw`\bW\b(?=\s+(?:of\s+honou?r|for\s+(?:bravery|valou?r|gallantry)|ceremony|winners?)\b)`, { meddle: 'medal', meddles: 'medals' }),
  { ...saRule(String.raw`\bW\b`, { meddle: 'medal', meddles: 'medals' }), notAfter: saOnlyAfter(String.raw`(?:gold|silver|bronze|olympic)`) },
  saRule(String.raw`\bW\b(?=\s+(?:in|with)\s+(?:my|his|her|their|our|your|other\s+people['\u2019]s|the)\s+(?:affairs|business|life|lives|matters|plans)\b)`, { medal: 'meddle', medaled: 'meddled', medalled: 'meddled', medaling: 'meddling', medalling: 'meddling' }),
  { ...saRule(String.raw`\bW\b`, { medal: 'meddle', medaled: 'meddled', medalled: 'meddled', medaling: 'meddling', medalling: 'meddling' }), notAfter: saOnlyAfter(String.raw`(?:stop|stopped)`) },
  // metal / mettle
  { ...saRule(String.raw`\bW\b`, { metal: 'mettle' }), notAfter: saOnlyAfter(String.raw`(?:test|tested|testing|tests|prove|proved|proven|proving|show|showed|shown|showing)\s+(?:his|her|their|my|your|our|its)`) },
  { ...saRule(String.raw`\bW\b(?=\s*[.,;!?])`, { metal: 'mettle' }), notAfter: saOnlyAfter(String.raw`on\s+(?:his|her|their|my|your|our)`) },
  saRule(String.raw`\bW\b(?=\s+(?:detectors?|sheets?|pipes?|box|roof|door|frame|bars?|plate|object|fence|gate|rods?|chair|table|bucket|spoon)\b)`, { mettle: 'metal' }),
  { ...saRule(String.raw`\bW\b`, { mettle: 'metal' }), notAfter: saOnlyAfter(String.raw`heavy`) },
  // might / mind, might / my, might as / minus
  { ...saRule(String.raw`\bW\b(?=\s*[.,;!?\u201d"\u2014]|\s+(?:that|about|me)\b)`, { might: 'mind' }), notAfter: saOnlyAfter(String.raw`never`) },
  { ...saRule(String.raw`\bW\b`, { might: 'mind' }), notAfter: saOnlyAfter(String.raw`(?:don't|doesn't|didn't|wouldn't)`) },
  { ...saRule(String.raw`\bW\s+as\s+well\b`, { mind: 'might', my: 'might' }), notAfter: saOnlyAfter(String.raw`(?:i|you|we|they|he|she|it|one)`) },
  { ...saRule(String.raw`\bW\s+(?:god|gosh|goodness|lord)\b`, { might: 'my' }), notAfter: saOnlyAfter(String.raw`oh`) },
  saRule(String.raw`\bW\s+well\b`, { minus: 'might as' }),
  // mince / mix
  { ...saRule(String.raw`\bW\s+(?:(?:his|her|their|my|your|our)\s+)?words\b`, { mix: 'mince', mixing: 'mincing', mixed: 'minced' }), notAfter: saOnlyAfter(String.raw`(?:not|never|didn't|don't|doesn't|won't|wouldn't)`) },
  saRule(String.raw`\bW\s+and\s+match\b`, { mince: 'mix' }),
  // mind / mine, mind / mined
  { ...saRule(String.raw`\bW\s+of\s+(?:information|knowledge|facts|data|useful|trivia|gossip)\b`, { mind: 'mine' }), notAfter: saOnlyAfter(String.raw`a`) },
  { ...saRule(String.raw`\bW\b`, { mind: 'mine' }), notAfter: saOnlyAfter(String.raw`(?:gold|coal|silver|diamond|copper|salt|tin|land)`) },
  { ...saRule(String.raw`\bW\b`, { mine: 'mind' }), notAfter: saOnlyAfter(String.raw`(?:change|changed|changing|made\s+up|make\s+up|lost|speak|spoke|spoken|peace\s+of|presence\s+of|piece\s+of)\s+(?:my|his|her|your|their|our)`) },
  saRule(String.raw`\bW\s+(?:your|his|her|their|my)\s+own\s+business\b`, { mined: 'mind' }),
  { ...saRule(String.raw`\bW\b(?=\s+for\s+(?:gold|coal|silver|copper|diamonds|ore|tin)\b)`, { mind: 'mined' }), notAfter: saOnlyAfter(String.raw`(?:was|were|been|being|is|are)`) },
  // miner / minor
  saRule(String.raw`\bW\b(?=\s+(?:offen[cs]es?|details?|injur(?:y|ies)|key|role|problems?|issues?|changes?|characters?|league|scale|chord|irritation|inconvenience|setback|adjustments?|repairs?|surgery|matter|error|mistake|infraction|annoyance)\b)`, { miner: 'minor' }),
  { ...saRule(String.raw`\bW\b`, { minor: 'miner', minors: 'miners' }), notAfter: saOnlyAfter(String.raw`(?:coal|gold|tin|silver|copper|diamond)`) },
  // missed / mist
  { ...saRule(String.raw`\bW\b(?=\s*[.,;!?]|\s+(?:rose|lifted|cleared|hung|swirled|rolled)\b)`, { missed: 'mist' }), notAfter: saOnlyAfter(String.raw`(?:through|in|into|thick|grey|gray|morning|evening|white|sea)(?:\s+(?:the))?`) },
  saRule(String.raw`\bW\b(?=\s+(?:(?:the|my|his|her|their|our|your|that|this|every)\s+)?(?:bus|train|boat|point|mark|opportunity|deadline|flight|target|shot|meeting|appointment)\b)`, { mist: 'missed' }),
  { ...saRule(String.raw`\bW\b(?=\s+(?:the|a|an|his|her|him|them|me|us|it|my|their|our|your|being)\b)`, { mist: 'missed' }), notAfter: saOnlyAfter(String.raw`(?:nearly|almost|narrowly|barely)`) },
  // moat / mote
  saRule(String.raw`\bW\b(?=\s+in\s+(?:his|her|my|your|their|thy|thine|another['\u2019]s|a\s+brother['\u2019]s)\s+(?:own\s+)?eye\b|\s+of\s+dust\b)`, { moat: 'mote', moats: 'motes' }),
  { ...saRule(String.raw`\bW\b`, { moat: 'mote', moats: 'motes' }), notAfter: saOnlyAfter(String.raw`dust`) },
  saRule(String.raw`\b(?:castle['\u2019]s|drawbridge\s+over\s+the|swam\s+(?:across\s+)?the|dry|wide|deep|surrounding)\s+W\b`, { mote: 'moat' }),
  // mood / moon
  { ...saRule(String.raw`\bW\b(?!\s+of\b)`, { mood: 'moon' }), notAfter: saOnlyAfter(String.raw`over\s+the`) },
  { ...saRule(String.raw`\bW\b`, { mood: 'moon' }), notAfter: saOnlyAfter(String.raw`full`) },
  saRule(String.raw`\bW\b(?=\s+(?:shone|landing|beams?)\b)`, { mood: 'moon' }),
  { ...saRule(String.raw`\bW\b`, { moon: 'mood', moons: 'moods' }), notAfter: saOnlyAfter(String.raw`(?:bad|good|foul|sour|sulky|festive|somber|sombre|playful|generous|cheerful|pensive|reflective|grumpy|talkative|fighting|party)`) },
  { ...saRule(String.raw`\bW\b`, { moon: 'mood', moons: 'moods' }), notAfter: saOnlyAfter(String.raw`in\s+no`) },
  // moors / mores
  { ...saRule(String.raw`\bW\b`, { moors: 'mores' }), notAfter: saOnlyAfter(String.raw`(?:social|cultural|sexual|societal|moral|religious|victorian)`) },
  { ...saRule(String.raw`\bW\b(?!\s+of\b)`, { mores: 'moors' }), notAfter: saOnlyAfter(String.raw`(?:across|over|on|onto)\s+the`) },
  // moose / mousse
  { ...saRule(String.raw`\bW\b`, { moose: 'mousse' }), notAfter: saOnlyAfter(String.raw`(?:chocolate|salmon|strawberry|raspberry|lemon|mango|hair|styling)`) },
  saRule(String.raw`\bW\b(?=\s+(?:antlers|hunt|hunting|calf|herd)\b)`, { mousse: 'moose' }),
  // moot / mute
  saRule(String.raw`\bW\s+point\b`, { mute: 'moot' }),
  saRule(String.raw`\bW\b(?=\s+(?:button|swan)\b)`, { moot: 'mute' }),
  { ...saRule(String.raw`\bW\b`, { moot: 'mute' }), notAfter: saOnlyAfter(String.raw`deaf\s+and`) },
  // moral / morale
  { ...saRule(String.raw`\bW\b(?=\s*[.,;!?]|\s+(?:was|is|were|had|among|amongst|sank|soared|plummeted|remained)\b)`, { moral: 'morale' }), notAfter: saOnlyAfter(String.raw`(?:boost|boosted|boosting|boosts|raise|raised|raising|lift|lifted|lifting|improve|improved|sapped|sap|destroy|destroyed|team|troop|troops['\u2019]?|staff|crew)`) },
  saRule(String.raw`\bW\s+of\s+(?:the|this|that)\s+(?:story|tale|fable|parable)\b`, { morale: 'moral' }),
  saRule(String.raw`\bW\b(?=\s+(?:support|compass|dilemmas?|high\s+ground|fibre|fiber|obligation|duty|code|outrage|values)\b)`, { morale: 'moral' }),
  // morning / mourning
  saRule(String.raw`\bW\b(?=\s+(?:veil|garb|band|brooch)\b)`, { morning: 'mourning' }),
  { ...saRule(String.raw`\bW\b`, { morning: 'mourning' }), notAfter: saOnlyAfter(String.raw`deep`) },
  { ...saRule(String.raw`\bW\s+for\s+(?:his|her|their|my|our)\b`, { morning: 'mourning' }), notAfter: saOnlyAfter(String.raw`in`) },
  saRule(String.raw`\bW\b(?=\s+(?:coffee|tea|paper|newspaper|sun|sunlight|walk|run|mist|meeting|shift|star|glory|commute|routine|news|breakfast)\b)`, { mourning: 'morning' }),
  { ...saRule(String.raw`\bW\b`, { mourning: 'morning' }), notAfter: saOnlyAfter(String.raw`(?:good|yesterday|tomorrow|sunday|monday|tuesday|wednesday|thursday|friday|saturday)`) },
  // muscle / mussel, muscles / mussels
  { ...saRule(String.raw`\bW\b`, { mussel: 'muscle', mussels: 'muscles' }), notAfter: saOnlyAfter(String.raw`(?:pulled|strained|flexed|flex|flexes|flexing|tore|torn|moved|move)\s+(?:a|his|her|their|every|each|one)`) },
  saRule(String.raw`\bW\b(?=\s+(?:cramps?|spasms?|tone|mass|fibres?|fibers?|memory|tissue|relaxants?|aches?|strain|car|bound)\b)`, { mussel: 'muscle', mussels: 'muscles' }),
  { ...saRule(String.raw`\bW\b`, { muscle: 'mussel', muscles: 'mussels' }), notAfter: saOnlyAfter(String.raw`(?:steamed|moules|pickled|a\s+bowl\s+of|a\s+plate\s+of|clams\s+and|oysters\s+and)`) },
  saRule(String.raw`\bW\b(?=\s+shells?\b)`, { muscle: 'mussel', muscles: 'mussels' }),
  // mustard / muster
  { ...saRule(String.raw`\bW\b`, { mustard: 'muster', mustarded: 'mustered', mustarding: 'mustering' }), notAfter: saOnlyAfter(String.raw`(?:pass|passed|passes|passing)`) },
  saRule(String.raw`\bW\b(?=\s+(?:up\s+)?(?:the\s+)?(?:courage|strength|energy|enough|all\s+(?:his|her|their|my)|a\s+smile)\b)`, { mustard: 'muster', mustarded: 'mustered', mustarding: 'mustering' }),
  saRule(String.raw`\bW\b(?=\s+(?:seeds?|gas|yellow|sauce|powder|plaster|greens|jar|pot)\b)`, { muster: 'mustard' }),
  // naught / not
  { ...saRule(String.raw`\bW\b(?=\s*[.,;!?\u201d"]|$)`, { not: 'naught' }), notAfter: saOnlyAfter(String.raw`(?:was|were|is|be|been|all)\s+for`) },
  { ...saRule(String.raw`\bW\b(?=\s*[.,;!?])`, { not: 'naught' }), notAfter: saOnlyAfter(String.raw`(?:came|come|comes|coming|brought|bring)\s+to`) },
  saRule(String.raw`\bW\s+only\b`, { naught: 'not' }),
  { ...saRule(String.raw`\bW\b(?=\s+(?:be|have|go|know|want|like|seem|mean|been|get|see|think)\b)`, { naught: 'not' }), notAfter: saOnlyAfter(String.raw`(?:do|does|did|could|would|should|will|can|must|have|has|had|was|were|is|are)`) },
  // naval / navel
  saRule(String.raw`\bW(?=[\s-](?:gazing|gaze|gazer|lint|piercing|ring|oranges?)\b)`, { naval: 'navel' }),
  { ...saRule(String.raw`\bW\b`, { naval: 'navel' }), notAfter: saOnlyAfter(String.raw`(?:belly|pierced)`) },
  saRule(String.raw`\bW\b(?=\s+(?:base|bases|battles?|officers?|fleet|academy|forces|vessels?|ships?|uniform|career|commander|blockade|warfare|service|history|architect|station|dockyard|engagement)\b)`, { navel: 'naval' }),
  // needles / needless
  saRule(String.raw`\bW\s+to\s+say\b`, { needles: 'needless' }),
  { ...saRule(String.raw`\bW\b`, { needless: 'needles' }), notAfter: saOnlyAfter(String.raw`(?:pins\s+and|knitting|pine|sewing)`) },
  // nother / other: a way of speaking in dialogue
  { ...saRule(String.raw`\bwhole\s+W\b`, { nother: 'other' }), narrationOnly: true },
  // now in days / nowadays
  saRule(String.raw`\bW\b`, { 'now in days': 'nowadays' }),
  // oar / ore, oars / ores, oarsman / oresman
  { ...saRule(String.raw`\bW\b`, { oar: 'ore', oars: 'ores' }), notAfter: saOnlyAfter(String.raw`(?:iron|copper|tin|uranium|zinc|nickel|bauxite)`) },
  { ...saRule(String.raw`\bW\b`, { ore: 'oar', ores: 'oars' }), notAfter: saOnlyAfter(String.raw`(?:pulled|pull|pulls|pulling|dipped|dip|dips|dipping|shipped|feathered|plied)\s+(?:the|his|her|their|an|my)`) },
  saRule(String.raw`\bW\s+(?:into|through)\s+the\s+water\b`, { ore: 'oar', ores: 'oars' }),
  saRule(String.raw`\bW\b`, { oresman: 'oarsman', oresmen: 'oarsmen' }),
  // ode / owed
  { ...saRule(String.raw`\bW\b(?=\s+(?:him|her|them|me|us|you|money|nothing|everything)\b)`, { ode: 'owed' }), notAfter: /\b(?:an|a|the|this|that|his|her|my|their|our|your)\s+$/i },
  { ...saRule(String.raw`\bW\s+to\b`, { ode: 'owed' }), notAfter: saOnlyAfter(String.raw`(?:money|debts?|sum|amount|rent|taxes|was|were|is)`) },
  { ...saRule(String.raw`\bW\b(?=\s+to\b)`, { owed: 'ode' }), notAfter: saOnlyAfter(String.raw`an`) },
  // of / off; of a / the
  { ...saRule(String.raw`\bW\b(?=\s+(?:the|his|her|my|their|your|its)\b)`, { of: 'off' }), notAfter: saOnlyAfter(String.raw`(?:jumped|jumping|fell|turned|switched|knocked|pushed|kicked|slid|climbed|wiped|stepped|tore|ripped|peeled|scraped|brushed|shrugged|shook|rolled|hopped)`) },
  { ...saRule(String.raw`\bW\b(?=\s+(?:the|a|an|his|her|my|their|our|your|its|them|us|it|me|him|this|that|these|those|all)\b)`, { off: 'of' }), notAfter: saOnlyAfter(String.raw`(?:instead|because|full|kind|none)`) },
  { ...saRule(String.raw`\bW\s+a\s+sudden\b`, { off: 'of' }), notAfter: saOnlyAfter(String.raw`all`) },
  { ...saRule(String.raw`\bW\s+course\b`, { off: 'of' }), notAfter: SA_GP_MID_SENTENCE },
  { ...saRule(String.raw`\bW\s+sudden\b(?=\s*[.,;!?\u201d\u2014\"]|\s+(?:he|she|they|it|i|we|you|the|a|an|there|his|her|my|their)\b)`, { the: 'of a' }), notAfter: saOnlyAfter(String.raw`all`) },
  // oh / owe
  { ...saRule(String.raw`\bW\b(?=\s+(?:you|him|her|them|me|us|it|money|nothing|everything|much)\b)`, { oh: 'owe', ohs: 'owes' }), notAfter: saOnlyAfter(String.raw`(?:i|you|we|they|still)`) },
  { ...saRule(String.raw`\bW\s+my\s+(?:god|gosh|goodness)\b`, { owe: 'oh' }), notAfter: /\b(?:i|we|you|they|he|she|still|who|to)\s+$/i },
  // on quote / unquote
  { ...saRule(String.raw`\bW\b`, { 'on quote': 'unquote' }), notAfter: saOnlyAfter(String.raw`quote,?`) },
  // once / wants
  { ...saRule(String.raw`\bW\s+in\s+a\s+while\b`, { wants: 'once' }), notAfter: saOnlyAfter(String.raw`every`) },
  { ...saRule(String.raw`\bW\s+to\s+(?:go|be|see|know|have|get|do|make|talk|come|leave|eat|buy|meet|help|play|marry|speak)\b`, { once: 'wants' }), notAfter: saOnlyAfter(String.raw`(?:he|she|it|who|nobody|everyone|everybody|anyone)`) },
  // one / won
  { ...saRule(String.raw`\bW\b(?=\s+(?:the|a|an|first|every|that|this|her|him|their|his|our)\s+(?:\w+\s+)?(?:game|match|race|prize|award|battle|war|lottery|medal|election|championship|title|cup|bet|argument|trophy|heart|contest|toss|vote|case|competition|tournament|fight)\b)`, { one: 'won' }), notAfter: saOnlyAfter(String.raw`(?:i|we|they|he|she|you|who|had|have|has|never|finally|easily|narrowly)`) },
  saRule(String.raw`\bW\s+of\s+(?:them|us|his|her|my|their|our|those|these)\b`, { won: 'one' }),
  { ...saRule(String.raw`\bW\b`, { won: 'one' }), notAfter: saOnlyAfter(String.raw`(?:no|every)`) },
  // or / ore
  saRule(String.raw`\bW\s+(?:not|else|whatever|something|anything|maybe|perhaps)\b`, { ore: 'or' }),
  { ...saRule(String.raw`\bW\s+(?:deposits?|mines?|seams?|veins?)\b`, { or: 'ore' }), notAfter: saOnlyAfter(String.raw`(?:iron|copper|tin|uranium|zinc|nickel)`) },
  // overboard / overbored
  saRule(String.raw`\bW\b`, { overbored: 'overboard' }),
  // overseas / oversees
  { ...saRule(String.raw`\bW\b`, { oversees: 'overseas' }), notAfter: saOnlyAfter(String.raw`(?:travel|travell?ed|travell?ing|travels|went|gone|go|going|goes|posted|stationed|studying|studied|moved|moving|shipped|sent|from)`) },
  saRule(String.raw`\bW\b(?=\s+(?:markets?|students?|travel|trips?|visitors?|buyers?|investors?|posting|assignments?|tour)\b)`, { oversees: 'overseas' }),
  { ...saRule(String.raw`\bW\s+(?:the|all|a|an|every|our|their|his|her|its|this)\b`, { overseas: 'oversees' }), notAfter: saOnlyAfter(String.raw`(?:he|she|who|personally|also)`) },
  // pacific / specific
  saRule(String.raw`\bW\b(?=\s+(?:examples?|instructions?|reasons?|details?|case|requests?|purposes?|questions?|areas?|needs?|kind|type)\b)`, { pacific: 'specific' }),
  saRule(String.raw`\bW\b(?=\s+(?:asked|said|told|designed|requested|mentioned|stated|instructed)\b)`, { pacifically: 'specifically' }),
  saRule(String.raw`\bW\s+(?:ocean|coast|islands|northwest|rim)\b`, { specific: 'Pacific' }),
  // packed / pat
  { ...saRule(String.raw`\bW\b(?=\s*[.,;!?\u201d"]|\s+(?:by|now|already)\b)`, { packed: 'pat' }), notAfter: saOnlyAfter(String.raw`down`) },
  // pail / pale, pailed / paled
  { ...saRule(String.raw`\bW\b`, { pail: 'pale' }), notAfter: saOnlyAfter(String.raw`beyond\s+the`) },
  saRule(String.raw`\bW\b(?=\s+(?:faces?|skin|blue|green|pink|yellow|grey|gray|moonlight|complexion|cheeks|lips|imitation|shadow|horse|rider|ale)\b)`, { pail: 'pale' }),
  { ...saRule(String.raw`\bW\b(?!\s+(?:of|with|and|full)\b)`, { pail: 'pale' }), notAfter: saOnlyAfter(String.raw`(?:turned|grew|went|looked|looking|looks|seemed|deathly|deadly|ghostly)`) },
  saRule(String.raw`\bW\b`, { pailed: 'paled' }),
  saRule(String.raw`\bW\s+of\s+(?:water|milk|sand|paint|slops|scraps|ice)\b`, { pale: 'pail', pales: 'pails' }),
  { ...saRule(String.raw`\bW\b`, { pale: 'pail', pales: 'pails' }), notAfter: saOnlyAfter(String.raw`bucket\s+and`) },
  // pain / pane; pains / pangs
  { ...saRule(String.raw`\bW\b`, { pain: 'pane', pains: 'panes' }), notAfter: saOnlyAfter(String.raw`(?:window|glass)`) },
  saRule(String.raw`\bW\b(?=\s+in\s+the\s+(?:neck|ass|arse|butt|backside)\b)`, { pane: 'pain' }),
  { ...saRule(String.raw`\bW\b`, { panes: 'pains', pangs: 'pains' }), notAfter: saOnlyAfter(String.raw`growing`) },
  { ...saRule(String.raw`\bW\b`, { pains: 'pangs', pain: 'pang' }), notAfter: saOnlyAfter(String.raw`(?:hunger|guilt|jealousy|conscience|regret|longing|remorse)`) },
  // pair / pear
  { ...saRule(String.raw`\bW\s+of\s+(?:\w+\s+)?(?:shoes|boots|socks|gloves|trousers|jeans|pants|glasses|spectacles|scissors|eyes|hands|legs|earrings|shorts|twins|lovers|dice|horses|oxen|pistols|stockings|slippers|breeches|lips|wings)\b`, { pear: 'pair', pears: 'pairs' }), notAfter: saOnlyAfter(String.raw`(?:a|one|another|this|that)`) },
  saRule(String.raw`\bW\b(?=\s+(?:trees?|juice|drops?|tart|cider|blossom|orchard|brandy)\b)`, { pair: 'pear', pairs: 'pears' }),
  // palate / palette, palate / pallet, palates / pallets, palette / pallet
  saRule(String.raw`\bW\b(?=\s+of\s+(?:\w+\s+)?(?:colou?rs|hues|shades|paints?|tones|oils)\b|\s+knife\b)`, { palate: 'palette', palates: 'palettes', pallet: 'palette', pallets: 'palettes' }),
  { ...saRule(String.raw`\bW\b`, { palate: 'palette', palates: 'palettes', pallet: 'palette', pallets: 'palettes' }), notAfter: saOnlyAfter(String.raw`(?:colou?r|paint|painter['\u2019]s|artist['\u2019]s)`) },
  saRule(String.raw`\bW\b(?=\s+of\s+(?:bricks|boxes|crates|goods|stones|timber|cement|straw)\b|\s+(?:jack|truck)\b)`, { palate: 'pallet', palates: 'pallets', palette: 'pallet', palettes: 'pallets' }),
  { ...saRule(String.raw`\bW\b`, { palate: 'pallet', palates: 'pallets', palette: 'pallet', palettes: 'pallets' }), notAfter: saOnlyAfter(String.raw`(?:straw|shipping|makeshift)`) },
  { ...saRule(String.raw`\bW\b`, { palette: 'palate', pallet: 'palate' }), notAfter: saOnlyAfter(String.raw`(?:discerning|jaded|cleanse|cleansed|cleansing|cleanser|cleft)(?:\s+(?:the|his|her|my|your))?`) },
  // paltry / poultry
  saRule(String.raw`\bW\b(?=\s+(?:sums?|amounts?|few|salary|wages?|fee|reward|offering|excuse|pittance)\b)`, { poultry: 'paltry' }),
  saRule(String.raw`\bW\b(?=\s+(?:farmers?|farming|sheds?|yards?|keepers?|market|shows?)\b)`, { paltry: 'poultry' }),
  // panty hoes / pantyhose
  saRule(String.raw`\bW\b`, { 'panty hoes': 'pantyhose' }),
  // pass / past, passed / past, passed / pasted
  { ...saRule(String.raw`\bW\b`, { pass: 'past', passed: 'past' }), notAfter: saOnlyAfter(String.raw`(?:distant|recent)`) },
  saRule(String.raw`\bW\s+(?:tense|participle)\b`, { pass: 'past', passed: 'past' }),
  { ...saRule(String.raw`\bW\b(?=\s+(?:one|two|three|four|five|six|seven|eight|nine|ten|eleven|twelve|noon|midnight)\b)`, { pass: 'past', passed: 'past' }), notAfter: saOnlyAfter(String.raw`half`) },
  { ...saRule(String.raw`\bW\b(?=\s+(?:the|him|her|them|me|us|his|my|their|a|an)\b)`, { pass: 'past', passed: 'past' }), notAfter: saOnlyAfter(String.raw`(?:walked|ran|drove|went|rode|hurried|rushed|slipped|flew|raced|strolled|sped|marched|swept|brushed|pushed|squeezed|edged|wandered|sailed|limped|stalked|stormed|crept)`) },
  { ...saRule(String.raw`\bW\b(?=\s+(?:few|several|two|three|four|five|week|month|year|decade|century)\b)`, { passed: 'past' }), notAfter: saOnlyAfter(String.raw`the`) },
  { ...saRule(String.raw`\bW\b(?=\s+(?:the\s+)?(?:salt|exam|test|ball|butter|bread|message|law)\b)`, { past: 'pass' }), notAfter: saOnlyAfter(String.raw`(?:to|will|would|could|can|please|must|should|might|may)(?:\s+(?:you))?`) },
  { ...saRule(String.raw`\bW\b(?=\s+(?:the|a|an|his|her|my|their|our|your|him|them|me|us|away|on|out|over|through|by|down|around|round)\b)`, { past: 'passed' }), notAfter: saOnlyAfter(String.raw`(?:had|has|have|having)`) },
  { ...saRule(String.raw`\bW\s+(?:by|slowly|quickly)\b`, { past: 'passed' }), notAfter: saOnlyAfter(String.raw`(?:days|weeks|months|years|hours|minutes|time|moments?|seconds)`) },
  { ...saRule(String.raw`\bW\s+away\b`, { past: 'passed' }), notAfter: saOnlyAfter(String.raw`(?:he|she|they|who|had)`) },
  saRule(String.raw`\bW\s+away\b`, { pasted: 'passed' }),
  saRule(String.raw`\bW\s+(?:on\s+)?(?:a|her|his)\s+(?:smile|grin)\s+(?:on|onto)\b`, { passed: 'pasted' }),
  // patience / patients
  saRule(String.raw`\bW\b(?=\s+(?:were|are|who|whom)\b)`, { patience: 'patients' }),
  { ...saRule(String.raw`\bW\b`, { patience: 'patients' }), notAfter: saOnlyAfter(String.raw`(?:treat|treated|treating|treats|examined|examining|examine|admitted|discharged|many|several|other|sick|elderly|hospital)(?:\s+(?:his|her|their|the))?`) },
  { ...saRule(String.raw`\bW\b`, { patients: 'patience' }), notAfter: saOnlyAfter(String.raw`(?:infinite|endless|saintly|inexhaustible)`) },
  saRule(String.raw`\bW\b(?=\s+(?:is\s+a\s+virtue|of\s+(?:a\s+saint|job)\b))`, { patients: 'patience' }),
  // pause / paws
  { ...saRule(String.raw`\bW\b`, { pause: 'paws', pauses: 'paws' }), notAfter: saOnlyAfter(String.raw`(?:dog|cat|bear|lion|puppy|kitten)(?:['\u2019]s)?`) },
  { ...saRule(String.raw`\bW\b`, { pause: 'paws', pauses: 'paws' }), notAfter: saOnlyAfter(String.raw`(?:front|hind|muddy|furry|padded)`) },
  saRule(String.raw`\bW\b(?=\s+for\s+(?:thought|effect|breath|a\s+(?:moment|second|minute|beat|breath))\b)`, { paw: 'pause', paws: 'pauses', pawed: 'paused', pawsed: 'paused', pawing: 'pausing', pawsing: 'pausing' }),
  { ...saRule(String.raw`\bW\b(?!\s+(?:of|on|and)\b)`, { paws: 'pause' }), notAfter: saOnlyAfter(String.raw`(?:a|brief|slight|momentary|awkward|pregnant)`) },
  // peace / piece
  { ...saRule(String.raw`\bW\s+of\s+(?:cake|paper|cloth|bread|wood|furniture|music|news|advice|work|land|string|meat|pie|art|glass|evidence|luck|information|writing|fruit|my\s+mind|chalk|metal|toast|cheese|rope|jewell?e?ry)\b`, { peace: 'piece', peaces: 'pieces' }), notAfter: saOnlyAfter(String.raw`(?:a|one|another|each|every|this|that)`) },
  { ...saRule(String.raw`\bW\b`, { peace: 'piece', peaces: 'pieces' }), notAfter: saOnlyAfter(String.raw`(?:say|said|says|saying)\s+(?:my|his|her|their|your|our)`) },
  saRule(String.raw`\bW\s+of\s+mind\b`, { piece: 'peace' }),
  saRule(String.raw`\bW\s+and\s+quiet\b`, { piece: 'peace' }),
  saRule(String.raw`\bW\b(?=\s+(?:treaty|talks|keepers?|keeping|process|offering|pipe|accord|negotiations|settlement|prize)\b)`, { piece: 'peace' }),
  { ...saRule(String.raw`\bW\b(?=\s*[.,;!?\u201d"]|\s+with\b)`, { piece: 'peace' }), notAfter: saOnlyAfter(String.raw`(?:rest\s+in|at)`) },
  { ...saRule(String.raw`\bW\s+with\b`, { piece: 'peace' }), notAfter: saOnlyAfter(String.raw`(?:make|made|making|makes)`) },
  // peaked / piqued, peeked / piqued: before the wider peak and peek rules
  saRule(String.raw`\bW\s+(?:my|his|her|their|your|our|the)\s+(?:interest|curiosity|attention)\b`, { peak: 'pique', peaks: 'piques', peaked: 'piqued', peaking: 'piquing', peek: 'pique', peeks: 'piques', peeked: 'piqued', peeking: 'piquing' }),
  // peak / peek, peaked / peeked
  { ...saRule(String.raw`\bW\b`, { peak: 'peek', peaks: 'peeks' }), notAfter: saOnlyAfter(String.raw`sneak(?:y)?`) },
  { ...saRule(String.raw`\bW\b(?!\s+of\b)`, { peak: 'peek', peaks: 'peeks' }), notAfter: saOnlyAfter(String.raw`(?:take|took|taken|taking|takes|grab|stole|steal|stealing|sneaked|snuck)\s+a(?:\s+(?:quick|little|brief))?`) },
  saRule(String.raw`\bW\s+(?:out\s+)?(?:from\s+behind|through\s+the\s+(?:keyhole|curtains?|window|blinds|crack|gap|door))\b`, { peak: 'peek', peaks: 'peeks', peaked: 'peeked', peaking: 'peeking' }),
  { ...saRule(String.raw`\bW\b`, { peek: 'peak', peeks: 'peaks' }), notAfter: saOnlyAfter(String.raw`(?:mountain(?:['\u2019]s)?|snowy|highest|rocky)`) },
  saRule(String.raw`\bW\b(?=\s+(?:season|hours|condition|performance|fitness|form|demand)\b)`, { peek: 'peak', peeks: 'peaks' }),
  { ...saRule(String.raw`\bW\b`, { peek: 'peak', peeks: 'peaks' }), notAfter: saOnlyAfter(String.raw`(?:reached|reach|reaching|reaches)\s+(?:its|their|his|her|the|a|new)`) },
  // peal / peel
  { ...saRule(String.raw`\bW\b`, { peal: 'peel', peals: 'peels', pealed: 'peeled', pealing: 'peeling' }), notAfter: saOnlyAfter(String.raw`(?:banana|orange|lemon|lime|potato|apple|citrus)`) },
  saRule(String.raw`\bW\b(?=\s+(?:off|back)\b|\s+the\s+(?:potatoes|apples?|oranges?|banana|skin|label|paint|wallpaper|sticker)\b)`, { peal: 'peel', peals: 'peels', pealed: 'peeled', pealing: 'peeling' }),
  { ...saRule(String.raw`\bW\b`, { peal: 'peel', peals: 'peels', pealed: 'peeled', pealing: 'peeling' }), notAfter: saOnlyAfter(String.raw`eyes`) },
  saRule(String.raw`\bW\s+of\s+(?:laughter|thunder|bells?|joy|merriment|giggles)\b`, { peel: 'peal', peels: 'peals', peeled: 'pealed', peeling: 'pealing' }),
  { ...saRule(String.raw`\bW\b`, { peel: 'peal', peels: 'peals', peeled: 'pealed', peeling: 'pealing' }), notAfter: saOnlyAfter(String.raw`bells?`) },
  // pedal / peddle, pedaled / peddled; pedal stool / pedestal
  { ...saRule(String.raw`\bW\b`, { 'pedal stool': 'pedestal', 'pedal stools': 'pedestals' }), notAfter: saOnlyAfter(String.raw`(?:on|off)\s+(?:a|the|his|her|their)`) },
  saRule(String.raw`\bW\b(?=\s+(?:(?:the|his|her|my)\s+)?(?:bikes?|bicycles?|faster|harder|uphill|furiously|backwards?)\b)`, { peddle: 'pedal', peddled: 'pedaled', peddling: 'pedaling', peddles: 'pedals' }),
  { ...saRule(String.raw`\bW\b`, { peddle: 'pedal', peddled: 'pedaled', peddling: 'pedaling', peddles: 'pedals' }), notAfter: saOnlyAfter(String.raw`(?:gas|brake|clutch|bike|bicycle|soft|loud)`) },
  saRule(String.raw`\bW\b(?=\s+(?:(?:his|her|their|the|cheap|illegal|stolen)\s+)?(?:drugs|lies|wares|goods|influence|gossip|nonsense|rumou?rs|propaganda|junk|trinkets|dope)\b)`, { pedal: 'peddle', pedaled: 'peddled', pedalled: 'peddled', pedaling: 'peddling', pedalling: 'peddling', pedals: 'peddles' }),
  // pied / pipe, pike / pipe
  saRule(String.raw`\bW\s+piper\b`, { pipe: 'pied' }),
  saRule(String.raw`\bW\s+dreams?\b`, { pied: 'pipe', pike: 'pipe' }),
  // plain / plane
  saRule(String.raw`\bW\b(?=\s+(?:crash(?:ed|es)?|tickets?|flights?|landed|engines?|pilot|took\s+off)\b)`, { plain: 'plane', plains: 'planes' }),
  { ...saRule(String.raw`\bW\b`, { plain: 'plane', plains: 'planes' }), notAfter: saOnlyAfter(String.raw`(?:boarded|board|boarding|aboard)\s+the`) },
  saRule(String.raw`\bW\b(?=\s+(?:sight|english|truth|speaking|old|language|view|fact)\b)`, { plane: 'plain' }),
  { ...saRule(String.raw`\bW\s+as\b`, { plane: 'plain' }), notAfter: saOnlyAfter(String.raw`as`) },
  // plantar / planter
  saRule(String.raw`\bW\s+(?:fasciitis|warts?|fascia)\b`, { planter: 'plantar' }),
  saRule(String.raw`\bW\b(?=\s+(?:boxes|box|pots?)\b)`, { plantar: 'planter', plantars: 'planters' }),
  // plum / plumb
  saRule(String.raw`\bW\b(?=\s+(?:trees?|pudding|jam|cake|brandy|blossoms?|juice|wine|sauce|tomatoes|job|role|assignment)\b)`, { plumb: 'plum', plumbs: 'plums' }),
  saRule(String.raw`\bW\b(?=\s+(?:the\s+)?(?:depths?|bob|mysteries)\b|\s+(?:crazy|wrong|tuckered|worn\s+out|tired)\b)`, { plum: 'plumb', plummed: 'plumbed', plumming: 'plumbing' }),
  // pole / poll
  { ...saRule(String.raw`\bW\b`, { pole: 'poll', poles: 'polls' }), notAfter: saOnlyAfter(String.raw`(?:opinion|exit|straw|popularity)`) },
  saRule(String.raw`\bW\b(?=\s+(?:vault(?:er|ing)?|dancers?|dancing|position|star|cats?|axe)\b)`, { poll: 'pole', polls: 'poles' }),
  { ...saRule(String.raw`\bW\b`, { poll: 'pole', polls: 'poles' }), notAfter: saOnlyAfter(String.raw`(?:north|south|totem|flag|telegraph|tent|fishing|ski|curtain)`) },
  // polish / Polish: the capital is the whole difference, so these patterns
  // tell case apart (the words before the word are read in either case)
  { re: /\b(Polish)\b/g, to: 'polish', caps: true, notAfter: saOnlyAfter(String.raw`shoe|boot|nail|floor|furniture|silver|brass|tin\s+of|pot\s+of|bottle\s+of|coat\s+of`) },
  { re: /\b(polish)\b(?=\s+(?:border|government|army|cavalry|soldiers?|king|people|language|sausages?|vodka|flag|capital|president|prime|immigrants?|accent|name|girl|woman|man|friend|jews?|patriots?|nobles?|nobility)\b)/g, to: 'Polish', caps: true },
  // poor / pour
  saRule(String.raw`\bW\b(?=\s+(?:souls?|man|woman|fellow|girl|boy|child|creature|devil|dear|people|family|taste|judg(?:e)?ment|excuse|health)\b)`, { pour: 'poor' }),
  saRule(String.raw`\bW\b${SA_GP_POURED}`, { poor: 'pour', pore: 'pour', poored: 'poured', pored: 'poured', pooring: 'pouring', poring: 'pouring' }),
  saRule(String.raw`\bW\b`, { poored: 'poured', pooring: 'pouring' }),
  // populace / populous
  { ...saRule(String.raw`\bW\b`, { populace: 'populous' }), notAfter: saOnlyAfter(String.raw`(?:densely|heavily|most|very|highly|sparsely)`) },
  { ...saRule(String.raw`\bW\b(?=\s*[.,;!?]|\s+(?:was|were|is|are|had|has|at\s+large)\b)`, { populous: 'populace' }), notAfter: saOnlyAfter(String.raw`the`) },
  // pore / pour
  saRule(String.raw`\bW\s+over\s+(?:the\s+|his\s+|her\s+|their\s+|my\s+|a\s+)?(?:maps?|books?|documents?|papers|letters?|plans|charts?|files?|notes|manuscripts?|accounts|ledgers?|pages|newspapers?|reports?|volumes?|photographs?|figures)\b`, { pour: 'pore', poured: 'pored', pouring: 'poring', pours: 'pores' }),
  saRule(String.raw`\bW\s+(?:down|forth)\b`, { pored: 'poured', poring: 'pouring' }),
  // pray / prey, praying / preying
  { ...saRule(String.raw`\bW\b`, { pray: 'prey', prays: 'preys', prayed: 'preyed', praying: 'preying' }), notAfter: saOnlyAfter(String.raw`(?:fall|fell|fallen|falling|falls|easy|birds?\s+of|beasts?\s+of)`) },
  saRule(String.raw`\bW\s+(?:on|upon)\s+(?:the\s+)?(?:weak|vulnerable|innocent|young|elderly|lonely|unwary|unsuspecting)\b`, { pray: 'prey', prays: 'preys', prayed: 'preyed', praying: 'preying' }),
  { ...saRule(String.raw`\bW\b(?=\s*[.,;!?\u201d"]|\s+(?:for|that|together)\b)`, { prey: 'pray', preyed: 'prayed', preying: 'praying', preys: 'prays' }), notAfter: saOnlyAfter(String.raw`(?:let\s+us|let['\u2019]s|we|i|knelt\s+to|began\s+to|shall)`) },
  saRule(String.raw`\bW\s+to\s+(?:god|the\s+lord|heaven|the\s+gods|jesus|allah)\b`, { prey: 'pray', preyed: 'prayed', preying: 'praying', preys: 'prays' }),
  // pre madonna / prima donna
  saRule(String.raw`\bW\b`, { 'pre madonna': 'prima donna', premadonna: 'prima donna' }),
  // precedence / president, precedent / president
  { ...saRule(String.raw`\bW\b`, { president: 'precedence' }), notAfter: saOnlyAfter(String.raw`(?:take|takes|took|taken|taking)`) },
  { ...saRule(String.raw`\bW\b`, { president: 'precedent' }), notAfter: saOnlyAfter(String.raw`(?:set|sets|setting)(?:\s+(?:a))?`) },
  saRule(String.raw`\bW\s+of\s+the\s+(?:company|club|society|board|college|university|united\s+states|republic|bank|association|firm)\b`, { precedent: 'president', precedence: 'president' }),
  // premier / premiere
  { ...saRule(String.raw`\bW\b`, { premier: 'premiere', premiers: 'premieres' }), notAfter: saOnlyAfter(String.raw`(?:film|movie|world|gala|season|series|broadway)(?:['\u2019]s)?`) },
  saRule(String.raw`\bW\s+of\s+(?:the|his|her|their|a|an)\s+(?:\w+\s+)?(?:film|play|movie|opera|show|ballet|musical|series|production|symphony)\b`, { premier: 'premiere', premiers: 'premieres' }),
  saRule(String.raw`\bW\b(?=\s+(?:league|minister|division|destination|institution)\b)`, { premiere: 'premier' }),
  // pride / pried
  saRule(String.raw`\bW\b(?=\s+(?:(?:it|them|the\s+\w+|his\s+\w+|her\s+\w+)\s+)?(?:open|loose|apart)\b)`, { pride: 'pried' }),
  saRule(String.raw`\bW\s+into\s+(?:my|his|her|their|our|your)\s+(?:affairs|business|life|lives|private|past|personal)\b`, { pride: 'pried' }),
  saRule(String.raw`\bW\s+and\s+(?:joy|prejudice)\b`, { pried: 'pride' }),
  { ...saRule(String.raw`\bW\b`, { pried: 'pride' }), notAfter: saOnlyAfter(String.raw`(?:swallow|swallowed|swallowing|hurt|wounded|injured|false)\s+(?:his|her|my|their|your|our)`) },
  // principal / principle, principaled / principled
  saRule(String.raw`\bW\b(?=\s+(?:reasons?|cause|characters?|dancers?|players?|actors?|investigator|source|aim|concern|object|city|cities|town|road|street|figure|owner|shareholders?|residence|officer|architect|and\s+interest)\b)`, { principle: 'principal', principles: 'principals' }),
  { ...saRule(String.raw`\bW\b`, { principle: 'principal', principles: 'principals' }), notAfter: saOnlyAfter(String.raw`(?:school|assistant|vice)`) },
  { ...saRule(String.raw`\bW\b`, { principal: 'principle', principals: 'principles' }), notAfter: saOnlyAfter(String.raw`(?:matter|question|man|woman|point|men|women)\s+of`) },
  { ...saRule(String.raw`\bW\b(?=\s*[.,;!?]|\s+(?:at\s+least|only|but|though)\b)`, { principal: 'principle', principals: 'principles' }), notAfter: saOnlyAfter(String.raw`in`) },
  saRule(String.raw`\bW\b(?=\s+(?:behind|of\s+(?:the\s+)?(?:thing|matter|uncertainty|relativity|conservation))\b)`, { principal: 'principle', principals: 'principles' }),
  saRule(String.raw`\bW\b`, { principaled: 'principled' }),
  // prostate / prostrate
  { ...saRule(String.raw`\bW\b`, { prostate: 'prostrate' }), notAfter: saOnlyAfter(String.raw`(?:lay|lying|lie|lies|fell|fallen|threw\s+(?:himself|herself|themselves)|knelt)`) },
  saRule(String.raw`\bW\s+with\s+(?:grief|exhaustion|fatigue|sorrow|shock|fear|pain|heat|illness)\b`, { prostate: 'prostrate' }),
  saRule(String.raw`\bW\b(?=\s+(?:cancer|glands?|exams?|examination|surgery|biopsy|enlargement)\b)`, { prostrate: 'prostate' }),
  // psych / sike
  saRule(String.raw`\bW\b(?=\s+(?:me|him|her|them|you|us|out|up|about|for)\b|\s*!)`, { sike: 'psych', siked: 'psyched' }),
];
