'use strict';
// When the story notebook's cards redraw: after each recompute of the cards,
// on the Plan tab, once the checks have read the text, and when another
// document comes in. Each card redraws only when what it shows changed.

function notebookCardsRedraw() {
  if (onPlanTab) {
    renderStructure();
    renderGlossary();
    return;
  }
  drawNotesCard();
  if (currentMode === 'edit') renderPlaces();
}

async function notebookCardsStart() {
  const draw = docLoadHooks.draw;
  docLoadHooks.draw = () => {
    draw();
    notebookCardsRedraw();
  };
  placesCardStart();
  await notesCardStart();
  renderStructure();
}
