'use strict';
// The hand-written sound-alike rules from "quiet / quite" to "you're / your":
// for every pair, sentences where a rule finds the wrong word (the word and
// its fix written [wrong→fix], the sentence read back after the fix) and
// sentences using the words rightly where no rule may fire, among them the
// sentences each guard is there for. The commonest slips have rows in both
// directions, in narration and in dialogue.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');

const page = loadPage(['ext/stats.js', 'ext/util.js', 'ext/prose-data-en.js', 'ext/prose-analysis.js']);

function ruleFindings(text) {
  const found = page.get('saRuleFindings')(page.get('SOUND_ALIKE_RULES_Q_Z'), text, page.get('saBookApostrophe')(text), false).found;
  return plain(found);
}

// "It was [quite→quiet]." gives the text, the word's place, its key and the fixed text.
function marked(sentence) {
  const m = /\[([^\]→]+)→([^\]]+)\]/.exec(sentence);
  assert.ok(m, `no [wrong→fix] in ${sentence}`);
  const text = sentence.slice(0, m.index) + m[1] + sentence.slice(m.index + m[0].length);
  const fixed = sentence.slice(0, m.index) + m[2] + sentence.slice(m.index + m[0].length);
  const key = `${m[1].toLowerCase().replace(/\u2019/g, '\'')} \u2192 ${m[2].toLowerCase().replace(/\u2019/g, '\'')}`;
  return { text, start: m.index, end: m.index + m[1].length, key, fixed };
}

