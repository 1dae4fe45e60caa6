'use strict';
// The bar's offer to put a newly tracked document into a manuscript.

// After a new document was tracked from the question: put it in a manuscript?
async function shimOfferManuscript(d) {
  const manuscripts = getManuscripts(await shimAreaGet(shimLocal, ['manuscripts']));
  shimOfferSeq += 1;
  shimMsOffer = { doc: d, manuscripts, picked: manuscripts.length > 0 ? manuscripts[0].id : '', name: d.name, seq: shimOfferSeq };
  shimRenderBar();
}

async function shimAddToManuscript() {
  const offer = shimMsOffer;
  if (!offer) return;
  const picked = offer.manuscripts.find((m) => m.id === offer.picked);
  // A picked manuscript that went meanwhile is made again under its name.
  const target = picked ? { id: picked.id, name: picked.name } : { name: offer.name };
  const stored = await shimAreaGet(shimLocal, ['manuscripts']);
  const list = addDocToManuscript(stored.manuscripts, shimDocKeyOf(offer.doc), target, newManuscriptId());
  await shimAreaSet(shimLocal, { manuscripts: list });
  if (shimMsOffer === offer) shimMsOffer = null;
  shimRenderBar();
}