// [pair, sentences with the slip marked, sentences where nothing is found]
const CASES = [
  ['quiet / quite', ['The house was very [quite→quiet].', '\u201cBe [quite→quiet]!\u201d he hissed.', 'I am not [quiet→quite] sure.'],
    ['She kept quite still.', 'It was quite a while.', 'They lay quiet a moment.', '\u201cQuite.\u201d']],
  ['rack / wrack', ['He [wracked→racked] his brains for a name.'], ['The wrack and ruin of the house.', 'It was nerve-wracking.']],
  ['racking / wrecking', ['It was a nerve-[wrecking→racking] wait.'], ['They were wrecking the car.']],
  ['rain / reign', ['Robespierre began his [rain→reign] of terror.', 'The [reign→rain] fell all night.'], ['In the reign of Queen Anne.', 'The rain fell.']],
  ['rain / rein', ['She gave him free [rain→rein].', 'You must [rain→rein] him in.'], ['The rain in the hills was cold.']],
  ['rained / reigned', ['Silence [rained→reigned] supreme.', 'He [rained→reined] in the horse.'], ['It rained over the hills.', 'He reigned in Spain.']],
  ['raining / reigning', ['He was the [raining→reigning] champion.', 'It was [reigning→raining] cats and dogs.'], ['It was raining.', 'The reigning monarch.']],
  ['rains / reins', ['He took the [rains→reins] and drove off.', 'She held the [reigns→reins] loosely.'], ['The rains came early.', 'The reigns of the kings were long.']],
  ['raised / razed', ['The village was [raised→razed] to the ground.', 'She [razed→raised] her eyebrows.'], ['She raised her hand.', 'The fort was razed.']],
  ['rang / wrung', ['She [rang→wrung] her hands.', 'He [wrung→rang] the bell.'], ['The bell rang.', 'She wrung out the cloth.']],
  ['rather / whether', ['I must go, [rather→whether] or not you come.'], ['I would rather not.']],
  ['read / red', ['He was caught [read→red]-handed.', 'That clue was a [read→red] herring.'], ['She read the letter.']],
  ['read / reed', ['She [reed→read] the letter aloud.'], ['A reed bent in the wind.']],
  ['reak / wreak', ['They will [reak→wreak] havoc.'], ['They will wreak havoc.']],
  ['real / reel', ['The blow sent him [realing→reeling].', 'He tried to [real→reel] it in.', 'Not in [reel→real] life.'], ['It was real.', 'They danced a reel.']],
  ['reek / wreak', ['The storm will [reek→wreak] havoc.', 'The room [wreaked→reeked] of smoke.'], ['The room reeked of smoke.']],
  ['regimen / regiment', ['He kept to a daily [regiment→regimen].', 'A strict [regiment→regimen] of exercise.'], ['The regiment marched to Brighton.', 'He joined the regiment.']],
  ['reign / rein', ['You must [reign→rein] in your temper.', 'She had free [reign→rein].'], ['During his reign in France, all was calm.']],
  ['reigned / reined', ['He [reigned→reined] in the horse.', 'She [reigned→reined] herself in.'], ['He reigned in Spain for ten years.']],
  ['reigns / reins', ['He took the [reigns→reins] of power.'], ['The reigns of the Tudors.']],
  ['relief / relieve', ['She gave a sigh of [relieve→relief].', 'It will [relief→relieve] the pain.'], ['It was a relief.', 'Nothing could relieve her.']],
  ['residence / residents', ['They took up [residents→residence] in Bath.'], ['The residents complained.']],
  ['respite / rest bite', ['There was no [rest bite→respite] from the rain.'], ['There was no respite.']],
  ['rest / wrest', ['[Wrest→Rest] assured, I will come.', 'He tried to [rest→wrest] control from her.'], ['She needed rest.', 'He tried to wrest the knife away.']],
  ['retch / wretch', ['You poor [retch→wretch]!', 'The smell made him [wretch→retch].'], ['He began to retch.', 'You wretch!']],
  ['retched / wretched', ['It was a [retched→wretched] place.', 'He [wretched→retched] violently.'], ['She felt wretched.', 'It made her wretched for a while.']],
  ['retching / wretching', ['He was [wretching→retching] over the rail.'], ['He was retching.']],
  ['right / rite', ['It was a [right→rite] of passage.', 'The priest gave him the last [rights→rites].'], ['It is her right.']],
  ['right / write', ['I must [right→write] a letter to her.', 'He tried to [write→right] a wrong.'], ['He tried to right the boat.', 'I must write.']],
  ['ring / wring', ['I will [ring→wring] his neck!', 'She had to [ring→wring] out the cloth.', 'Please [wring→ring] the bell.'], ['The ring was gold.', 'Ring the bell.']],
  ['ringed / wrung', ['She [ringed→wrung] her hands.'], ['Trees ringed the lake.']],
  ['ringer / wringer', ['She was put through the [ringer→wringer].', 'He is a dead [wringer→ringer] for his father.'], ['The bell ringer came.']],
  ['ringing / wringing', ['She was [ringing→wringing] her hands.', 'His coat was [ringing→wringing] wet.', 'The shot left [wringing→ringing] in his ears.'],
    ['The bells were ringing.']],
  ['road / rode', ['He [road→rode] his horse to town.', 'They walked down the [rode→road].'], ['He rode away.', 'The road was long.']],
  ['road / row', ['It was a hard [road→row] to hoe.'], ['The road was hard.']],
  ['rod / wrought', ['The gate was of [rod→wrought] iron.'], ['He took a rod.']],
  ['role / roll', ['She was on a [role→roll].', 'He took the [role→roll] call.', 'She played a leading [roll→role].', 'He was my [roll→role] model.'],
    ['He had a roll.', 'Her role was small.', 'A roll of cloth lay there.']],
  ['root / route', ['We met en [root→route].', 'The [route→root] cause was money.', 'The bus [root→route] was long.'], ['The root was deep.', 'We took the long route.']],
  ['rot / wrought', ['A [rot→wrought] iron fence.'], ['The wood began to rot.']],
  ['rote / wrote', ['He learned it by [wrote→rote].', 'She [rote→wrote] a long letter.'], ['She wrote to him.', 'Rote learning is dull.']],
  ['roughshod / roughshot', ['He rode [roughshot→roughshod] over them.'], ['He rode roughshod over them.']],
  ['rout / route', ['They were en [rout→route] to Bath.', 'It was a complete [route→rout].'], ['The rout was total.', 'The route was long.']],
  ['rude / rued', ['She [rude→rued] the day she met him.', 'It was a [rued→rude] awakening.'], ['He was rude.']],
  ['rung / wrung', ['He had [wrung→rung] the bell twice.', 'She [rung→wrung] her hands.'], ['She wrung out the cloth.', 'The bell had rung.', 'The top rung broke.']],
  ['rye / wry', ['He gave a [rye→wry] smile.', 'A slice of [wry→rye] bread.'], ['A field of rye.', 'He was wry.']],
  ['saw / sore', ['You are a sight for [saw→sore] eyes.'], ['I saw him.', 'My eyes are sore.']],
  ['say / se', ['It is not bad per [say→se].'], ['What did you say?']],
  ['scene / seen', ['I have never [scene→seen] such a thing.', 'She made a [seen→scene] at dinner.', 'The [seen→scene] of the crime.'], ['I have seen it.', 'The scene was set.', 'He had scene after scene to write.', 'He was last seen in London.']],
  ['scent / sent', ['He was [scent→sent] to school.', 'The [sent→scent] of roses filled the room.'], ['The scent was faint.', 'He sent a letter.']],
  ['sea / see', ['I\'ll [sea→see] you later.', 'He was lost at [see→sea].'], ['He went to sea the next day.', 'They set out to see the world.']],
  ['seam / seem', ['It would [seam→seem] so.', 'They [seam→seem] to know.', 'It was bursting at the [seems→seams].'], ['The seam split.', 'They seem tired.']],
  ['sear / seer', ['First [seer→sear] the meat.'], ['The seer spoke.', 'The heat would sear it.']],
  ['seared / seered', ['The pain [seered→seared] through him.'], ['The pain seared.']],
  ['seated / seeded', ['It was a deep-[seeded→seated] fear.'], ['She was seated.', 'The field was seeded.']],
  ['sediments / sentiments', ['My [sediments→sentiments] exactly.'], ['The sediments settled.']],
  ['segue / segway', ['It was a neat [segway→segue] into the next topic.'], ['A neat segue.']],
  ['sew / sow', ['She tried to [sew→sow] the seeds of doubt.', 'You reap what you [sew→sow].', 'She had to [sow→sew] on a button.'], ['She sat down to sew.', 'They sow in spring.']],
  ['shear / sheer', ['It was [shear→sheer] luck.', 'Time to [sheer→shear] the sheep.'], ['The cliff was sheer.', 'The shear force broke it.']],
  ['shoe / shoo', ['He was a [shoe→shoo]-in for the post.', 'She [shoed→shooed] the cat away.'], ['He lost a shoe.', 'The horse was shod.']],
  ['shone / shown', ['She had [shone→shown] him the way.', 'The sun [shown→shone] brightly.'], ['The sun shone.', 'He was shown in.']],
  ['shore / sure', ['[Shore→Sure] enough, he came.', 'Make [shore→sure] you lock it.'], ['They walked along the shore.', 'They headed for shore.', 'He would shore up the wall.']],
  ['shudder / shutter', ['I [shutter→shudder] to think of it.', 'She closed the [shudders→shutters].'], ['She gave a shudder.', 'The shutter banged.']],
  ['shuddered / shuttered', ['He [shuttered→shuddered] at the thought.', 'The [shuddered→shuttered] windows were grey.'], ['He shuddered.']],
  ['shuddering / shuttering', ['She drew a [shuttering→shuddering] breath.', 'He was [shuttering→shuddering] at the sight.'], ['She was shuddering.']],
  ['sight / site', ['It was a building [sight→site].', 'She lost [site→sight] of him.', 'He kept out of [site→sight].'], ['What a sight!', 'The site was cleared.']],
  ['sink / sync', ['The clocks were out of [sink→sync].'], ['The ship began to sink.', 'Put it in the sink.']],
  ['skim / skimp', ['Don\'t [skim→skimp] on the butter.', 'He [skimped→skimmed] through the book.'], ['Skim the cream.']],
  ['sleight / slight', ['It was mere [slight→sleight] of hand.', 'He gave a [sleight→slight] smile.', 'Not the [sleightest→slightest] doubt.'], ['A slight smile.']],
  ['slings / stings', ['The [stings→slings] and arrows of fortune.'], ['The stings hurt.']],
  ['soar / sore', ['She had a [soar→sore] throat.', 'The eagle [sored→soared] into the sky.'], ['The eagle soared.', 'His feet were sore.']],
  ['sole / soul', ['There was not a [sole→soul] in sight.', 'He was the [soul→sole] survivor.'], ['The sole of his boot.', 'Her soul was at peace.']],
  ['solely / souly', ['It was [souly→solely] his fault.'], ['It was solely his fault.']],
  ['spade / spayed', ['The cat was [spade→spayed] and neutered.'], ['He took a spade.']],
  ['spear / sphere', ['It lay in his [spear→sphere] of influence.'], ['He threw a spear.']],
  ['spitting / splitting', ['I have a [spitting→splitting] headache.', 'She is the [splitting→spitting] image of her mother.'], ['The cat was spitting.']],
  ['spur / spurt', ['I did it on the [spurt→spur] of the moment.', 'He had a growth [spur→spurt].'], ['A spurt of blood.']],
  ['squib / squid', ['The party was a damp [squid→squib].'], ['We ate squid.']],
  ['staired / stared', ['She [staired→stared] at him.'], ['She stared at him.']],
  ['stake / steak', ['His life was at [steak→stake].', 'We had [stake→steak] and kidney pie.', 'He ate a sirloin [stake→steak].'], ['She was burned at the stake.', 'The steak was rare.']],
  ['stakes / steaks', ['They played for high [steaks→stakes].'], ['The steaks were grilled.']],
  ['stalk / stock', ['He became a laughing [stalk→stock].', 'She stood [stalk→stock] still.'], ['A stalk of celery.']],
  ['stationary / stationery', ['She bought writing [stationary→stationery].', 'The car remained [stationery→stationary].'], ['The car was stationary.', 'The stationery was fine.']],
  ['statue / statute', ['The [statue→statute] of limitations had run.', 'A marble [statute→statue] stood there.'], ['The statute was passed.', 'A statue stood.']],
  ['steal / steel', ['He had nerves of [steal→steel].', 'She had to [steal→steel] herself for the news.', 'He tried to [steel→steal] a glance.'], ['He tried to steal the horse.', 'She would steal herself away.']],
  ['stealing / steeling', ['She was [stealing→steeling] herself for it.', 'He was [steeling→stealing] a glance.'], ['He was stealing apples.']],
  ['steam / stream', ['He needed to let off [stream→steam].', 'It was a [steam→stream] of consciousness.'], ['A stream ran by.', 'Steam rose.']],
  ['steeled / stole', ['He [steeled→stole] a glance at her.'], ['He steeled himself.', 'He stole a glance.']],
  ['storey / story', ['Tell me a [storey→story].', 'It was a bedtime [storey→story].'], ['A house of three storeys.']],
  ['straight / strait', ['They sailed the [straight→strait] of Gibraltar.'], ['He went straight home.']],
  ['straight jacket / straitjacket', ['They put him in a [straight jacket→straitjacket].'], ['They put him in a straitjacket.']],
  ['straights / straits', ['They were in dire [straights→straits].'], ['They were in dire straits.']],
  ['suit / suite', ['We took a hotel [suit→suite].', 'She followed [suite→suit].', '[Suite→Suit] yourself.'], ['He wore a suit.', 'A suite of rooms.']],
  ['suite / sweet', ['She has a [suite→sweet] tooth.', 'A [sweet→suite] of rooms was kept.'], ['She was sweet.']],
  ['summary / summery', ['She wore a [summary→summery] dress.', 'He wrote a [summery→summary] of the events.'], ['A brief summary.']],
  ['sunday / sundry', ['It was open to all and [sunday→sundry].'], ['We met on Sunday.']],
  ['supposably / supposedly', ['He was [supposably→supposedly] ill.'], ['He was supposedly ill.']],
  ['tack / tact', ['She decided to change [tact→tack].', 'He showed a lack of [tack→tact].'], ['She had tact.', 'He hammered a tack.']],
  ['tacks / taxs', ['Let us get down to brass [taxs→tacks].'], ['The taxes were high.']],
  ['tail / tale', ['It was a fairy [tail→tale].', 'It was a [tail→tale] of woe.', 'He ran off with his [tale→tail] between his legs.'], ['The dog wagged its tail.', 'She told a tale.']],
  ['taken aback / taken back', ['She was quite [taken back→taken aback] by the question.', 'He was [taken back→taken aback].', 'He was [taken aback→taken back] to London.'], ['He was taken back to London.', 'She was taken aback.']],
  ['tamper / temper', ['He lost his [tamper→temper].', 'They [tempered→tampered] with the evidence.'], ['Justice tempered with mercy.', 'He tampered with it.']],
  ['tartar / tarter', ['Add a pinch of cream of [tarter→tartar].', 'We had [tarter→tartar] sauce.'], ['The lemon was tarter.']],
  ['taught / taut', ['She pulled the rope [taught→taut].', 'He had [taught→taut] muscles.', 'She had [taut→taught] him to read.'], ['She taught him.', 'The rope was taut.']],
  ['tea / tee', ['It suited him to a [tea→tee].', 'She filled the [tee→tea] pot.'], ['We went to a tea.', 'We had tea.']],
  ['teaming / teeming', ['The river was [teaming→teeming] with fish.'], ['They were teaming up with him.']],
  ['tears / tiers', ['The hall had [tears→tiers] of seats.', 'She burst into [tiers→tears].'], ['Tears rolled down.', 'The seats rose in tiers.']],
  ['tenant / tenet', ['It is a basic [tenant→tenet] of the faith.'], ['The tenant paid.']],
  ['tenants / tenets', ['The [tenets→tenants] paid their rent.', 'The central [tenants→tenets] of his creed.'], ['The tenets of his faith.']],
  ['tender hooks / tenterhooks', ['We were on [tender hooks→tenterhooks].'], ['We were on tenterhooks.']],
  ['than / then', ['He was taller [then→than] his brother.', '\u201cMore [then→than] ever,\u201d she said.', 'And [than→then] he left.', 'Since [than→then] she had not spoken.'],
    ['It was better then.', 'Things were worse then, and we knew it.', 'She would rather lay it by than spend it.', 'No more danger then, in my opinion, than before.', 'Better than ever.']],
  ['their / there', ['[Their→There] was nobody at home.', 'Put it over [their→there].', '\u201cIs [their→there] anyone?\u201d', 'They came with [there→their] parents.'],
    ['Their house was large.', 'Over their heads the birds flew.', 'There was nobody.', 'She heard of their coming back from Clifton.']],
  ['their / they\'re', ['\u201c[Their→They\u2019re] not here,\u201d he said.', '[Their→They\u2019re] a lovely family.', 'I think [their→they\u2019re] gonna win.'],
    ['Their not coming was a blow.', 'It was part of their all going to Newcastle.', 'She spoke of their going away.']],
  ['theirs / there\'s', ['[Theirs→There\u2019s] a man at the door.', 'The choice was [there\'s→theirs].'], ['The choice was theirs.', 'There\'s a man.']],
  ['there / they\'re', ['I know [there→they\u2019re] gonna come.', 'Put it over [they\'re→there].', '\u201cLook over [they\u2019re→there]!\u201d'],
    ['Is there going to be a war?', 'They\'re here.']],
  ['threw / through', ['She [through→threw] the ball.', 'He walked [threw→through] the door.', '\u201cWe\u2019re [threw→through],\u201d he said.'], ['She threw the ball.', 'He went through.', 'And then through your interest he will rise.']],
  ['throes / throngs', ['He was in the [throngs→throes] of passion.', 'There were [throes→throngs] of people.'], ['Throngs of people came.']],
  ['throes / throws', ['She was in the [throws→throes] of despair.'], ['He throws the ball.']],
  ['throne / thrown', ['He was heir to the [thrown→throne].', 'He was [throne→thrown] out of the house.'], ['He was thrown out.', 'The king sat on the throne.']],
  ['tidal / title', ['A [title→tidal] wave struck the coast.', 'She played the [tidal→title] role.'], ['The title was long.', 'The tidal flats.']],
  ['tide / tie', ['This will [tie→tide] us over.', 'They will [tide→tie] the knot.', 'The [tie→tide] turned.'], ['He wore a tie.', 'The tide turned.']],
  ['tide / tied', ['The boat was [tide→tied] up.', 'He was tongue-[tide→tied].', 'At high [tied→tide] we sailed.'], ['They tied up the boat.', 'The tide was high.']],
  ['to / too', ['It was [to→too] late.', '\u201cI love you [to→too].\u201d', 'He went [too→to] the house.', 'It was far [to→too] much.'],
    ['She came to.', 'It did not amount to much.', 'It was impossible not to long to know.', 'He went too far.', 'Me too.']],
  ['to / two', ['They left at [to→two] o\'clock.', 'One or [to→two] came.', 'He wanted [two→to] go.'],
    ['She was the first to walk in.', 'Two men came.', 'He spoke to whom he liked.']],
  ['toe / tow', ['You must [tow→toe] the line.', 'She came with the children in [toe→tow].', 'Call a [toe→tow] truck.'], ['He stubbed his toe.', 'They took it in tow.']],
  ['told / tolled', ['The bell [told→tolled] midnight.', 'She [tolled→told] him that it was late.'], ['She told him.', 'The bell tolled.']],
  ['too / two', ['It was [too→two] hundred miles.', '\u201cMe [two→too]!\u201d'], ['Come along, you two.', 'Too many came.']],
  ['trader / traitor', ['He was a [trader→traitor] to his country.', 'He was a fur [traitor→trader].'], ['The trader came.']],
  ['tried / trite', ['It was a [tried→trite] phrase.', 'It was [trite→tried] and true.'], ['She tried hard.']],
  ['troop / troupe', ['She joined a theatre [troop→troupe].', 'The [troupes→troops] marched on.'], ['The troops marched.', 'A troupe of actors.', 'A troop of horse.']],
  ['trooper / trouper', ['He swore like a [trouper→trooper].', 'A state [trouper→trooper] stopped us.'], ['He was a trooper.']],
  ['udder / utter', ['It was [udder→utter] nonsense.', 'The cow\'s [utter→udder] was full.'], ['He did not utter a word.']],
  ['udderly / utterly', ['It was [udderly→utterly] absurd.'], ['It was utterly absurd.']],
  ['uncharted / unchartered', ['We were in [unchartered→uncharted] territory.'], ['An uncharted sea.']],
  ['undo / undue', ['He put [undo→undue] pressure on her.', 'She tried to [undue→undo] the knot.'], ['Undo the knot.', 'Without undue haste.']],
  ['upmost / utmost', ['It is of the [upmost→utmost] importance.', 'I will do my [upmost→utmost].'], ['It is of the utmost importance.']],
  ['vailed / veiled', ['It was a thinly [vailed→veiled] threat.'], ['A veiled threat.']],
  ['vain / vein', ['It was all in [vein→vain].', 'In the same [vain→vein], he wrote.'], ['He was vain.', 'A vein throbbed.', 'In a similar vein.']],
  ['vale / veil', ['She wore a bridal [vale→veil].', 'A [vale→veil] of secrecy hung over it.'], ['This vale of tears.', 'The vale was green.']],
  ['vary / very', ['It was [vary→very] good.', 'Prices [very→vary] from town to town.'], ['They must vary much as to time.', 'It was very good.']],
  ['vial / vile', ['She held a [vile→vial] of poison.', 'What a [vial→vile] smell.'], ['A vile man.']],
  ['vice versa / visa versa', ['He loved her and [visa versa→vice versa].'], ['And vice versa.']],
  ['view / you', ['From my point of [you→view], it is wrong.'], ['I saw you.']],
  ['vis-à-vis / visa vie', ['His rights [visa vie→vis-à-vis] the crown.'], ['His rights vis-à-vis the crown.']],
  ['voilà / walla', ['Stir it and [walla→voilà], soup.', '\u201c[Walla→Voilà]!\u201d he cried.'], ['They flew to Walla Walla.']],
  ['wail / whale', ['We had a [wail→whale] of a time.', 'She began to [whale→wail].'], ['A whale swam by.', 'The wail of the wind.']],
  ['waist / waste', ['It was a [waist→waste] of time.', 'He put his arm around her [waste→waist].', 'She stood [waste→waist]-deep in water.'], ['A slim waist.', 'What a waste.']],
  ['waisted / wasted', ['He [waisted→wasted] no time.', 'A high-[wasted→waisted] dress.'], ['He wasted no time.']],
  ['waistline / wasteline', ['His [wasteline→waistline] grew.'], ['His waistline grew.']],
  ['wait / weight', ['She tried to lose [wait→weight].', 'He must pull his [wait→weight].', '[Weight→Wait] a minute!', 'I can\'t [weight→wait] to see it.'], ['Wait here.', 'The weight was heavy.']],
  ['waive / wave', ['She [waived→waved] goodbye.', 'They will [wave→waive] the fee.', 'He [waived→waved] his hand.'], ['He waved his right hand.', 'They waived the fee.']],
  ['waived / waved', ['He [waived→waved] at her.', 'They [waved→waived] their rights.'], ['He waved at her.']],
  ['waiver / waver', ['He did not [waiver→waver].', 'You must sign a [waver→waiver].'], ['Her voice began to waver.', 'He signed a waiver.']],
  ['wander / wonder', ['I [wander→wonder] if he will come.', 'No [wander→wonder] she left.', 'The child [wondered→wandered] off.'], ['They wander the hills.', 'She wondered about him.']],
  ['wangle / wrangle', ['He managed to [wrangle→wangle] an invitation.', 'They were [wangling→wrangling] cattle.'], ['A long wrangle over money.']],
  ['ware / wear', ['I will [ware→wear] the blue dress.', 'He peddled his [wears→wares] in town.'], ['She wears blue.', 'The wares were cheap.']],
  ['warn / worn', ['I was [warn→worn] out.', 'It was a well-[warn→worn] path.', 'I must [worn→warn] him about it.'], ['You may well warn me against it.', 'He had worn it.']],
  ['we\'re / were', ['They [we\'re→were] late.', '[Were→We\u2019re] going home.'], ['Were you going?', 'If we\'re late, go.', 'Were not the Lucases there?']],
  ['we\'re / where', ['\u201c[We\u2019re→Where] is he?\u201d she asked.', '[Where→We\u2019re] gonna be late.'], ['We\'re here.', 'Where is he?']],
  ['weak / week', ['I saw him last [weak→week].', 'She felt [week→weak] with hunger.', 'He went [week→weak] at the knees.'], ['This very week, this very day.', 'He was weak.']],
  ['weather / whether', ['I wonder [weather→whether] he will come.', 'Go, [weather→whether] or not he comes.', 'The [whether→weather] was fine.', '[Whether→Weather] permitting, we sail.'],
    ['The weather they had was fine.', 'They will weather the storm.', 'Whether he comes or not.']],
  ['were / where', ['I asked [were→where] is he.', 'They [where→were] late.', 'As if it [where→were] true.'], ['They were late.', 'Where were you?', 'Were you there?']],
  ['wet / whet', ['It will [wet→whet] your appetite.', 'She was soaking [whet→wet].'], ['It was wet.']],
  ['wheel barrel / wheelbarrow', ['He pushed a [wheel barrel→wheelbarrow].'], ['He pushed a wheelbarrow.']],
  ['which / witch', ['She was a wicked [which→witch].', 'It was a [which→witch]-hunt.', 'The house in [witch→which] he lived.'], ['An evil which nothing could cure.', 'The witch flew.']],
  ['while / wild', ['It was not worth your [wild→while].', 'She drives me [while→wild].'], ['It was worth while to try.', 'Wait a while.']],
  ['whirled / world', ['After the [whirled→world] war he came home.', 'She [world→whirled] around.'], ['The world around him.']],
  ['whit / wit', ['I was at my [whit\'s→wit\'s] end.', 'He was not a [wit→whit] better.'], ['She had wit.', 'He was not a whit better.']],
  ['who\'s / whose', ['[Who\'s→Whose] turn is it?', '[Whose→Who\u2019s] there?', 'I know [whose→who\u2019s] coming.'], ['Whose turn is it?', 'Who\'s there?', 'A man whose amiable character.', 'The only one whose assistance she asked.']],
  ['whoa / woe', ['[Whoa→Woe] is me!', '[Woe→Whoa] there, boy!'], ['On every woe, there is delight.']],
  ['wildfire / wildflowers', ['The news spread like [wildflowers→wildfire].'], ['She picked wildflowers.']],
  ['wing / wink', ['I didn\'t sleep a [wing→wink].', 'We\'ll just [wink→wing] it.'], ['He gave a wink.']],
  ['worse comes to worse / worst comes to worst', ['If [worse comes to worse→worst comes to worst], we sell.'], ['If worst comes to worst, we sell.']],
  ['worth wild / worthwhile', ['It was [worth wild→worthwhile].'], ['It was worthwhile.', 'It was not worth while to try.']],
  ['wreak / wreck', ['They will [wreck→wreak] havoc.', 'She was a nervous [wreak→wreck].'], ['The ship was a wreck.']],
  ['yin / ying', ['It was the [ying→yin] and yang of it.'], ['Yin and yang.']],
  ['yoke / yolk', ['Separate the egg [yoke→yolk].', 'Under the [yolk→yoke] of oppression.'], ['The yoke of the oxen.']],
  ['yore / your', ['Is this [yore→your] house?', 'In the days of [your→yore].'], ['In days of yore.', 'Is this your house?']],
  ['you\'re / your', ['[Your→You\u2019re] a fool.', '\u201c[Your→You\u2019re] welcome,\u201d she said.', 'I know [your→you\u2019re] not allowed.', 'Is that [you\'re→your] mother?'],
    ['Your not coming was a blow.', 'I admire your very own house.', 'You\'re right.', 'Thank you for your welcome.']],
];

test('sound-alikes q to z: each slip is found with its key and its fix reads back right', () => {
  for (const [pair, slips] of CASES) {
    for (const sentence of slips) {
      const want = marked(sentence);
      const found = ruleFindings(want.text);
      const at = found.find((f) => f.start === want.start);
      assert.ok(at, `${pair}: nothing found at "${want.text.slice(want.start, want.end)}" in ${want.text} (${JSON.stringify(found)})`);
      assert.equal(at.end, want.end, `${pair}: ${sentence}`);
      assert.deepEqual(at.keys, [want.key], `${pair}: ${sentence}`);
      const fixed = want.text.slice(0, at.fix.start) + at.fix.with + want.text.slice(at.fix.end);
      assert.equal(fixed, want.fixed, `${pair}: ${sentence}`);
      assert.equal(found.length, 1, `${pair}: one finding in ${want.text}: ${JSON.stringify(found)}`);
    }
  }
});

test('sound-alikes q to z: right uses of the words, dialogue and older English are left alone', () => {
  for (const [pair, , rights] of CASES) {
    for (const text of rights) assert.deepEqual(ruleFindings(text), [], `${pair}: ${text}`);
  }
});

// The word pairs from "quiet / quite" to "you're / your", as the homophone rules know them.
const PAIRS = `quiet / quite; rack / wrack; racking / wrecking; rain / reign; rain / rein; rained / reigned; raining / reigning; rains / reins; raised / razed; rang / wrung; rather / whether; read / red; read / reed; reak / wreak; real / reel; reek / wreak; regimen / regiment; reign / rein; reigned / reined; reigns / reins; relief / relieve; residence / residents; respite / rest bite; rest / wrest; retch / wretch; retched / wretched; retching / wretching; right / rite; right / write; ring / wring; ringed / wrung; ringer / wringer; ringing / wringing; road / rode; road / row; rod / wrought; role / roll; root / route; rot / wrought; rote / wrote; roughshod / roughshot; rout / route; rude / rued; rung / wrung; rye / wry; saw / sore; say / se; scene / seen; scent / sent; sea / see; seam / seem; sear / seer; seared / seered; seated / seeded; sediments / sentiments; segue / segway; sew / sow; shear / sheer; shoe / shoo; shone / shown; shore / sure; shudder / shutter; shuddered / shuttered; shuddering / shuttering; sight / site; sink / sync; skim / skimp; sleight / slight; slings / stings; soar / sore; sole / soul; solely / souly; spade / spayed; spear / sphere; spitting / splitting; spur / spurt; squib / squid; staired / stared; stake / steak; stakes / steaks; stalk / stock; stationary / stationery; statue / statute; steal / steel; stealing / steeling; steam / stream; steeled / stole; storey / story; straight / strait; straight jacket / straitjacket; straights / straits; suit / suite; suite / sweet; summary / summery; sunday / sundry; supposably / supposedly; tack / tact; tacks / taxs; tail / tale; taken aback / taken back; tamper / temper; tartar / tarter; taught / taut; tea / tee; teaming / teeming; tears / tiers; tenant / tenet; tenants / tenets; tender hooks / tenterhooks; than / then; their / there; their / they're; theirs / there's; there / they're; threw / through; throes / throngs; throes / throws; throne / thrown; tidal / title; tide / tie; tide / tied; to / too; to / two; toe / tow; told / tolled; too / two; trader / traitor; tried / trite; troop / troupe; trooper / trouper; udder / utter; udderly / utterly; uncharted / unchartered; undo / undue; upmost / utmost; vailed / veiled; vain / vein; vale / veil; vary / very; vial / vile; vice versa / visa versa; view / you; vis-à-vis / visa vie; voilà / walla; wail / whale; waist / waste; waisted / wasted; waistline / wasteline; wait / weight; waive / wave; waived / waved; waiver / waver; wander / wonder; wangle / wrangle; ware / wear; warn / worn; we're / were; we're / where; weak / week; weather / whether; were / where; wet / whet; wheel barrel / wheelbarrow; which / witch; while / wild; whirled / world; whit / wit; who's / whose; whoa / woe; wildfire / wildflowers; wing / wink; worse comes to worse / worst comes to worst; worth wild / worthwhile; wreak / wreck; yin / ying; yoke / yolk; yore / your; you're / your`.split('; ');

test('sound-alikes q to z: every pair of the range has a sentence where a rule finds its slip', () => {
  const covered = new Set(CASES.filter(([, slips]) => slips.length > 0).map(([pair]) => pair));
  assert.deepEqual(PAIRS.filter((pair) => !covered.has(pair)), []);
  assert.deepEqual(CASES.map(([pair]) => pair).filter((pair) => !PAIRS.includes(pair)), [], 'rows name pairs of the range');
});
